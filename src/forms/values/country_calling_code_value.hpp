#pragma once
// The phone number a phone field edits: the chosen calling code, the national number as typed and
// the server's length bounds. The field's form value wraps it (FieldValue<CountryCallingCodeValue>).
#include <cstdint>
#include <optional>
#include <string>

#include "forms/values/observable_value.hpp"
#include "forms/values/validation_result.hpp"
#include "model/country_calling_code.hpp"
#include "platform/async/published.hpp"

namespace tivaro {

class CountryCallingCodeValue final : public ObservableValue {
 public:
  // The bounds keep the server's spelling ("Lenght").
  CountryCallingCodeValue(std::optional<CountryCallingCode> countryCallingCode, std::int64_t maxLenght,
                          std::int64_t minLenght, std::string phoneNumber);

  const std::optional<CountryCallingCode>& countryCallingCode() const { return countryCallingCode_.get(); }
  void setCountryCallingCode(std::optional<CountryCallingCode> code) { countryCallingCode_.set(std::move(code)); }
  platform::Stream<std::optional<CountryCallingCode>> countryCallingCodePublisher() const {
    return countryCallingCode_.publisher();
  }

  std::int64_t maxLenght() const { return maxLenght_.get(); }
  void setMaxLenght(std::int64_t value) { maxLenght_.set(value); }
  std::int64_t minLenght() const { return minLenght_.get(); }
  void setMinLenght(std::int64_t value) { minLenght_.set(value); }

  const std::string& phoneNumber() const { return phoneNumber_.get(); }
  platform::Stream<std::string> phoneNumberPublisher() const { return phoneNumber_.publisher(); }
  // A number that differs from the current one marks the object edited.
  void setPhoneNumber(std::string number);

  // Computed on every read: empty, then longer than the maximum, then shorter than the minimum
  // (both bounds as they are, so a maximum of 0 fails every number). The calling code is not checked.
  ValidationResult validation() const;

 private:
  platform::Published<std::optional<CountryCallingCode>> countryCallingCode_;
  platform::Published<std::int64_t> maxLenght_;
  platform::Published<std::int64_t> minLenght_;
  platform::Published<std::string> phoneNumber_;
};

}  // namespace tivaro
