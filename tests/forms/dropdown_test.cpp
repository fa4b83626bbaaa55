/*
 * Tests the dropdown field family: DropdownField and its bottom-sheet DropdownList, the
 * DynamicPickerField fed by an optional options binding, SearchableDropDownView with a pluggable
 * sheet content, and the provider logo view. A shared fixture renders each one on a phone-sized
 * host. It records picks in selected and counts sheet openings, and it reads sheet height and row
 * texts out of the rendered node tree. Together the tests pin down several rules. They fix the
 * sheet heights and when a search bar appears, and show that a single option is chosen
 * automatically. A pick sets the value at once but is reported only after the sheet has closed.
 * Validation state drives the colors and the message.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "forms/fields/dropdown_field.hpp"
#include "forms/fields/dropdown_list.hpp"
#include "forms/fields/dynamic_picker_field.hpp"
#include "forms/fields/mobile_wallet_provider_logo_view.hpp"
#include "forms/fields/searchable_drop_down_view.hpp"
#include "platform/ui/node_data.hpp"
#include "support/phone_screen_host.hpp"
#include "ui/color_role.hpp"
#include "ui/component_harness.hpp"
#include "ui/font_registration.hpp"
#include "ui/main_screen.hpp"

namespace tivaro {
namespace {

using namespace platform;
using platform::detail::FrameMod;
using Dropdown = PickerFieldValue<OptionsSet>;

// The first OptionsSet field is left empty; tests use only the id and the display name.
OptionsSet option(std::string id, std::string name) { return OptionsSet{std::nullopt, std::move(id), std::move(name)}; }

// Gives ids O1 to On and names "Option 1" to "Option n", so count 3 yields O1, O2 and O3.
std::vector<OptionsSet> numbered(std::size_t count) {
  std::vector<OptionsSet> options;
  for (std::size_t i = 1; i <= count; ++i) options.push_back(option("O" + std::to_string(i), "Option " + std::to_string(i)));
  return options;
}

// The given id is what byId taps find, "Bank" is the label text the color checks look up, and
// chosen becomes the starting value.
std::shared_ptr<Dropdown> dropdownValue(std::string id, std::optional<OptionsSet> chosen = std::nullopt) {
  return std::make_shared<Dropdown>(Field(std::move(id), "Bank", true, "", std::string(), std::nullopt, "DROPDOWN",
                                          std::nullopt, std::nullopt, std::nullopt, std::string(), 0, ""),
                                    false, std::move(chosen));
}

class DropdownTest : public ::testing::Test, public testing::PhoneScreenHost {
 protected:
  // Each pick appends the option's name to selected, and each opening of the sheet increments
  // opened.
  void showField(std::vector<OptionsSet> options, std::shared_ptr<Dropdown> field,
                 Binding<bool> disabled = Binding<bool>::constant(false)) {
    host.show(std::make_shared<testing::ComponentHarness>([=, this] {
      return Embed<DropdownField<OptionsSet>>(
          options, [](const OptionsSet& o) { return o.name; },
          [this](const OptionsSet& o) { selected.push_back(o.name); }, [this] { ++opened; }, field, disabled);
    }));
  }
  template <class T>
  void showList(std::string itemsTypeId, std::vector<T> options, bool disabled = false) {
    // A new identity each time: the list takes its options when it comes on screen.
    host.show(Embed<DropdownList<T>>(Binding<bool>::constant(disabled), std::move(itemsTypeId), std::nullopt, options,
                                     options, [this](const T& o) { selected.push_back(o.name); })
                  .identity(++shown));
  }
  // The sheet panel is found by its fixed id, which every sheet test relies on.
  NodeHandle panel() { return host.find(byId("bottomSheetPanel")); }
  // Reads the height of the panel's last frame modifier, using 0 when no height is set.
  double panelHeight() { return panel().data().last<FrameMod>()->frame.height.value_or(0); }
  bool hasSearchBar() { return host.exists(byKind(NodeKind::textField)); }
  // Gathers the texts in the scroll view in order, so each row must hold a single text.
  std::vector<std::string> rowNames() {
    std::vector<std::string> names;
    for (const auto& text : host.find(byKind(NodeKind::scrollView)).findAll(byKind(NodeKind::text))) {
      names.push_back(text.text());
    }
    return names;
  }

  std::vector<std::string> selected;
  int opened = 0;
  int shown = 0;
};

TEST_F(DropdownTest, SheetHeightFollowsTheOptionCountAndSearchStartsAtEleven) {
  struct Case {
    std::size_t options;
    double height;
    bool searchBar;
  };
  // Heights for 0, 3 and 10 options equal 60 plus 60 per option (3 gives 60 + 180 = 240). Eleven
  // options, the first count with a search bar, give 744, which is 24 more than that rule's 720.
  for (const auto& c : std::vector<Case>{{0, 60, false}, {3, 240, false}, {10, 660, false}, {11, 744, true}}) {
    SCOPED_TRACE(c.options);
    showField(numbered(c.options), dropdownValue("BANK"));
    EXPECT_TRUE(host.exists(byText("Select one")));
    ASSERT_TRUE(host.tap(byId("BANK")));
    EXPECT_EQ(panelHeight(), c.height);
    EXPECT_EQ(panel().modifier<platform::detail::ClipMod>()->shape.cornerRadius, 24);
    EXPECT_EQ(hasSearchBar(), c.searchBar);
    EXPECT_EQ(rowNames().size(), c.options);
    const auto spacers = host.find(byKind(NodeKind::scrollView)).findAll(byKind(NodeKind::spacer));
    ASSERT_FALSE(spacers.empty());
    // The last spacer inside the scroll view is 120 high, including in the empty list.
    EXPECT_EQ(spacers.back().modifier<FrameMod>()->frame.height, 120);
    // Closing the sheet and waiting a quarter second each round lets the next case open a fresh
    // sheet.
    host.tap(byId("bottomSheetBackdrop"));
    host.advance(Duration(0.25));
  }
  // One opening is counted for each of the four cases.
  EXPECT_EQ(opened, 4);
}

TEST_F(DropdownTest, SearchFiltersAtOnceInAnyCaseAndClearingShowsAll) {
  auto options = numbered(9);
  // GCash goes in at index 2, giving 12 rows, which is enough for the search bar.
  options.insert(options.begin() + 2, option("G1", "GCash"));
  options.push_back(option("G2", "Pagcor"));
  options.push_back(option("G3", "gcx"));
  showList("PROVIDER", options);
  EXPECT_EQ(rowNames().size(), 12u);
  ASSERT_TRUE(host.type(byKind(NodeKind::textField), "gc"));
  // "gc" matches inside "Pagcor" and in any case, and matches keep their list order.
  EXPECT_EQ(rowNames(), (std::vector<std::string>{"GCash", "Pagcor", "gcx"}));
  ASSERT_TRUE(host.deleteBackward(byKind(NodeKind::textField), 2));
  EXPECT_EQ(rowNames().size(), 12u);

  // A sheet opened again starts a new search.
  showField(options, dropdownValue("PROVIDER"));
  ASSERT_TRUE(host.tap(byId("PROVIDER")));
  ASSERT_TRUE(host.type(byKind(NodeKind::textField), "gc"));
  ASSERT_TRUE(host.tap(byId("bottomSheetBackdrop")));
  host.advance(Duration(0.25));
  ASSERT_TRUE(host.tap(byId("PROVIDER")));
  // The reopened sheet shows all 12 rows, so the earlier search was not kept.
  EXPECT_EQ(rowNames().size(), 12u);
}

TEST_F(DropdownTest, RowStyleFollowsTheFieldIdAndTheOptionType) {
  // Registering "MEX" as an image lets the flag for an ADDRESS_COUNTRY row be found. That flag is
  // 32 wide, and the name uses the regular 16-point font in the text color.
  host.recording().images->add("MEX");
  showList("ADDRESS_COUNTRY", std::vector{option("MEX", "Mexico")});
  auto flag = host.find(byKind(NodeKind::image));
  EXPECT_EQ(flag.imageName(), "MEX");
  EXPECT_EQ(flag.modifier<FrameMod>()->frame.width, 32);
  EXPECT_EQ(host.find(byText("Mexico")).font(), moduleFont("SFProText-Regular", 16));
  EXPECT_EQ(host.find(byText("Mexico")).foreground(), ViewColor(ColorRole::text));

  // The same option under the BANK id shows no image.
  showList("BANK", std::vector{option("MEX", "Mexico")});
  EXPECT_FALSE(host.exists(byKind(NodeKind::image)));

  // GCASH is not registered as an image in this test, so the row falls back to the generic
  // MOBILE_WALLET image.
  showList("MOBILE_WALLET_PROVIDER", std::vector{option("GCASH", "GCash")});
  EXPECT_EQ(host.find(byKind(NodeKind::image)).imageName(), "MOBILE_WALLET");
  // A tap on the spacer next to the name does not select the row.
  EXPECT_FALSE(host.tap(byKind(NodeKind::scrollView).ofKind(NodeKind::spacer)));  // beside the name
  EXPECT_TRUE(selected.empty());
  EXPECT_TRUE(host.tap(byText("GCash")));
  // The list does not filter out repeats: tapping the same row twice reports it twice.
  EXPECT_TRUE(host.tap(byText("GCash")));  // a second tap reports again
  EXPECT_EQ(selected, (std::vector<std::string>{"GCash", "GCash"}));

  // A CountryCallingCode option switches to the calling-code row layout with a 21-wide flag,
  // whatever the field id.
  showList("ADDRESS_COUNTRY", std::vector{CountryCallingCode{"Mexico", "MEX", "52"}});
  EXPECT_TRUE(host.exists(byText("52")));  // the calling-code row, whatever the field
  EXPECT_EQ(host.find(byKind(NodeKind::image)).modifier<FrameMod>()->frame.width, 21);

  // Eleven options so that the search bar exists; when disabled, neither rows nor search accept
  // input.
  showList("BANK", numbered(11), /*disabled=*/true);
  EXPECT_FALSE(host.tap(byText("Option 1")));
  EXPECT_FALSE(host.type(byKind(NodeKind::textField), "x"));
}

