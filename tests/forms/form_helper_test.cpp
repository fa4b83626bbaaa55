/*
 * Checks the form-wide helpers: validateFormFields, isFieldFilledOrOptional and
 * hasMissingRequiredValue. Values are built through the real factory by make, so they carry the
 * same defaults as values built from server data. After a validation pass, message reads the
 * single failure text from whichever of the three value types it receives. Validation can run over
 * a plain list or over a Published list.
 */
#include "forms/form_helper.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "forms/form_factory.hpp"
#include "forms/values/country_calling_code_value.hpp"
#include "forms/values/field_value.hpp"
#include "forms/values/string_value.hpp"
#include "support/configuration_scope.hpp"

namespace tivaro {
namespace {

using PhoneValue = FieldValue<CountryCallingCodeValue>;
using DropdownValue = PickerFieldValue<OptionsSet>;

// Builds one value through the factory with order 0 and no group or country. It returns null if
// the factory built another type, and at(0) throws if it built nothing.
template <class T>
std::shared_ptr<T> make(const char* type, const char* id, const char* name, bool required,
                        std::optional<std::int64_t> minLength = std::nullopt,
                        std::optional<std::int64_t> maxLength = std::nullopt, std::optional<std::string> regex = {}) {
  RecipientFields field;
  field.fieldType = type;
  field.fieldId = id;
  field.name = name;
  field.isRequired = required;
  field.minLength = minLength;
  field.maxLength = maxLength;
  field.regex = std::move(regex);
  FormValues form;
  Misc::appendFormValue(0, field, std::nullopt, form, std::nullopt);
  return std::dynamic_pointer_cast<T>(form.at(0));
}

std::string message(const AnyValue& value) {
  const ValidationResult* result = nullptr;
  if (auto* t = dynamic_cast<const StringValue*>(&value)) result = &t->validation();
  if (auto* p = dynamic_cast<const PhoneValue*>(&value)) result = &p->validation();
  if (auto* d = dynamic_cast<const DropdownValue*>(&value)) result = &d->validation();
  if (!result || !result->isFail()) return "<none>";
  EXPECT_EQ(result->messages().size(), 1u);
  return result->messages().front();
}

// One call marks every failing required field and does not stop at the first. The note's pattern
// would reject "letters", but its message stays empty because optional text is never checked.
TEST(FormChecksTest, EveryFailingRequiredFieldGetsItsMessageInOnePass) {
  testing::ConfigurationScope configuration;
  auto city = make<StringValue>("TEXT", "CITY", "City", true);
  auto bank = make<DropdownValue>("DROPDOWN", "BANK", "Bank", true);
  auto note = make<StringValue>("TEXT", "NOTE", "Note", false, std::nullopt, std::nullopt, "^[0-9]+$");
  note->setValue("letters");
  FormValues form{city, note, bank};
  EXPECT_FALSE(validateFormFields(form));
  EXPECT_EQ(message(*city), "City is required.");
  EXPECT_EQ(message(*bank), "Bank is required.");
  EXPECT_EQ(message(*note), "<none>");  // optional texts are never checked

  // A later passing run clears the bank's old message and also sets its disabled flag back to
  // false. An empty list counts as valid.
  bank->setDisabled(true);
  bank->setValue(OptionsSet{std::nullopt, "B1", "Banco"});
  city->setValue("Lima");
  EXPECT_TRUE(validateFormFields(form));
  EXPECT_EQ(message(*bank), "<none>");
  EXPECT_FALSE(bank->disabled());
  FormValues empty;
  EXPECT_TRUE(validateFormFields(empty));
}

TEST(FormChecksTest, PhoneMessageFollowsTheFieldMinimum) {
  testing::ConfigurationScope configuration;
  struct Case {
    const char* name;
    std::optional<std::int64_t> minLength, maxLength;
    std::string number;
    std::string expected;
  };
  // A server minimum of 8 shows in the empty-number message, and without one the message says 6.
  // Five digits with no minimum still pass, and a number over the maximum gets a general message
  // with no count.
  const std::vector<Case> cases = {
      {"empty, no server minimum", std::nullopt, std::nullopt, "", "Phone must have at least 6 characters."},
      {"empty, server minimum 8", 8, std::nullopt, "", "Phone must have at least 8 characters."},
      {"longer than the maximum", std::nullopt, 10, "12345678901", "Enter a valid phone number."},
      {"five digits, no minimum", std::nullopt, std::nullopt, "12345", "<none>"},
  };
  for (const auto& c : cases) {
    auto phone = make<PhoneValue>("PHONE_NUMBER", "PHONE", "Phone", true, c.minLength, c.maxLength);
    phone->value()->setPhoneNumber(c.number);
    FormValues form{phone};
    // Validation returns true exactly when no message is expected.
    EXPECT_EQ(validateFormFields(form), c.expected == "<none>") << c.name;
    EXPECT_EQ(message(*phone), c.expected) << c.name;
  }
}

// Validating a Published list sends one change for the whole pass, not one for each field.
TEST(FormChecksTest, PublishedListAnnouncesOneChange) {
  platform::Published<FormValues> fields(FormValues{make<StringValue>("TEXT", "CITY", "City", true)});
  int changes = 0;
  auto sub = fields.didChange().observe([&] { ++changes; });
  EXPECT_FALSE(validateFormFields(fields));
  EXPECT_EQ(changes, 1);
}

TEST(FormChecksTest, FilledOrOptional) {
  auto phone = make<PhoneValue>("PHONE_NUMBER", "PHONE", "Phone", true);
  phone->value()->setPhoneNumber("5512345678");
  // A required phone counts as filled only once it has both a number and a calling code.
  EXPECT_FALSE(isFieldFilledOrOptional(*phone));  // no calling code yet
  phone->value()->setCountryCallingCode(CountryCallingCode{"Mexico", "MEX", "52"});
  EXPECT_TRUE(isFieldFilledOrOptional(*phone));

  auto optionalPhone = make<PhoneValue>("PHONE_NUMBER", "PHONE", "Phone", false);
  auto optionalText = make<StringValue>("TEXT", "NOTE", "Note", false);
  auto requiredText = make<StringValue>("TEXT", "CITY", "City", true);
  EXPECT_TRUE(isFieldFilledOrOptional(*optionalPhone));
  EXPECT_TRUE(isFieldFilledOrOptional(*optionalText));
  // The list has a missing value if any required field is unfilled; optional fields never count,
  // and an empty list has none.
  EXPECT_FALSE(hasMissingRequiredValue({optionalPhone, optionalText}));
  EXPECT_TRUE(hasMissingRequiredValue({optionalText, requiredText}));
  EXPECT_FALSE(hasMissingRequiredValue({}));
}

}  // namespace
}  // namespace tivaro
