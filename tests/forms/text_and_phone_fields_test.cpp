/*
 * Checks the plain text field and the two phone fields by rendering each inside a harness on a
 * phone screen host, then driving it with taps, typing and focus changes. Small builders fill in
 * field descriptions and values with defaults, so each test states only the id, label, limit,
 * pattern, code or prefilled text it cares about. Each fixture keeps the value in a Published slot
 * that the harness observes, and the loading flag and connection are shared by all fields.
 * Configuration such as language, loading, disabled or offline must be set before show, because
 * the field reads it when it is built.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "forms/fields/dynamic_phone_field.hpp"
#include "forms/fields/phone_number_field.hpp"
#include "forms/fields/string_field.hpp"
#include "platform/ui/node_data.hpp"
#include "support/fake_reachability.hpp"
#include "support/phone_screen_host.hpp"
#include "ui/color_role.hpp"
#include "ui/component_harness.hpp"
#include "ui/main_screen.hpp"

namespace tivaro {
namespace {

using namespace platform;

// Fills only the id, label, required flag, maximum length and type of a Field; every other
// argument is empty, absent or zero, so the tests depend on these five alone.
Field description(std::string id, std::string label, bool required, std::optional<std::int64_t> maxLength = {},
                  const char* type = "TEXT") {
  return Field(std::move(id), std::move(label), required, "", std::string(), std::nullopt, type, std::nullopt,
               maxLength, std::nullopt, std::string(), 0, "");
}

// The limit and pattern go on the StringValue, not its description, which is built with no
// maximum; the value starts with no validation result.
std::shared_ptr<StringValue> textValue(std::string id, std::string label, bool required, std::int64_t maxLength = 99,
                                       std::string regex = "", std::string value = "") {
  return std::make_shared<StringValue>(description(std::move(id), std::move(label), required), false, std::move(value),
                                       ValidationResult::none(), StringValue::StringValueType::dynamic, 0, maxLength,
                                       std::move(regex));
}

// The same maximum goes into the description and the CountryCallingCodeValue, where an absent
// maximum becomes 99; the code and number start empty unless given.
std::shared_ptr<PhoneFieldValue> phoneValue(std::optional<std::int64_t> maxLength = 12,
                                            std::optional<CountryCallingCode> code = std::nullopt,
                                            std::string number = "") {
  return std::make_shared<PhoneFieldValue>(
      description("PHONE", "Phone", true, maxLength, "PHONE_NUMBER"), false,
      std::make_shared<CountryCallingCodeValue>(std::move(code), maxLength.value_or(99), 0, std::move(number)));
}

// The form country for most phone tests; the tests expect it to resolve to calling code 52.
const Country mexico{std::nullopt, "Mexico", "MEX"};

class FieldTest : public ::testing::Test, public testing::PhoneScreenHost {
 protected:
  // Reads the visibility of the first image named x.circle.fill, and records a test failure
  // instead of silently returning when no such image exists.
  bool clearIconShown() {
    for (const auto& image : host.findAll(byKind(NodeKind::image))) {
      if (image.imageName() == "x.circle.fill") return !image.hidden();
    }
    ADD_FAILURE() << "no clear icon";
    return false;
  }
  // Returns false both when no icon exists and when the tap is refused, so a hidden icon can be
  // asserted to take no taps.
  bool tapClearIcon() {
    for (const auto& image : host.findAll(byKind(NodeKind::image))) {
      if (image.imageName() == "x.circle.fill") return NodeHandle(image).tap();
    }
    return false;
  }
  // The first shape inside the node with this identifier; tests read its stroke colour as the
  // field border.
  NodeHandle outline(const std::string& inside) {
    return host.find(byId(inside)).find(byKind(NodeKind::shape));
  }

  // Its observer goes into every field; goOffline and goOnline switch the state the field sees.
  testing::FakeConnection connection;
  Published<bool> loading{false};
};

class StringFieldTest : public FieldTest {
 protected:
  // The value is stored first; the harness gets both publishers, so it rebuilds the field when
  // either the value or the loading flag changes.
  void show(std::shared_ptr<StringValue> value) {
    field.set(std::move(value));
    host.show(std::make_shared<testing::ComponentHarness>(
        [this] {
          return Embed<StringField>(bind(field), bind(loading), connection.observer).accessibilityIdentifier("form");
        },
        field, loading));
  }
  // Text of the node whose identifier is the current value's field id, which is the input itself.
  std::string shown() { return host.find(byId(field.get()->fieldReadonlyData().id())).text(); }

  Published<std::shared_ptr<StringValue>> field;
};

// Optional fields get a suffix in the chosen language; required ones show their label as given,
// except FIRST_NAME, which shows a fixed legal-name label whatever label is passed.
TEST_F(StringFieldTest, LabelsNameTheFieldAndMarkOptionalOnes) {
  struct Case {
    bool spanish;
    std::shared_ptr<StringValue> value;
    const char* label;
  };
  for (const auto& c : std::vector<Case>{
           {false, textValue("CITY", "City", false), "City (optional)"},
           {true, textValue("CITY", "Ciudad", false), "Ciudad (opcional)"},
           {false, textValue("CITY", "City", true), "City"},
           {false, textValue("FIRST_NAME", "Name", true), "Legal first name"},
           {true, textValue("FIRST_NAME", "Name", true), "Nombre legal"},
       }) {
    // Set before show so the newly built field picks up the language.
    configuration->setIsSpanish(c.spanish);
    show(c.value);
    EXPECT_TRUE(host.exists(byText(c.label))) << c.label;
  }
}

// A failure with no messages still colours the label and border in the danger role but adds no
// text, so the label is the only text node.
TEST_F(StringFieldTest, AFailedCheckPaintsLabelAndBorderAndShowsOnlyTheFirstMessage) {
  auto value = textValue("CITY", "City", true);
  value->setValidation(ValidationResult::fail({}));
  show(value);
  EXPECT_EQ(host.find(byText("City")).foreground(), ViewColor(ColorRole::danger));
  EXPECT_EQ(outline("form").data().propsAs<platform::detail::ShapeProps>()->strokeColor, ViewColor(ColorRole::danger));
  EXPECT_EQ(host.count(byKind(NodeKind::text)), 1u);  // the label only

  value->setValidation(ValidationResult::fail({"First message", "Second", "Third"}));
  // The validation changes on the same value rather than a newly published one, so a render is
  // requested explicitly before checking.
  host.setNeedsRender();
  EXPECT_EQ(host.find(byText("First message")).lineLimit(), 2);
  EXPECT_FALSE(host.exists(byText("Second")));
}

TEST_F(StringFieldTest, ThePrefilledTextShowsAndClearingRemovesItWithTheError) {
  auto value = textValue("CITY", "City", true, 99, "", "Lima");
  value->setValidation(ValidationResult::fail({"City is not valid."}));
  show(value);
  EXPECT_EQ(shown(), "Lima");
  // Measured while the icon is visible; after clearing, the icon hides but the field keeps this
  // width.
  const double widthWithIcon = host.find(byId("CITY")).frame().width;
  // Clearing empties the displayed text and the value and resets validation to none, which removes
  // the error message.
  ASSERT_TRUE(tapClearIcon());
  EXPECT_EQ(shown(), "");
  EXPECT_EQ(value->value(), "");
  EXPECT_TRUE(value->validation().isNone());
  EXPECT_FALSE(host.exists(byText("City is not valid.")));
  // Hidden while empty, yet keeping its place.
  EXPECT_FALSE(clearIconShown());
  EXPECT_FALSE(tapClearIcon());
  EXPECT_EQ(host.find(byId("CITY")).frame().width, widthWithIcon);
}

TEST_F(StringFieldTest, TypingFollowsTheLimitAndTheTwoCapitalsPattern) {
  // Limit 2 plus a two-capitals pattern: typing lower-case us ends up as US in both the input and
  // the value.
  auto code = textValue("STATE", "State", true, 2, "^[A-Z]{2}$");
  show(code);
  host.type(byId("STATE"), "us");  // the input writes the upper-cased text itself
  EXPECT_EQ(shown(), "US");
  EXPECT_EQ(code->value(), "US");

  // A new value in the same place gets an input of its own: no edit reaches the old value.
  auto limited = textValue("ZIP", "Zip", true, 5);
  // A different value shown in the same place; the earlier value must still read US afterwards.
  show(limited);
  EXPECT_TRUE(host.type(byId("ZIP"), "12345"));
  // Five characters fill the limit of 5, so a sixth is refused and the value stays 12345.
  EXPECT_FALSE(host.type(byId("ZIP"), "6"));
  EXPECT_EQ(limited->value(), "12345");
  EXPECT_EQ(code->value(), "US");
}

// Each case turns on one blocking condition; all three refuse typing, yet the clear icon still
// empties the prefilled value.
TEST_F(StringFieldTest, LoadingDisabledAndOfflineBlockTypingButNotTheClearIcon) {
  struct Case {
    const char* name;
    bool loading, disabled, offline;
  };
  for (const auto& c : std::vector<Case>{{"loading", true, false, false},
                                         {"disabled", false, true, false},
                                         {"offline", false, false, true}}) {
    SCOPED_TRACE(c.name);
    auto value = textValue("CITY", "City", true, 99, "", "Lima");
    value->setDisabled(c.disabled);
    loading.set(c.loading);
    if (c.offline) connection.goOffline();
    show(value);
    EXPECT_FALSE(host.type(byId("CITY"), "x"));
    EXPECT_EQ(value->value(), "Lima");
    EXPECT_TRUE(tapClearIcon());
    EXPECT_EQ(value->value(), "");
    // Reset so the next case starts with only its own condition; the disabled flag lives on the
    // fresh value each time.
    connection.goOnline();
    loading.set(false);
  }
}

class PhoneFieldTest : public FieldTest {
 protected:
  // The country and code list are copied into the builder; the tap callback counts focus gains in
  // taps. With no list the full country list is used; an empty list leaves no codes.
  void show(std::shared_ptr<PhoneFieldValue> value, std::optional<Country> country,
            std::optional<std::vector<CountryCallingCode>> codes = std::nullopt) {
    phone.set(std::move(value));
    host.show(std::make_shared<testing::ComponentHarness>(
        [this, country, codes] {
          return Embed<PhoneNumberField>(bind(phone), country, bind(loading), [this] { ++taps; }, connection.observer,
                                         codes);
        },
        phone, loading));
  }
  // Texts under the first scroll view in order; once the picker sheet is open these alternate
  // country name and code, row by row.
  std::vector<std::string> sheetTexts() {
    std::vector<std::string> texts;
    for (const auto& t : host.find(byKind(NodeKind::scrollView)).findAll(byKind(NodeKind::text))) texts.push_back(t.text());
    return texts;
  }
  // Characters the number input takes, found by typing.
  std::size_t accepted() {
    // Types one 5 at a time until the input refuses, capped at 200 so an unlimited input cannot
    // loop forever; it changes the field text, so use it last.
    std::size_t n = 0;
    while (n < 200 && host.type(byId("PHONE"), "5")) ++n;
    return n;
  }

  Published<std::shared_ptr<PhoneFieldValue>> phone;
  int taps = 0;
};

// Mexico is picked as the default code, shown as + 52, listed first in the sheet and not repeated
// among the alphabetical rest.
TEST_F(PhoneFieldTest, TheFormCountryComesFirstAndItsCodeShortensTheNumber) {
  auto value = phoneValue(12);
  show(value, mexico);
  ASSERT_TRUE(value->value()->countryCallingCode());
  EXPECT_EQ(value->value()->countryCallingCode()->iso3Code, "MEX");
  EXPECT_TRUE(host.exists(byText("+ 52")));
  ASSERT_TRUE(host.tap(byId("PHONECountryCallingCode")));
  const auto texts = sheetTexts();
  ASSERT_GE(texts.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + 4),
            (std::vector<std::string>{"Mexico", "52", "Afghanistan", "93"}));
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "Mexico"), 1);
  // Close by the backdrop, then advance past the dismissal before typing.
  ASSERT_TRUE(host.tap(byId("bottomSheetBackdrop")));
  host.advance(Duration(0.25));
  // The maximum 12 minus the two digits of 52 leaves 10 characters.
  EXPECT_EQ(accepted(), 10u);
}

// With no form country the first code by name, Afghanistan, is picked and the whole maximum of 12
// is accepted.
TEST_F(PhoneFieldTest, WithoutACountryTheListIsByNameAndTheLimitIsWhole) {
  auto value = phoneValue(12);
  show(value, std::nullopt);
  EXPECT_EQ(value->value()->countryCallingCode()->name, "Afghanistan");
  EXPECT_EQ(accepted(), 12u);

  // A country listed with two codes offers only its first.
  auto puertoRico = phoneValue(12);
  show(puertoRico, Country{std::nullopt, "Puerto Rico", "PRI"});
  ASSERT_TRUE(host.tap(byId("PHONECountryCallingCode")));
  const auto texts = sheetTexts();
  // Index 1 is the code of the first row, which is the form country.
  EXPECT_EQ(texts.at(1), "1787");
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "1939"), 0);
}

// A code already on the value is not replaced by the form country's, yet the limit is still 12 - 2
// = 10 from Mexico's code.
TEST_F(PhoneFieldTest, AnExistingCodeIsKeptAndNoCodeShowsPlusOneWithTheFallbackFlag) {
  auto value = phoneValue(12, CountryCallingCode{"United States of America", "USA", "1"});
  show(value, mexico);
  EXPECT_EQ(value->value()->countryCallingCode()->iso3Code, "USA");
  EXPECT_TRUE(host.exists(byText("+ 1")));
  EXPECT_EQ(accepted(), 10u);  // still sized for the form country's code

  auto none = phoneValue(12);
  // An empty list leaves the value with no code; the button then shows + 1 and the fallback image.
  show(none, mexico, std::vector<CountryCallingCode>{});
  EXPECT_FALSE(none->value()->countryCallingCode());
  EXPECT_TRUE(host.exists(byText("+ 1")));
  EXPECT_EQ(host.find(byId("PHONECountryCallingCode")).find(byKind(NodeKind::image)).imageName(), "fallback");
}

// Picking a code publishes a new PhoneFieldValue that shares the old one's number value, with
// validation cleared and the field enabled.
TEST_F(PhoneFieldTest, APickClearsTheErrorAndEnablesTheField) {
  auto value = phoneValue(12);
  value->setDisabled(true);
  value->setValidation(ValidationResult::fail({"Enter a valid phone number."}));
  show(value, mexico);
  EXPECT_FALSE(host.type(byId("PHONE"), "5"));
  EXPECT_TRUE(host.exists(byText("Enter a valid phone number.")));
  ASSERT_TRUE(host.tap(byId("PHONECountryCallingCode")));
  ASSERT_TRUE(host.tap(byText("Afghanistan")));
  host.advance(Duration(0.25));
  const auto picked = phone.get();
  EXPECT_NE(picked, value);
  EXPECT_EQ(picked->value(), value->value());  // the same phone, shared
  EXPECT_EQ(picked->value()->countryCallingCode()->callingCode, "93");
  EXPECT_TRUE(picked->validation().isNone());
  EXPECT_FALSE(picked->disabled());
  EXPECT_FALSE(host.exists(byText("Enter a valid phone number.")));
  EXPECT_TRUE(host.type(byId("PHONE"), "5"));
}

// The clear icon empties the number but keeps the error; typing a character is what clears it.
TEST_F(PhoneFieldTest, TypingClearsTheErrorButTheClearIconKeepsIt) {
  auto value = phoneValue(12, std::nullopt, "55");
  value->setValidation(ValidationResult::fail({"Too short."}));
  show(value, mexico);
  ASSERT_TRUE(tapClearIcon());
  EXPECT_EQ(value->value()->phoneNumber(), "");
  EXPECT_TRUE(host.exists(byText("Too short.")));
  ASSERT_TRUE(host.type(byId("PHONE"), "5"));
  EXPECT_FALSE(host.exists(byText("Too short.")));
}

// onTap runs on each focus gain, not on blur, so a second focus after a blur counts again.
TEST_F(PhoneFieldTest, OnTapRunsOnEveryFocusGainOnly) {
  show(phoneValue(12), mexico);
  ASSERT_TRUE(host.focus(byId("PHONE")));
  EXPECT_EQ(taps, 1);
  host.find(byId("PHONE")).blur();
  EXPECT_EQ(taps, 1);
  ASSERT_TRUE(host.focus(byId("PHONE")));
  EXPECT_EQ(taps, 2);
}

// Maximum 2 equals the length of Mexico's code, so 2 - 2 = 0 would block all input; the field
// still takes 1 character.
TEST_F(PhoneFieldTest, AMaximumNotAboveTheCodeLengthStillAllowsOneCharacter) {
  show(phoneValue(2), mexico);
  EXPECT_EQ(accepted(), 1u);
}

// Loading refuses typing in the number, while the code button still opens the bottom sheet.
TEST_F(PhoneFieldTest, LoadingDisablesTheNumberButNotTheCodeButton) {
  loading.set(true);
  show(phoneValue(12), mexico);
  EXPECT_FALSE(host.type(byId("PHONE"), "5"));
  EXPECT_TRUE(host.tap(byId("PHONECountryCallingCode")));
  EXPECT_TRUE(host.exists(byId("bottomSheetPanel")));
}

class DynamicPhoneFieldTest : public FieldTest {
 protected:
  // Number changes go into numbers and code changes into codes, with an absent code recorded as
  // none; the fourth argument is nullptr.
  void show(std::shared_ptr<PhoneFieldValue> value) {
    maf.set(std::move(value));
    host.show(std::make_shared<testing::ComponentHarness>(
        [this] {
          return Embed<DynamicPhoneField>(
              bind(maf), mexico, bind(loading), [this](const std::string& n) { numbers.push_back(n); }, nullptr,
              [this](const std::optional<CountryCallingCode>& c) { codes.push_back(c ? c->callingCode : "none"); },
              connection.observer);
        },
        maf, loading));
  }
  Published<std::shared_ptr<PhoneFieldValue>> maf;
  std::vector<std::string> numbers;
  std::vector<std::string> codes;
};

// The default code from the form country is set on show without being reported through either
// callback.
TEST_F(DynamicPhoneFieldTest, ReportsEachChangeOnceButNotTheDefaultCode) {
  auto value = phoneValue(12);
  show(value);
  EXPECT_EQ(value->value()->countryCallingCode()->callingCode, "52");
  EXPECT_TRUE(codes.empty());
  EXPECT_TRUE(numbers.empty());

  ASSERT_TRUE(host.type(byId("PHONE"), "5"));
  EXPECT_EQ(numbers, std::vector<std::string>{"5"});
  maf.get()->setValidation(ValidationResult::fail({"Too short."}));
  ASSERT_TRUE(tapClearIcon());
  // Unlike the phone field test, here the clear icon also drops the error, and the empty number is
  // reported.
  EXPECT_EQ(numbers, (std::vector<std::string>{"5", ""}));
  EXPECT_TRUE(maf.get()->validation().isNone());

  // The screen replaces the value with one holding another number.
  maf.set(phoneValue(12, CountryCallingCode{"Mexico", "MEX", "52"}, "5512"));
  host.settle();
  EXPECT_EQ(numbers, (std::vector<std::string>{"5", "", "5512"}));
  EXPECT_TRUE(codes.empty());

  ASSERT_TRUE(host.tap(byId("PHONECountryCallingCode")));
  // Picking the code already chosen reports nothing; only a different code, 93, is reported, and
  // no number follows it.
  ASSERT_TRUE(host.tap(byText("Mexico")));  // the code already chosen
  host.advance(Duration(0.25));
  EXPECT_TRUE(codes.empty());
  ASSERT_TRUE(host.tap(byId("PHONECountryCallingCode")));
  ASSERT_TRUE(host.tap(byText("Afghanistan")));
  host.advance(Duration(0.25));
  EXPECT_EQ(codes, std::vector<std::string>{"93"});
  EXPECT_EQ(numbers.size(), 3u);
}

}  // namespace
}  // namespace tivaro