// With an empty value, a single option is written into the value, reported, and shown without
// opening the sheet.
TEST_F(DropdownTest, ASingleOptionIsChosenAtOnceUnlessAValueExists) {
  auto empty = dropdownValue("BANK");
  showField({option("B1", "Banco")}, empty);
  ASSERT_TRUE(empty->value());
  EXPECT_EQ(empty->value()->id, "B1");
  EXPECT_EQ(selected, std::vector<std::string>{"Banco"});
  EXPECT_TRUE(host.exists(byText("Banco")));

  selected.clear();
  // An existing value, even one not among the options, is kept, and nothing is reported.
  auto chosen = dropdownValue("BANK", option("B0", "Otro"));
  showField({option("B1", "Banco")}, chosen);
  EXPECT_EQ(chosen->value()->id, "B0");
  EXPECT_TRUE(selected.empty());
}

// The pick writes the value at once but clears the check and reports only once the sheet is gone.
// At 0.24 seconds nothing has happened yet; at 0.25 the cover is gone, the report and clearing
// have happened, and the value shows in the text color.
TEST_F(DropdownTest, APickSetsTheValueAtOnceAndReportsOnceTheSheetHasClosed) {
  auto field = dropdownValue("BANK");
  field->setValidation(ValidationResult::fail({"Bank is required."}));
  showField(numbered(3), field);
  ASSERT_TRUE(host.tap(byId("BANK")));
  ASSERT_TRUE(host.tap(byText("Option 2")));
  EXPECT_EQ(field->value()->id, "O2");
  EXPECT_TRUE(selected.empty());
  EXPECT_TRUE(field->validation().isFail());
  host.advance(Duration(0.24));
  EXPECT_TRUE(selected.empty());
  host.advance(Duration(0.01));
  EXPECT_FALSE(coverShown());
  EXPECT_EQ(selected, std::vector<std::string>{"Option 2"});
  EXPECT_TRUE(field->validation().isNone());
  EXPECT_EQ(host.find(byText("Option 2")).foreground(), ViewColor(ColorRole::text));

  // Closing without a new choice repeats the current one.
  ASSERT_TRUE(host.tap(byId("BANK")));
  ASSERT_TRUE(host.tap(byId("bottomSheetBackdrop")));
  host.advance(Duration(0.25));
  EXPECT_EQ(selected, (std::vector<std::string>{"Option 2", "Option 2"}));

  // With nothing chosen a close reports nothing.
  selected.clear();
  // A fresh field with no value: a close has nothing to report.
  showField(numbered(3), dropdownValue("OTHER"));
  ASSERT_TRUE(host.tap(byId("OTHER")));
  ASSERT_TRUE(host.tap(byId("bottomSheetBackdrop")));
  host.advance(Duration(0.25));
  EXPECT_TRUE(selected.empty());
}

