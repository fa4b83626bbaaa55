/*
 * Tests DynamicFormView rendering a FormValues list built by Misc::appendFormValue from
 * server-style field descriptions. The field list and the loading flag live in Published members
 * that the harness observes, so changing them redraws the form. The tests cover the following:
 * hidden fields take no row but still fail validation, and dropdown rows choose their kind by id
 * and option count. Other value kinds render nothing, and the loading flag disables text and phone
 * inputs. A phone country pick gives the view its own element until the screen validates. The bank
 * sheet also closes whether or not a bank was written.
 */
#include "forms/fields/dynamic_form_view.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "forms/fields/phone_number_field.hpp"
#include "forms/fields/searchable_drop_down_view.hpp"
#include "forms/form_factory.hpp"
#include "forms/values/currency_amount_value.hpp"
#include "forms/values/more_options.hpp"
#include "forms/values/string_value.hpp"
#include "platform/ui/node_data.hpp"
#include "support/configuration_scope.hpp"
#include "support/fake_reachability.hpp"
#include "support/module_test_host.hpp"
#include "ui/component_harness.hpp"
#include "ui/main_screen.hpp"

namespace tivaro {
namespace {

using namespace platform;

// Visibility stays unset unless given, and options stay absent unless given.
struct ServerField {
  const char* id;
  const char* type;
  const char* visibility = nullptr;
  bool required = false;
  std::optional<std::vector<OptionsSet>> options = std::nullopt;
};

// Each field's name is its id, so labels read like "CITY (optional)". Each call gets the next
// order number, starting at 0, and the same "SET" and Mexico arguments.
FormValues formOf(const std::vector<ServerField>& fields) {
  FormValues form;
  std::int64_t order = 0;
  for (const auto& f : fields) {
    RecipientFields field;
    field.fieldId = f.id;
    field.name = f.id;
    field.fieldType = f.type;
    field.isRequired = f.required;
    if (f.visibility) field.visibility = f.visibility;
    field.options = f.options;
    Misc::appendFormValue(order++, field, "SET", form, Country{std::nullopt, "Mexico", "MEX"});
  }
  return form;
}

class DynamicFormViewTest : public ::testing::Test {
 protected:
  void show(FormValues fields) {
    screenFields.set(std::move(fields));
    host.show(std::make_shared<testing::ComponentHarness>(
        [this] {
          // The view gets bindings to both Published members and the fixture's fake connection
          // observer.
          return Embed<DynamicFormView>(bind(screenFields), bind(loading), Country{std::nullopt, "Mexico", "MEX"},
                                        connection.observer);
        },
        screenFields, loading));
  }
  // Counts platform text fields, meaning the text and phone inputs actually on screen.
  std::size_t inputs() { return host.count(byKind(NodeKind::platformTextField)); }
  // Walks the view nodes for the DynamicFormView instance, returning null if none is shown.
  DynamicFormView* formView() {
    for (const auto& node : host.findAll(byKind(NodeKind::view))) {
      if (auto* view = node.viewAs<DynamicFormView>()) return view;
    }
    return nullptr;
  }

