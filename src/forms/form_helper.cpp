/*
 * Checks a form's values by their dynamic kind: text, dropdown and phone, skipping any other kind.
 * Validation writes its result into each value so that its field can show the message.
 * isFieldFilledOrOptional only reads the values. The Published overload copies the list of
 * pointers, which still share the same value objects, validates it, then sets it back so
 * subscribers see one change.
 */
#include "forms/form_helper.hpp"

#include <algorithm>
#include <cstdint>
#include <string>

#include "core/localization.hpp"
#include "forms/values/country_calling_code_value.hpp"
#include "forms/values/field_value.hpp"
#include "forms/values/string_value.hpp"
#include "platform/text/text.hpp"

namespace tivaro {
namespace {

using PhoneValue = FieldValue<CountryCallingCodeValue>;
using DropdownValue = PickerFieldValue<OptionsSet>;

// The phone's own bounds decide; the field's minimum only picks the message shown.
bool validatePhone(PhoneValue& phone) {
  const auto& field = phone.fieldReadonlyData();
  // The inner object's result is copied into the wrapper first; none or success passes the phone.
  phone.setValidation(phone.value()->validation());
  if (phone.validation().isNone() || phone.validation().kind() == ValidationResult::Kind::success) return true;
  phone.setValidation(ValidationResult::fail({localizedString("tvk_phone_not_valid")}));
  // Without a minimum from the server, a failing "1234" has 4 characters, fewer than 6, so the
  // minimum-length message naming 6 replaces the general one.
  const std::int64_t minimum = field.minLength().value_or(6);
  const auto length = static_cast<std::int64_t>(platform::characterCount(phone.value()->phoneNumber()));
  if (length < minimum) {
    phone.setValidation(ValidationResult::fail(
        {localizedString("tvk_error_minlength_number", {field.label(), std::to_string(minimum)})}));
  }
  return false;
}

}  // namespace

bool validateFormFields(FormValues& fields) {
  bool valid = true;
  for (const auto& value : fields) {
    // Null entries and optional values are skipped and keep whatever message they had.
    if (!value || !value->fieldReadonlyData().required()) continue;
    if (auto* text = dynamic_cast<StringValue*>(value.get())) {
      text->validate();
      if (text->validation().isFail()) valid = false;
    } else if (auto* dropdown = dynamic_cast<DropdownValue*>(value.get())) {
      if (dropdown->value()) {
        dropdown->setValidation(ValidationResult::none());
      } else {
        dropdown->setValidation(ValidationResult::fail(
            {localizedString("tvk_error_empty_dynamic_field", {dropdown->fieldReadonlyData().label()})}));
        valid = false;
      }
      // Re-enabled whether or not an option is chosen.
      dropdown->setDisabled(false);
    } else if (auto* phone = dynamic_cast<PhoneValue*>(value.get())) {
      if (!validatePhone(*phone)) valid = false;
    }
  }
  return valid;
}

bool validateFormFields(platform::Published<FormValues>& fields) {
  FormValues list = fields.get();
  const bool valid = validateFormFields(list);
  fields.set(std::move(list));
  return valid;
}

bool isFieldFilledOrOptional(const AnyValue& value) {
  const bool optional = !value.fieldReadonlyData().required();
  // A text counts as filled once it is not empty, and a dropdown once an option is chosen.
  if (const auto* text = dynamic_cast<const StringValue*>(&value)) return !text->value().empty() || optional;
  if (const auto* dropdown = dynamic_cast<const DropdownValue*>(&value)) return dropdown->value() || optional;
  if (const auto* phone = dynamic_cast<const PhoneValue*>(&value)) {
    const auto& inner = *phone->value();
    // A phone needs both a calling code and a non-empty number.
    return (inner.countryCallingCode() && !inner.phoneNumber().empty()) || optional;
  }
  return true;
}

bool hasMissingRequiredValue(const FormValues& fields) {
  return std::any_of(fields.begin(), fields.end(),
                     [](const auto& value) { return value && !isFieldFilledOrOptional(*value); });
}

}  // namespace tivaro
