/*
 * Tests the form value types on their own: how ValidationResult values compare, the order of
 * StringValue checks and when it publishes, when FieldValue and PickerFieldValue clear a message
 * on reassignment, the length rules of CountryCallingCodeValue, CurrencyAmountValue equality and
 * edit tracking, and MoreOptions search and row display. Each value is built directly from a field
 * description by fieldNamed or text, not through the factory. The tests that build messages use a
 * scoped configuration.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "forms/values/country_calling_code_value.hpp"
#include "forms/values/currency_amount_value.hpp"
#include "forms/values/field_value.hpp"
#include "forms/values/more_options.hpp"
#include "forms/values/string_value.hpp"
#include "platform/ui/node_data.hpp"
#include "support/configuration_scope.hpp"
#include "support/module_test_host.hpp"
#include "ui/color_role.hpp"

namespace tivaro {
namespace {

using namespace platform;

// The id is always "CITY" and the kind is "TEXT"; only the label changes, and the label is the one
// the messages use.
Field fieldNamed(std::string label, bool required = true) {
  return Field("CITY", std::move(label), required, "", std::string(), std::nullopt, "TEXT", std::nullopt,
               std::nullopt, std::nullopt, std::string(), 0, "");
}

// A maximum of 0 means no upper limit here; with bounds 0 and 0, "ab1" passes.
std::shared_ptr<StringValue> text(std::string value, std::int64_t minLength, std::int64_t maxLength,
                                  std::string regex = "") {
  return std::make_shared<StringValue>(fieldNamed("City"), false, std::move(value), ValidationResult::none(),
                                       StringValue::StringValueType::dynamic, minLength, maxLength, std::move(regex));
}

ValidationResult failWith(std::string message) { return ValidationResult::fail({std::move(message)}); }

// A failure with no messages still differs from none, success differs from none, and a default
// result equals none.
TEST(ValidationResultTest, EqualityComparesKindAndMessages) {
  EXPECT_EQ(failWith("a"), failWith("a"));
  EXPECT_NE(failWith("a"), failWith("b"));
  EXPECT_NE(ValidationResult::fail({}), ValidationResult::none());
  EXPECT_NE(ValidationResult::success(), ValidationResult::none());
  EXPECT_EQ(ValidationResult::none(), ValidationResult());
}

TEST(StringValueTest, ValidateTakesTheFirstFailingTestInOrder) {
  testing::ConfigurationScope configuration;
  const std::string composedE = "\xC3\xA9";     // é as one code point
  const std::string decomposedE = "e\xCC\x81";  // e + combining acute
  struct Case {
    const char* name;
    std::string value;
    std::int64_t minLength, maxLength;
    std::string regex;
    ValidationResult expected;
  };
  // The checks run in this order: empty, then minimum, then maximum, then pattern. "ab" with a
  // minimum of 3 and a maximum of 2 reports only the minimum. The pattern matches anywhere unless
  // it is anchored, and a pattern that does not compile or backtracks without end gives the
  // invalid message. Length counts whole characters, so each form of é fits under a maximum of 1.
  const std::vector<Case> cases = {
      {"empty before the minimum", "", 3, 0, "", failWith("City is required.")},
      {"minimum before maximum", "ab", 3, 2, "", failWith("City must have at least 3 characters.")},
      {"maximum names its bound", "ab", 0, 1, "", failWith("City can have at most 1 characters.")},
      {"exact minimum passes", "abc", 3, 5, "", ValidationResult::none()},
      {"exact maximum passes", "abcde", 3, 5, "", ValidationResult::none()},
      {"unanchored pattern matches anywhere", "ab1", 0, 0, "[0-9]+", ValidationResult::none()},
      {"anchored pattern must cover the text", "ab1", 0, 0, "^[0-9]+$",
       failWith("City is not valid. Please check it and try again.")},
      {"pattern that does not compile", "ab1", 0, 0, "(", failWith("City is not valid. Please check it and try again.")},
      {"pattern that backtracks without end", std::string(34, 'a') + "!", 0, 0, "(a+)+$",
       failWith("City is not valid. Please check it and try again.")},
      {"composed accent is one character", composedE, 0, 1, "", ValidationResult::none()},
      {"decomposed accent is one character", decomposedE, 0, 1, "", ValidationResult::none()},
  };
  for (const auto& c : cases) {
    auto value = text(c.value, c.minLength, c.maxLength, c.regex);
    // Setting an "old" failure first proves that validate overwrites it, setting it back to none
    // when the text passes.
    value->setValidation(failWith("old"));
    value->validate();
    EXPECT_EQ(value->validation(), c.expected) << c.name;
  }
}

TEST(StringValueTest, OnlyADifferentTextClearsTheMessageButEveryAssignmentPublishes) {
  auto value = text("Lima", 0, 0);
  int published = 0;
  auto sub = value->valuePublisher().sink([&](const std::string&) { ++published; });
  // The count is reset after subscribing, so only the two assignments below are counted.
  published = 0;

  value->setValidation(failWith("City is required."));
  // Assigning the same text keeps the message but still publishes; only a different text clears
  // it.
  value->setValue("Lima");
  EXPECT_EQ(value->validation(), failWith("City is required."));
  value->setValue("Lim");
  EXPECT_TRUE(value->validation().isNone());
  EXPECT_EQ(published, 2);
}

// setValue clears the message only if the assigned object reports an edit. A new object is also
// marked unedited after the message is cleared, while the same edited object keeps its flag. The
// count of at least 4 covers the validation and value assignments.
TEST(FieldValueTest, ReassignmentClearsOnlyAfterAnEditAndANewObjectStartsUnedited) {
  auto phone = std::make_shared<CountryCallingCodeValue>(std::nullopt, 10, 0, "");
  FieldValue<CountryCallingCodeValue> field(fieldNamed("Phone"), false, phone);
  int changes = 0;
  auto sub = field.observe([&] { ++changes; });

  field.setValidation(failWith("bad"));
  field.setValue(phone);  // not edited: the message stays
  EXPECT_EQ(field.validation(), failWith("bad"));

  phone->setPhoneNumber("");  // same text: still not edited
  EXPECT_FALSE(phone->didChange());
  phone->setPhoneNumber("55");
  EXPECT_TRUE(phone->didChange());
  field.setValue(phone);  // the same, edited object: cleared, and it stays edited
  EXPECT_TRUE(field.validation().isNone());
  EXPECT_TRUE(phone->didChange());

  auto other = std::make_shared<CountryCallingCodeValue>(std::nullopt, 10, 0, "");
  other->setPhoneNumber("1");
  field.setValidation(failWith("bad"));
  field.setValue(other);  // a new, edited object: cleared, then marked unedited
  EXPECT_TRUE(field.validation().isNone());
  EXPECT_FALSE(other->didChange());
  EXPECT_EQ(field.value(), other);
  EXPECT_GE(changes, 4);
}

TEST(PickerFieldValueTest, StartsWithItsChoiceAndAPickLeavesTheValidation) {
  // The third argument becomes the starting choice.
  PickerFieldValue<OptionsSet> picker(fieldNamed("Bank"), true, OptionsSet{std::nullopt, "B1", "Banco"});
  ASSERT_TRUE(picker.value());
  EXPECT_EQ(picker.value()->id, "B1");
  picker.setValidation(failWith("bad"));
  // Clearing the choice leaves the failure message in place.
  picker.setValue(std::nullopt);
  EXPECT_EQ(picker.validation(), failWith("bad"));
}

TEST(CountryCallingCodeValueTest, ValidationTestsMaximumBeforeMinimumWithRealBounds) {
  testing::ConfigurationScope configuration;
  struct Case {
    std::string number;
    std::int64_t minLenght, maxLenght;
    ValidationResult expected;
  };
  const std::vector<Case> cases = {
      {"", 0, 10, failWith("Phone number is required.")},
      {"12345", 6, 10, failWith("Phone number must have at least 6 characters.")},
      {"123456", 6, 10, ValidationResult::none()},
      {"1234567890", 6, 10, ValidationResult::none()},
      {"12345678901", 6, 10, failWith("Phone number can have at most 10 characters.")},
      {"1", 0, 0, failWith("Phone number can have at most 0 characters.")},
  };
  // Validation is computed when the object is built, with arguments in the order calling code,
  // maximum, minimum, number. Unlike text fields, a maximum of 0 allows no characters at all, so
  // "1" fails. 6 and 10 digits both pass.
  for (const auto& c : cases) {
    CountryCallingCodeValue phone(std::nullopt, c.maxLenght, c.minLenght, c.number);
    EXPECT_EQ(phone.validation(), c.expected) << c.number << " " << c.minLenght << ".." << c.maxLenght;
  }
}

TEST(CurrencyAmountValueTest, EqualByAmountAndEditedOnlyByADifferentAmount) {
  // The currency and the second string differ, yet the two values compare equal on the amount
  // alone.
  CurrencyAmountValue a(Currency{"Peso", "MXN", "$", 2}, "10", "");
  CurrencyAmountValue b(std::nullopt, "10", "too much");
  EXPECT_TRUE(a == b);
  // Setting the same amount does not count as an edit, while a different amount does and also
  // breaks equality.
  a.setAmount("10");
  EXPECT_FALSE(a.didChange());
  a.setAmount("11");
  EXPECT_TRUE(a.didChange());
  EXPECT_FALSE(a == b);
}

TEST(MoreOptionsTest, FoundByItsFoldedLowerCaseNameOnly) {
  // Only the name is lower-cased and folded, so "eba" finds "Ébano", but "EBA" and "éba" do not.
  const MoreOptions option{"Ébano"};
  EXPECT_TRUE(option.matches("eba"));
  EXPECT_FALSE(option.matches("EBA"));
  EXPECT_FALSE(option.matches("éba"));
  EXPECT_EQ(option, (MoreOptions{"Ébano"}));
}

TEST(MoreOptionsTest, RowShowsTheNameInBodyTextAndTheTextColour) {
  testing::ModuleTestHost host;
  host.show(rowView(MoreOptions{"Otra opción"}));
  const auto name = host.find(byText("Otra opción"));
  EXPECT_EQ(name.foreground(), ViewColor(ColorRole::text));
  // The row's horizontal stack carries these insets.
  EXPECT_EQ(host.find(byKind(NodeKind::hstack)).modifier<platform::detail::PaddingMod>()->insets, (EdgeInsets{2, 0, 2, 0}));
}

}  // namespace
}  // namespace tivaro
