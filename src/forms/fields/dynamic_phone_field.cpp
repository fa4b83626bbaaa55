/*
 * Wraps PhoneNumberField in change reporting. The embedded field is built first, then this
 * rendering watches both the form value and its inner phone value and attaches one handler for the
 * number and one for the calling code. Each handler resets the form value's validation to none and
 * then forwards the change to the caller's callback, if one was given. Handlers capture the
 * binding rather than the value, so they act on whatever form value the binding holds when the
 * change arrives.
 */
#include "forms/fields/dynamic_phone_field.hpp"

#include <utility>

namespace tivaro {

using namespace platform;

DynamicPhoneField::DynamicPhoneField(Binding<std::shared_ptr<PhoneFieldValue>> maf, std::optional<Country> country,
                                     Binding<bool> isLoading, std::function<void(const std::string&)> onChangeNumber,
                                     std::function<void()> onTapField,
                                     std::function<void(const std::optional<CountryCallingCode>&)> onChangeCountryCallingCode,
                                     const ConnectionObserver& connection)
    : maf_(std::move(maf)),
      country_(std::move(country)),
      isLoading_(std::move(isLoading)),
      onChangeNumber_(std::move(onChangeNumber)),
      onTapField_(std::move(onTapField)),
      onChangeCountryCallingCode_(std::move(onChangeCountryCallingCode)),
      connection_(connection) {}

Node DynamicPhoneField::body() {
  // A null `onTapField` is allowed; the wrapper just does nothing.
  auto onTap = [onTapField = onTapField_] {
    if (onTapField) onTapField();
  };
  // Made first: it fills in the default calling code, which this rendering then reads.
  Node field = Embed<PhoneNumberField>(maf_, country_, isLoading_, std::move(onTap), connection_);
  // Both objects are watched because typing edits the inner phone value in place, while a
  // calling-code pick puts a new form value into the binding.
  const auto value = maf_.get();
  watch(*value, *value->value());
  const auto maf = maf_;
  return std::move(field)
      .onChange(value->value()->phoneNumber(),
                [maf, report = onChangeNumber_](const std::string& number) {
                  // Reads the binding at call time: after a pick the binding holds a new form
                  // value, and clearing the one seen at rendering would miss it.
                  maf.get()->setValidation(ValidationResult::none());
                  if (report) report(number);
                })
      .onChange(value->value()->countryCallingCode(),
                [maf, report = onChangeCountryCallingCode_](const std::optional<CountryCallingCode>& code) {
                  maf.get()->setValidation(ValidationResult::none());
                  if (report) report(code);
                });
}

}  // namespace tivaro
