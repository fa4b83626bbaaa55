#pragma once
// The phone input of a form's phone value: the label, a calling-code button (flag, "+ code",
// chevron) that opens a sheet with the searchable list of calling codes, the number box with a
// clear icon, and the first error message. Typing writes the number into the inner phone value
// and the phone value back into `field`; a pick writes a new form value over the same inner value
// (no message, enabled) into `field`. The number input belongs to the inner phone value and the
// calling code in use: either changing gives a new input.
//
//   Embed<PhoneNumberField>(valueBinding, country, bind(vm->isLoading), nullptr, connection)
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "forms/values/country_calling_code_value.hpp"
#include "forms/values/field_value.hpp"
#include "model/country.hpp"
#include "model/country_calling_code.hpp"
#include "platform/ui/view.hpp"

namespace tivaro {

class ConnectionObserver;

using PhoneFieldValue = FieldValue<CountryCallingCodeValue>;

// The module's calling codes by name (plain comparison), each distinct entry once; read from the
// resource at the first call and kept.
const std::vector<CountryCallingCode>& sortedCallingCodes();

// `codes` for a form of `country`: that country's first entry in front, its other entries left
// out, the rest in their order. Without a country, or one not listed, `codes` unchanged.
std::vector<CountryCallingCode> callingCodesFor(const std::optional<Country>& country,
                                                std::vector<CountryCallingCode> codes);

class PhoneNumberField final : public platform::View {
 public:
  // A value without a calling code gets the first offered (the form country's). `callingCodes`
  // none: the module's list.
  PhoneNumberField(platform::Binding<std::shared_ptr<PhoneFieldValue>> field, std::optional<Country> country,
                   platform::Binding<bool> isLoading, std::function<void()> onTap, const ConnectionObserver& connection,
                   std::optional<std::vector<CountryCallingCode>> callingCodes = std::nullopt);

  platform::Node body() override;

  const std::vector<CountryCallingCode>& options() const { return options_; }
  // The number of characters the number input takes: the field's maximum (99 without one) less
  // the length of the calling code in use, and at least 1.
  int numberLimit() const;

 private:
  std::vector<CountryCallingCode> options_;
  platform::Binding<std::shared_ptr<PhoneFieldValue>> field_;
  platform::Binding<bool> isLoading_;
  std::function<void()> onTap_;
  const ConnectionObserver& connection_;
  std::string placeholder_;
  // The code the number input is sized and keyed for: the form country's at first, then the picked one.
  platform::State<std::string> countryCodeValue_;
  platform::State<bool> isFocused_{this, false};
};

}  // namespace tivaro
