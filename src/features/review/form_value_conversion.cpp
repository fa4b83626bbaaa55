/*
 * Maps each filled form value, by its runtime type, to the platform's field record and from there
 * to the host's request field. A value of another type, or one left empty, produces nothing and is
 * dropped from the list, so the output keeps the input order with no empty slots.
 */
#include "features/review/form_value_conversion.hpp"

#include <charconv>
#include <string>

#include "forms/values/country_calling_code_value.hpp"
#include "forms/values/field_value.hpp"
#include "forms/values/string_value.hpp"
#include "model/field.hpp"
#include "model/options_set.hpp"
#include "model/phone_number.hpp"

namespace tivaro {

namespace {

std::string typeOf(const FieldReadonlyData& field, const char* fallback) {
  return field.textType().value_or(fallback);
}

}  // namespace

std::int64_t callingCodeNumber(std::string_view callingCode) {
  std::string_view digits = callingCode;
  bool negative = false;
  // One leading sign is accepted: "-52" gives -52 and "+52" gives 52.
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
    negative = digits.front() == '-';
    digits.remove_prefix(1);
  }
  // A bare sign or a second sign is rejected here because from_chars itself accepts a leading
  // minus; for example, "+-5" gives 0 rather than -5.
  if (digits.empty() || digits.front() == '+' || digits.front() == '-') return 0;
  std::int64_t number = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  // A parse error, including overflow, or any trailing character returns 0; for example, "52a"
  // stops parsing before the "a" and then fails the end check.
  if (error != std::errc() || end != digits.data() + digits.size()) return 0;
  return negative ? -number : number;
}

std::optional<AdditionalField> additionalFieldFromFormValue(const AnyValue& value) {
  const FieldReadonlyData& field = value.fieldReadonlyData();
  if (const auto* text = dynamic_cast<const StringValue*>(&value)) {
    if (text->value().empty()) return std::nullopt;
    return AdditionalField{typeOf(field, "TEXT"), field.id(), std::nullopt, DynamicFieldValue::string(text->value()),
                           std::nullopt};
  }
  if (const auto* phone = dynamic_cast<const FieldValue<CountryCallingCodeValue>*>(&value)) {
    const auto& entry = phone->value();
    if (!entry || entry->phoneNumber().empty()) return std::nullopt;
    const auto& code = entry->countryCallingCode();
    // A missing calling code gives an empty ISO code and 0, and the digits are still sent.
    PhoneNumber number{code ? code->iso3Code : std::string(), code ? callingCodeNumber(code->callingCode) : 0,
                       entry->phoneNumber()};
    return AdditionalField{typeOf(field, "PHONE_NUMBER"), field.id(), std::nullopt,
                           DynamicFieldValue::phoneNumber(std::move(number)), std::nullopt};
  }
  if (const auto* picker = dynamic_cast<const PickerFieldValue<OptionsSet>*>(&value)) {
    const auto& option = picker->value();
    if (!option) return std::nullopt;
    return AdditionalField{typeOf(field, "DROPDOWN"), field.id(), field.label(), DynamicFieldValue::string(option->id),
                           option->name};
  }
  return std::nullopt;
}

std::vector<AdditionalField> additionalFieldsFromFormValues(const std::vector<std::shared_ptr<AnyValue>>& values) {
  std::vector<AdditionalField> fields;
  for (const auto& value : values) {
    // Null entries are skipped instead of being dereferenced.
    if (!value) continue;
    if (auto field = additionalFieldFromFormValue(*value)) fields.push_back(std::move(*field));
  }
  return fields;
}

std::vector<Tivaro::RequestField> requestFieldsFromFormValues(const std::vector<std::shared_ptr<AnyValue>>& values) {
  std::vector<Tivaro::RequestField> fields;
  for (const auto& field : additionalFieldsFromFormValues(values)) {
    // Each host field is built from an already converted record, so the same empty values are left
    // out here too.
    fields.emplace_back(field.id, field.name.value_or(""), field.type, field.valueText(), field.label());
  }
  return fields;
}

}  // namespace tivaro