TEST_F(DropdownTest, AnyCheckOtherThanNoneTurnsLabelAndBorderToDangerWithTheFirstMessageOnly) {
  auto field = dropdownValue("BANK");
  showField(numbered(3), field);
  // Reads the stroke props of the outline shape inside the field.
  auto outline = [&] { return host.find(byId("BANK")).find(byKind(NodeKind::shape)).data().propsAs<platform::detail::ShapeProps>(); };
  EXPECT_EQ(host.find(byText("Bank")).foreground(), ViewColor(ColorRole::textSecondary));
  EXPECT_EQ(outline()->strokeColor, ViewColor(ColorRole::inputLine));

  // Only the first of several messages is shown, limited to two lines.
  field->setValidation(ValidationResult::fail({"First", "Second"}));
  host.settle();
  EXPECT_EQ(host.find(byText("Bank")).foreground(), ViewColor(ColorRole::danger));
  EXPECT_EQ(outline()->strokeColor, ViewColor(ColorRole::danger));
  EXPECT_EQ(host.find(byText("First")).lineLimit(), 2);
  EXPECT_FALSE(host.exists(byText("Second")));

  // A failing check with no messages still colors the label danger but shows no message text.
  field->setValidation(ValidationResult::fail({}));
  host.settle();
  EXPECT_EQ(host.find(byText("Bank")).foreground(), ViewColor(ColorRole::danger));
  EXPECT_FALSE(host.exists(byText("First")));
}

