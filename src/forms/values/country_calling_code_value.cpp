/*
 * Keeps the phone's calling code, number and length bounds as published properties. setPhoneNumber
 * notes an edit before storing, and validation is derived from the number's character count on
 * every read.
 */
#include "forms/values/country_calling_code_value.hpp"

#include <utility>

#include "core/localization.hpp"
#include "platform/text/text.hpp"

namespace tivaro {

CountryCallingCodeValue::CountryCallingCodeValue(std::optional<CountryCallingCode> countryCallingCode,
                                                 std::int64_t maxLenght, std::int64_t minLenght,
                                                 std::string phoneNumber)
    : countryCallingCode_(std::move(countryCallingCode)),
      maxLenght_(maxLenght),
      minLenght_(minLenght),
      phoneNumber_(std::move(phoneNumber)) {
  relay(countryCallingCode_, maxLenght_, minLenght_, phoneNumber_);
}

void CountryCallingCodeValue::setPhoneNumber(std::string number) {
  // Called before the new number is stored, so it still sees the old one to compare with.
  noteEdit(phoneNumber_.get(), number);
  phoneNumber_.set(std::move(number));
}

ValidationResult CountryCallingCodeValue::validation() const {
  const std::string fieldName = localizedString("tvk_phone_number");
  const std::string& number = phoneNumber_.get();
  const auto length = static_cast<std::int64_t>(platform::characterCount(number));
  // Checks run in order: with bounds 10 and 6, "" gives the empty message, "12345678901" the
  // maximum message and "123" the minimum message.
  if (length == 0) return ValidationResult::fail({localizedString("tvk_error_empty_dynamic_field", {fieldName})});
  if (length > maxLenght()) {
    return ValidationResult::fail(
        {localizedString("tvk_error_maxlength_number", {fieldName, std::to_string(maxLenght())})});
  }
  if (length < minLenght()) {
    return ValidationResult::fail(
        {localizedString("tvk_error_minlength_number", {fieldName, std::to_string(minLenght())})});
  }
  // Passing gives none, not success, and validatePhone accepts both.
  return ValidationResult::none();
}

}  // namespace tivaro
