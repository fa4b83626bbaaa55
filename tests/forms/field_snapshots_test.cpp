// Pictures of every field kind in light and dark, for looking at (written to the temporary
// folder's "tivaro-forms"). The checks only make sure something was drawn.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "forms/fields/dropdown_field.hpp"
#include "forms/fields/dynamic_form_view.hpp"
#include "forms/fields/phone_number_field.hpp"
#include "forms/fields/string_field.hpp"
#include "forms/form_factory.hpp"
#include "forms/values/string_value.hpp"
#include "forms/fields/searchable_drop_down_view.hpp"
#include "platform/ui/interface_style.hpp"
#include "support/configuration_scope.hpp"
#include "support/fake_reachability.hpp"
#include "support/module_fonts.hpp"
#include "support/module_test_host.hpp"
#include "ui/color_role.hpp"
#include "ui/component_harness.hpp"
#include "ui/main_screen.hpp"

namespace tivaro {
namespace {

using namespace platform;

// Builds a required field description of kind "DROPDOWN" with the given id and label, leaving the
// other descriptive slots empty.
Field fieldDescription(std::string id, std::string label) {
  return Field(std::move(id), std::move(label), true, "", std::string(), std::nullopt, "DROPDOWN", std::nullopt,
               std::nullopt, std::nullopt, std::string(), 0, "");
}

// The optional choice becomes the picker's starting value, so leaving it out draws the field with
// nothing selected.
std::shared_ptr<PickerFieldValue<OptionsSet>> dropdown(std::string id, std::string label,
                                                        std::optional<OptionsSet> chosen = std::nullopt) {
  return std::make_shared<PickerFieldValue<OptionsSet>>(fieldDescription(std::move(id), std::move(label)), false,
                                                        std::move(chosen));
}

// Runs each snapshot test twice, once for each InterfaceStyle given to INSTANTIATE_TEST_SUITE_P.
// The style, configuration and screen-size members are declared before host, so they are built
// before it and torn down after it.
class FieldSnapshots : public ::testing::TestWithParam<InterfaceStyle> {
 protected:
  void SetUp() override { testing::registerModuleFonts(); }

  // For example, the name "dropdowns" under the dark style gives
  // <temp>/tivaro-forms/dropdowns-dark.png.
  std::filesystem::path path(const std::string& name) {
    const char* scheme = GetParam() == InterfaceStyle::dark ? "dark" : "light";
    return std::filesystem::temp_directory_path() / "tivaro-forms" / (name + "-" + scheme + ".png");
  }
  // The old file is deleted first, so the size check cannot pass on a picture left by an earlier
  // run. A failed ASSERT here returns only from save, not from the calling test. The 1000-byte
  // floor is the only proof that something was drawn.
  void save(const std::string& name) {
    const auto file = path(name);
    std::filesystem::remove(file);
    ASSERT_TRUE(host.saveSnapshot(file));
    EXPECT_GT(std::filesystem::file_size(file), 1000u);
  }
  // The fields factory is copied into the harness and called every time it builds its body. The
  // stack is pinned to the top of a full-screen frame, and its background colour runs under every
  // safe-area edge.
  void showForm(std::function<std::vector<Node>()> fields) {
    host.show(std::make_shared<testing::ComponentHarness>([fields] {
      return VStack({.alignment = HAlign::leading, .spacing = 0}, fields())
          .padding(Edge::horizontal, 24)
          .padding(Edge::top, 40)
          .frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::top})
          .background(ColorRole::background, {.ignoresSafeAreaEdges = Edge::all});
    }));
  }

  // Applies the parameter's light or dark style for as long as the fixture lives.
  ScopedInterfaceStyle style{GetParam()};
  testing::ConfigurationScope configuration;
  ScopedMainScreenSize screen{Size{390, 844}};
  testing::ModuleTestHost host;
  // Its observer is passed to the text, phone and whole-form views as their connection state.
  testing::FakeConnection connection;
};

TEST_P(FieldSnapshots, Dropdowns) {
  // Adds "MEX" to the host's recorded images; it is the same code as the Mexico country given to
  // the searchable dropdowns below.
  host.recording().images->add("MEX");
  // These are the options of the plain dropdowns, and each is written as {no parent, id, display
  // name}.
  const std::vector<OptionsSet> banks = {{std::nullopt, "B1", "Banco Azteca"}, {std::nullopt, "B2", "Banorte"},
                                         {std::nullopt, "B3", "BBVA México"}};
  // Six dropdowns show six states: empty, failed, preset to a country, preset to a wallet,
  // searchable with a choice, and searchable with no choice but a failure. The preset choices are
  // not in the banks list.
  auto empty = dropdown("BANK_NAME", "Bank");
  auto failed = dropdown("ID_TYPE", "ID type");
  failed->setValidation(ValidationResult::fail({"ID type is required."}));
  auto country = dropdown("ADDRESS_COUNTRY", "Country", OptionsSet{std::nullopt, "MEX", "Mexico"});
  auto wallet = dropdown("MOBILE_WALLET_PROVIDER", "Wallet provider", OptionsSet{std::nullopt, "GCASH", "GCash"});
  auto bank = dropdown("BANK", "Bank", OptionsSet{std::nullopt, "B7", "Banco Azteca"});
  auto bankEmpty = dropdown("BANK", "Bank");
  bankEmpty->setValidation(ValidationResult::fail({"Bank is required."}));
  // Gives each option's display name as its row text.
  auto name = [](const OptionsSet& o) { return o.name; };
  const Country mexico{std::nullopt, "Mexico", "MEX"};
  // The outer lambda copies the shared values, so they outlive this test body. The inner helpers
  // borrow those copies only while one call of the factory runs.
  showForm([=] {
    auto field = [&](const std::shared_ptr<PickerFieldValue<OptionsSet>>& value) {
      return Embed<DropdownField<OptionsSet>>(banks, name, nullptr, nullptr, value, Binding<bool>::constant(false));
    };
    auto search = [&](const std::shared_ptr<PickerFieldValue<OptionsSet>>& value) {
      return Embed<SearchableDropDownView>(name, nullptr, value, mexico, Binding<bool>::constant(false));
    };
    // Views are stacked top to bottom in this order.
    return std::vector<Node>{field(empty), field(failed), field(country), field(wallet), search(bank), search(bankEmpty)};
  });
  save("dropdowns");

  // Taps the empty "BANK_NAME" dropdown so that the second picture shows what opens from it. The
  // test stops if no view has that id.
  ASSERT_TRUE(host.tap(byId("BANK_NAME")));
  save("dropdown-sheet");
}