TEST_F(DropdownTest, TheSheetDoesNotOpenWhileTheFormIsLoading) {
  // The Published flag is also passed to the harness so the view redraws when it changes. The
  // callbacks are null, which the field must accept.
  Published<bool> loading(true);
  auto field = dropdownValue("BANK");
  host.show(std::make_shared<testing::ComponentHarness>(
      [&] {
        return Embed<DropdownField<OptionsSet>>(numbered(3), [](const OptionsSet& o) { return o.name; }, nullptr,
                                                nullptr, field, bind(loading));
      },
      loading));
  EXPECT_FALSE(host.tap(byId("BANK")));
  EXPECT_FALSE(coverShown());
  loading.set(false);
  host.settle();
  EXPECT_TRUE(host.tap(byId("BANK")));
  EXPECT_TRUE(coverShown());
}

TEST_F(DropdownTest, SpecialIdsShowTheProviderLogoOrTheCountryFlag) {
  host.recording().images->add("GCASH");
  host.recording().images->add("MEX");
  // A MOBILE_WALLET_PROVIDER value shows its registered logo at 28 by 21 inside a 64-high box.
  showField(numbered(3), dropdownValue("MOBILE_WALLET_PROVIDER", option("GCASH", "GCash")));
  const auto box = host.find(byId("MOBILE_WALLET_PROVIDER")).find(byKind(NodeKind::hstack));
  EXPECT_EQ(box.data().last<FrameMod>()->frame.height, 64);
  auto logo = host.find(byId("MOBILE_WALLET_PROVIDER")).find(byKind(NodeKind::image));
  EXPECT_EQ(logo.imageName(), "GCASH");
  EXPECT_EQ(logo.modifier<FrameMod>()->frame, (Frame{.width = 28, .height = 21}));

  // An ADDRESS_COUNTRY value shows its flag in a 48-high box.
  showField(numbered(3), dropdownValue("ADDRESS_COUNTRY", option("MEX", "Mexico")));
  EXPECT_EQ(host.find(byId("ADDRESS_COUNTRY")).find(byKind(NodeKind::image)).imageName(), "MEX");
  EXPECT_EQ(host.find(byId("ADDRESS_COUNTRY")).find(byKind(NodeKind::hstack)).data().last<FrameMod>()->frame.height,
            48);
}