  testing::ConfigurationScope configuration;
  // A fixed 390 by 844 screen makes the frame distances below repeatable.
  ScopedMainScreenSize screen{Size{390, 844}};
  testing::ModuleTestHost host;
  testing::FakeConnection connection;
  Published<FormValues> screenFields;
  Published<bool> loading{false};
};

TEST_F(DynamicFormViewTest, HiddenValuesTakeNoRowButStillCountInTheCheck) {
  show(formOf({{"CITY", "TEXT"},
               {"STATE", "TEXT", "HIDE_AND_OPTIONAL"},
               {"PHONE", "PHONE_NUMBER", "SHOW_AND_OPTIONAL"},
               {"ZIP", "TEXT", "HIDE_AND_REQUIRED", true}}));
  // Only CITY and PHONE get inputs; STATE and ZIP are hidden by their visibility.
  EXPECT_EQ(inputs(), 2u);
  EXPECT_TRUE(host.exists(byId("CITY")));
  EXPECT_TRUE(host.exists(byId("PHONE")));
  EXPECT_FALSE(host.exists(byId("STATE")));
  EXPECT_FALSE(host.exists(byText("ZIP")));
  // The rows follow one another with no gap for the hidden one.
  const auto city = host.find(byText("CITY (optional)")).frame();
  const auto phoneLabel = host.find(byText("PHONE (optional)")).frame();
  // The phone label sits less than 120 points below the city label, so no space is kept for the
  // hidden STATE.
  EXPECT_LT(phoneLabel.y - city.y, 120);

  auto fields = screenFields.get();
  // The hidden, required and empty ZIP fails the check, yet no message appears because it has no
  // row.
  EXPECT_FALSE(validateFormFields(fields));  // the hidden, required, empty ZIP
  EXPECT_FALSE(host.exists(byText("ZIP is required.")));
}

TEST_F(DynamicFormViewTest, DropdownsByIdAndOptions) {
  const std::vector<OptionsSet> one = {{std::nullopt, "ONLY", "The only one"}};
  show(formOf({{"BANK", "DROPDOWN"}, {"BANK_NAME", "DROPDOWN"}, {"ID_TYPE", "DROPDOWN", nullptr, false, one}}));
  // "BANK" searches the bank list; other ids pick from their own options.
  EXPECT_TRUE(host.find(byId("BANK")).find(byText("Search")).exists());
  EXPECT_TRUE(host.find(byId("BANK_NAME")).find(byText("Select one")).exists());
  // A single option is chosen when the form is shown.
  EXPECT_TRUE(host.find(byId("ID_TYPE")).find(byText("The only one")).exists());
  // Index 2 is ID_TYPE: the screen's own element now holds the single option.
  EXPECT_EQ(std::dynamic_pointer_cast<PickerFieldValue<OptionsSet>>(screenFields.get()[2])->value()->id, "ONLY");

  // BANK_NAME has no options, so its sheet has the empty height of 60.
  ASSERT_TRUE(host.tap(byId("BANK_NAME")));  // no options: an empty list
  EXPECT_EQ(host.find(byId("bottomSheetPanel")).data().last<platform::detail::FrameMod>()->frame.height, 60);
}

TEST_F(DynamicFormViewTest, OtherKindsShowNothingAndAnEmptyListOnlyThePadding) {
  // The same AMOUNT field backs both a currency amount and a MoreOptions value, and neither kind
  // draws anything.
  const Field field("AMOUNT", "Amount", true, "", std::string(), std::nullopt, "AMOUNT", std::nullopt, std::nullopt,
                    std::nullopt, std::string(), 0, "");
  show({std::make_shared<FieldValue<CurrencyAmountValue>>(field, false,
                                                          std::make_shared<CurrencyAmountValue>(std::nullopt, "", "")),
        std::make_shared<PickerFieldValue<MoreOptions>>(field, false, MoreOptions{"More"})});
  EXPECT_FALSE(host.exists(byText("Amount")));
  EXPECT_FALSE(host.exists(byText("More")));

  show({});
  const auto stack = host.find(byKind(NodeKind::vstack));
  // An empty form is a stack with only 16 points of top padding.
  EXPECT_EQ(stack.modifier<platform::detail::PaddingMod>()->insets, (EdgeInsets{16, 0, 0, 0}));
}

TEST_F(DynamicFormViewTest, TheLoadingFlagTurnsTextAndPhoneInputsOffAndOn) {
  show(formOf({{"CITY", "TEXT"}, {"PHONE", "PHONE_NUMBER"}}));
  // Setting the Published flag and settling redraws the inputs as disabled, so typing into CITY
  // fails.
  loading.set(true);
  host.settle();
  EXPECT_TRUE(host.find(byId("CITY")).disabled());
  EXPECT_TRUE(host.find(byId("PHONE")).disabled());
  EXPECT_FALSE(host.type(byId("CITY"), "a"));
  loading.set(false);
  host.settle();
  EXPECT_TRUE(host.type(byId("CITY"), "a"));
  EXPECT_TRUE(host.type(byId("PHONE"), "5"));
  // Edits reach the screen's own objects.
  EXPECT_EQ(std::dynamic_pointer_cast<StringValue>(screenFields.get()[0])->value(), "a");
  EXPECT_EQ(std::dynamic_pointer_cast<PhoneFieldValue>(screenFields.get()[1])->value()->phoneNumber(), "5");
}

TEST_F(DynamicFormViewTest, APhonePickChangesTheViewsListUntilTheScreenChangesItsElement) {
  show(formOf({{"PHONE", "PHONE_NUMBER", nullptr, true}}));
  // Keeps the screen's element so the test can tell it apart from whatever the view shows next.
  const auto original = std::dynamic_pointer_cast<PhoneFieldValue>(screenFields.get()[0]);
  original->setValidation(ValidationResult::fail({"Enter a valid phone number."}));
  host.settle();
  ASSERT_TRUE(host.tap(byId("PHONECountryCallingCode")));
  ASSERT_TRUE(host.tap(byText("Afghanistan")));
  // Picking a country in the calling-code sheet and waiting for it to close.
  host.advance(Duration(0.25));

  EXPECT_EQ(screenFields.get()[0], original);                            // the screen keeps its element...
  EXPECT_EQ(original->value()->countryCallingCode()->callingCode, "93");  // ...whose phone is shared
  const auto shown = formView()->shownFields();
  ASSERT_EQ(shown.size(), 1u);
  // The view now shows an element of its own without the failing message, while the screen's
  // element keeps its failing check.
  EXPECT_NE(shown[0], original);  // the view shows its new value, without the message
  EXPECT_FALSE(host.exists(byText("Enter a valid phone number.")));
  EXPECT_TRUE(original->validation().isFail());

  // The screen's form check writes into its own element: the view shows it again.
  EXPECT_FALSE(validateFormFields(screenFields));
  host.settle();
  EXPECT_EQ(formView()->shownFields()[0], original);
  EXPECT_TRUE(host.exists(byText("PHONE must have at least 6 characters.")));
}

// The bank search sheet closes whether or not it wrote a bank: a search without a result (or a
// swipe) that dismisses it leaves no cover over the form.
TEST_F(DynamicFormViewTest, TheBankSheetClosesWithOrWithoutAPick) {
  // Registers a sheet content for every searchable bank field, with one button that only dismisses
  // and one that writes a bank first.
  registerSearchSheetContent([](const std::string&, const Country&, Binding<std::optional<OptionsSet>> selected,
                                std::function<void()> onDismiss) {
    return VStack({Button("No results", [onDismiss] { onDismiss(); }),
                   Button("Banco Azteca", [selected, onDismiss] {
                     selected.set(OptionsSet{std::nullopt, "B7", "Banco Azteca"});
                     onDismiss();
                   })});
  });
  struct Restore {
    // The destructor unregisters the content even when an ASSERT ends the test early, so later
    // tests see no content.
    ~Restore() { registerSearchSheetContent(nullptr); }
  } restore;
  show(formOf({{"BANK", "DROPDOWN"}, {"CITY", "TEXT"}}));

  ASSERT_TRUE(host.tap(byId("BANK")));
  ASSERT_TRUE(host.tap(byText("No results")));
  host.advance(Duration(0.25));
  // No presentation remains after a dismissal without a pick, and the form accepts typing again.
  EXPECT_TRUE(host.presentations().empty()) << host.dump();
  EXPECT_TRUE(host.type(byId("CITY"), "Puebla"));  // the form takes touches again
  EXPECT_EQ(std::dynamic_pointer_cast<StringValue>(screenFields.get()[1])->value(), "Puebla");

  ASSERT_TRUE(host.tap(byId("BANK")));  // and opens the sheet again
  ASSERT_TRUE(host.tap(byText("Banco Azteca")));
  host.advance(Duration(0.25));
  EXPECT_TRUE(host.presentations().empty()) << host.dump();
  EXPECT_TRUE(host.find(byId("BANK")).find(byText("Banco Azteca")).exists());
  // After a real pick the bank is shown in the row and stored in the screen's first element.
  EXPECT_EQ(std::dynamic_pointer_cast<PickerFieldValue<OptionsSet>>(screenFields.get()[0])->value()->id, "B7");
}

}  // namespace
}  // namespace tivaro