TEST_P(FieldSnapshots, TextAndPhoneFields) {
  host.recording().images->add("MEX");
  // Both the field description and the value cap the text at 40 characters, with a minimum of 0,
  // no pattern and no starting message.
  auto text = [](std::string id, std::string label, bool required, std::string value) {
    return std::make_shared<StringValue>(
        Field(std::move(id), std::move(label), required, "", std::string(), std::nullopt, "TEXT", std::nullopt, 40,
              std::nullopt, std::string(), 0, ""),
        false, std::move(value), ValidationResult::none(), StringValue::StringValueType::dynamic, 0, 40, "");
  };
  // The phone value starts with no calling code, a maximum of 12, a minimum of 0 and an empty
  // number.
  auto phone = [](bool required) {
    return std::make_shared<PhoneFieldValue>(
        Field("PHONE", "Phone number", required, "", std::string(), std::nullopt, "PHONE_NUMBER", std::nullopt, 12,
              std::nullopt, std::string(), 0, ""),
        false, std::make_shared<CountryCallingCodeValue>(std::nullopt, 12, 0, ""));
  };
  // Each value is wrapped in Published so that bind can hand the field a two-way binding; the
  // shared pointer lets the copied lambda reach the same object.
  auto city = std::make_shared<Published<std::shared_ptr<StringValue>>>(text("CITY", "City", false, ""));
  auto name = std::make_shared<Published<std::shared_ptr<StringValue>>>(text("FIRST_NAME", "Name", true, "Ana María"));
  auto street = std::make_shared<Published<std::shared_ptr<StringValue>>>(text("STREET", "Street", true, ""));
  street->get()->setValidation(ValidationResult::fail({"Street is required."}));
  auto mobile = std::make_shared<Published<std::shared_ptr<PhoneFieldValue>>>(phone(true));
  auto failedPhone = std::make_shared<Published<std::shared_ptr<PhoneFieldValue>>>(phone(false));
  // Five digits are entered, and the failure message is set by hand, not produced by running
  // validation.
  failedPhone->get()->value()->setPhoneNumber("55123");
  failedPhone->get()->setValidation(ValidationResult::fail({"Phone number must have at least 6 characters."}));
  auto loading = Binding<bool>::constant(false);
  const ConnectionObserver& online = connection.observer;
  const Country mexico{std::nullopt, "Mexico", "MEX"};
  // online is captured by reference, while every other value is copied.
  showForm([=, &online] {
    return std::vector<Node>{
        Embed<StringField>(bind(*name), loading, online), Embed<StringField>(bind(*city), loading, online),
        Embed<StringField>(bind(*street), loading, online),
        Embed<PhoneNumberField>(bind(*mobile), mexico, loading, nullptr, online),
        Embed<PhoneNumberField>(bind(*failedPhone), mexico, loading, nullptr, online)};
  });
  save("text-and-phone");

  // The calling-code control's id is the phone field's id "PHONE" followed by
  // "CountryCallingCode".
  ASSERT_TRUE(host.tap(byId("PHONECountryCallingCode")));
  save("calling-code-sheet");
}

// Builds the form the way server data does: ids go in order 0 to 4 under the group "RECIPIENT",
// and every field except LAST_NAME is required.
TEST_P(FieldSnapshots, WholeForm) {
  FormValues values;
  std::int64_t order = 0;
  for (auto [id, type, name] : std::vector<std::tuple<const char*, const char*, const char*>>{
           {"FIRST_NAME", "TEXT", "First name"},
           {"LAST_NAME", "TEXT", "Last name"},
           {"PHONE_NUMBER", "PHONE_NUMBER", "Phone number"},
           {"BANK", "DROPDOWN", "Bank"},
           {"ACCOUNT_TYPE", "DROPDOWN", "Account type"}}) {
    RecipientFields field;
    field.fieldId = id;
    field.fieldType = type;
    field.name = name;
    field.isRequired = std::string(id) != "LAST_NAME";
    // The dropdown records have no options, so no option can be preselected from the Mexico
    // country.
    Misc::appendFormValue(order++, field, "RECIPIENT", values, Country{std::nullopt, "Mexico", "MEX"});
  }
  auto fields = std::make_shared<Published<FormValues>>(values);
  // Validating before the form is shown makes the empty required fields appear with their messages
  // in the picture.
  validateFormFields(*fields);
  const ConnectionObserver& online = connection.observer;
  showForm([fields, &online] {
    return std::vector<Node>{Embed<DynamicFormView>(bind(*fields), Binding<bool>::constant(false),
                                                    Country{std::nullopt, "Mexico", "MEX"}, online)};
  });
  save("dynamic-form");
}

// The empty prefix leaves the instance names as just the fixture and the test name, followed by
// the style.
INSTANTIATE_TEST_SUITE_P(, FieldSnapshots, ::testing::Values(InterfaceStyle::light, InterfaceStyle::dark));

}  // namespace
}  // namespace tivaro