TEST_F(DropdownTest, ProviderLogoFallsBackToTheGenericWalletImage) {
  host.recording().images->add("GCASH");
  // Only GCASH is registered, so every other id gets the generic image. This includes an id that
  // merely contains GCASH and the empty id.
  for (auto [id, image] : std::vector<std::pair<std::string, std::string>>{
           {"GCASH", "GCASH"}, {"PAYMAYA", "MOBILE_WALLET"}, {"../GCASH", "MOBILE_WALLET"}, {"", "MOBILE_WALLET"}}) {
    host.show(MobileWalletProviderLogoView(option(id, "Provider")));
    EXPECT_EQ(host.find(byKind(NodeKind::image)).imageName(), image) << id;
  }
  // The logo sits in a 48 by 48 circle stroked with the divider color.
  const auto circle = host.find(byKind(NodeKind::shape));
  EXPECT_EQ(circle.data().propsAs<platform::detail::ShapeProps>()->strokeColor, ViewColor(ColorRole::divider));
  EXPECT_EQ(circle.modifier<FrameMod>()->frame, (Frame{.width = 48, .height = 48}));
}

// options_ is a member so that the harness lambda, which reads it through this, can use it after
// showPicker returns. The change callback records option ids.
class PickerTest : public DropdownTest {
 protected:
  void showPicker(std::shared_ptr<Dropdown> maf, std::optional<std::vector<OptionsSet>> options) {
    options_ = Binding<std::optional<std::vector<OptionsSet>>>::variable(std::move(options));
    host.show(std::make_shared<testing::ComponentHarness>([=, this] {
      return Embed<DynamicPickerField>(maf, options_, Binding<bool>::constant(false),
                                       [this](const OptionsSet& o) { changes.push_back(o.id); }, nullptr);
    }));
  }
  Binding<std::optional<std::vector<OptionsSet>>> options_;
  std::vector<std::string> changes;
};

// A value set from outside the view clears the failing check and shows the new value, but reports
// no change.
TEST_F(PickerTest, AnOutsideChangeClearsTheCheckWithoutReporting) {
  auto maf = dropdownValue("LOCATION", option("L1", "North"));
  showPicker(maf, std::vector{option("L1", "North"), option("L2", "South")});
  maf->setValidation(ValidationResult::fail({"Location is required."}));
  host.settle();
  EXPECT_TRUE(host.exists(byText("Location is required.")));
  maf->setValue(option("L2", "South"));
  host.settle();
  EXPECT_TRUE(maf->validation().isNone());
  EXPECT_TRUE(changes.empty());
  EXPECT_TRUE(host.exists(byText("South")));
}

TEST_F(PickerTest, PicksReportEveryTimeAndASingleOptionIsReportedAtOnce) {
  auto maf = dropdownValue("LOCATION");
  showPicker(maf, std::vector{option("L1", "North"), option("L2", "South")});
  // The same pick made twice is reported both times; unlike DropdownField, no close without a pick
  // is tested here.
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(host.tap(byId("LOCATION")));
    ASSERT_TRUE(host.tap(byText("South")));
    host.advance(Duration(0.25));
  }
  EXPECT_EQ(changes, (std::vector<std::string>{"L2", "L2"}));

  changes.clear();
  // As with DropdownField, one option is reported at show time, and the existing failing check is
  // cleared as well.
  auto single = dropdownValue("WALLET");
  single->setValidation(ValidationResult::fail({"x"}));
  showPicker(single, std::vector{option("W1", "Wallet")});
  EXPECT_EQ(changes, std::vector<std::string>{"W1"});
  EXPECT_TRUE(single->validation().isNone());
}

// Absent options behave like an empty list: a 60-high sheet without rows.
TEST_F(PickerTest, AbsentOptionsGiveAnEmptySixtyHighSheet) {
  showPicker(dropdownValue("LOCATION"), std::nullopt);
  ASSERT_TRUE(host.tap(byId("LOCATION")));
  EXPECT_EQ(panelHeight(), 60);
  EXPECT_TRUE(rowNames().empty());
}

class SearchableTest : public DropdownTest {
 protected:
  // A stand-in for the bank search: one bank button that writes the pick and then dismisses.
  void showSearchable(std::shared_ptr<Dropdown> field, Binding<bool> disabled = Binding<bool>::constant(false)) {
    // The content is given the field id and the country, which seen records. Its one button writes
    // a bank into the bound choice and then dismisses the sheet.
    SearchSheetContent content = [this](const std::string& fieldId, const Country& country,
                                        Binding<std::optional<OptionsSet>> chosen, std::function<void()> onDismiss) {
      // Recording the id and ISO3 code lets the first test check that the view passes its own
      // field and country through.
      seen = fieldId + "/" + country.iso3Code;
      return VStack({Button("Banco Azteca", [chosen, onDismiss] {
        chosen.set(OptionsSet{std::nullopt, "B7", "Banco Azteca"});
        onDismiss();
      })});
    };
    host.show(std::make_shared<testing::ComponentHarness>([=, this] {
      return Embed<SearchableDropDownView>([](const OptionsSet& o) { return o.name; },
                                           [this](const OptionsSet& o) { selected.push_back(o.id); }, field,
                                           Country{std::nullopt, "Mexico", "MEX"}, disabled, content);
    }));
  }
  std::string seen;
};

TEST_F(SearchableTest, APickThroughTheSheetShowsTheBankClearsTheCheckAndReportsOnce) {
  auto field = dropdownValue("BANK");
  field->setValidation(ValidationResult::fail({"Bank is required."}));
  showSearchable(field);
  // Before a pick, the placeholder "Search" is secondary-colored and the failing check colors the
  // label danger.
  EXPECT_EQ(host.find(byText("Search")).foreground(), ViewColor(ColorRole::textSecondary));
  EXPECT_EQ(host.find(byText("Bank")).foreground(), ViewColor(ColorRole::danger));
  ASSERT_TRUE(host.tap(byId("BANK")));
  EXPECT_EQ(seen, "BANK/MEX");
  ASSERT_TRUE(host.tap(byText("Banco Azteca")));
  host.advance(Duration(0.25));
  EXPECT_FALSE(coverShown());
  // The pick made in the sheet is reported once by id, after the quarter second close.
  EXPECT_EQ(selected, std::vector<std::string>{"B7"});
  EXPECT_TRUE(field->validation().isNone());
  EXPECT_EQ(host.find(byText("Banco Azteca")).foreground(), ViewColor(ColorRole::text));
  EXPECT_EQ(host.find(byText("Bank")).foreground(), ViewColor(ColorRole::textSecondary));
}

TEST_F(SearchableTest, ClosingTheSheetItselfChangesNothing) {
  // A value and a failing check exist before the sheet opens. Closing by the backdrop keeps both
  // and reports nothing.
  auto field = dropdownValue("BANK", option("B1", "Banorte"));
  field->setValidation(ValidationResult::fail({"Pick again."}));
  showSearchable(field);
  ASSERT_TRUE(host.tap(byId("BANK")));
  ASSERT_TRUE(host.tap(byId("bottomSheetBackdrop")));
  host.advance(Duration(0.25));
  EXPECT_FALSE(coverShown());
  EXPECT_TRUE(selected.empty());
  EXPECT_EQ(field->value()->id, "B1");
  EXPECT_TRUE(host.exists(byText("Pick again.")));
}

TEST_F(SearchableTest, DoesNotOpenWhileLoadingAndShowsAnEmptySheetWithoutRegisteredContent) {
  showSearchable(dropdownValue("BANK"), Binding<bool>::constant(true));
  EXPECT_FALSE(host.tap(byId("BANK")));
  EXPECT_FALSE(coverShown());

  // Built without a content function, the sheet still opens but holds no text.
  host.show(std::make_shared<testing::ComponentHarness>([field = dropdownValue("BANK")] {
    return Embed<SearchableDropDownView>([](const OptionsSet& o) { return o.name; }, nullptr, field,
                                         Country{std::nullopt, "Mexico", "MEX"}, Binding<bool>::constant(false));
  }));
  ASSERT_TRUE(host.tap(byId("BANK")));
  EXPECT_TRUE(coverShown());
  EXPECT_EQ(host.find(byId("bottomSheetPanel")).findAll(byKind(NodeKind::text)).size(), 0u);
}

}  // namespace
}  // namespace tivaro
