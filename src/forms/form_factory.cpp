/*
 * Turns server field descriptions into typed form values, picking the value's kind from the exact
 * fieldType text, and makes the texts shown for saved values. Each value is built around the Field
 * record made by fieldOf, with missing optional strings taken as empty. Phone numbers are shown as
 * "(+code) number" both in fieldDisplayText and in phoneNumberText.
 */
#include "forms/form_factory.hpp"

#include <algorithm>
#include <utility>
#include <variant>

#include "forms/values/country_calling_code_value.hpp"
#include "forms/values/field_value.hpp"
#include "forms/values/string_value.hpp"

namespace tivaro::Misc {
namespace {

// A missing name, placeholder or visibility becomes an empty string, and the two other text
// arguments are always empty.
Field fieldOf(std::int64_t order, const RecipientFields& field, const std::optional<std::string>& group) {
  return Field(field.fieldId, field.name.value_or(""), field.isRequired, field.placeholderText.value_or(""),
               std::string(), group, field.fieldType, field.minLength, field.maxLength, field.options, std::string(),
               order, field.visibility.value_or(""));
}

// A code of 52 and the number "5512345678" give "(+52) 5512345678".
std::string phoneText(const PhoneNumber& phone) {
  return "(+" + std::to_string(phone.countryPhoneCode) + ") " + phone.number;
}

}  // namespace

void appendFormValue(std::int64_t order, const RecipientFields& field, const std::optional<std::string>& group,
                     std::vector<std::shared_ptr<AnyValue>>& form, const std::optional<Country>& country) {
  if (!field.fieldType) return;
  const std::string& type = *field.fieldType;
  if (type == "TEXT") {
    // Starts enabled, empty and unvalidated; missing bounds become 0 and 99, and a missing pattern
    // becomes "".
    form.push_back(std::make_shared<StringValue>(fieldOf(order, field, group), false, std::string(),
                                                 ValidationResult::none(), StringValue::StringValueType::dynamic,
                                                 field.minLength.value_or(0), field.maxLength.value_or(99),
                                                 field.regex.value_or("")));
  } else if (type == "PHONE_NUMBER") {
    // The maximum comes before the minimum, as the constructor takes them; the phone starts with
    // no calling code and an empty number.
    auto phone = std::make_shared<CountryCallingCodeValue>(std::nullopt, field.maxLength.value_or(99),
                                                           field.minLength.value_or(0), std::string());
    form.push_back(
        std::make_shared<FieldValue<CountryCallingCodeValue>>(fieldOf(order, field, group), false, std::move(phone)));
  } else if (type == "DROPDOWN") {
    std::optional<OptionsSet> preselected;
    if (field.options && country) {
      const auto& options = *field.options;
      // The first option whose id equals the country's code is chosen; without options, a country
      // or a match, nothing is chosen.
      auto match = std::find_if(options.begin(), options.end(),
                                [&](const OptionsSet& option) { return option.id == country->iso3Code; });
      if (match != options.end()) preselected = *match;
    }
    form.push_back(
        std::make_shared<PickerFieldValue<OptionsSet>>(fieldOf(order, field, group), false, std::move(preselected)));
  }
}

std::string fieldDisplayText(const AdditionalField& field) {
  // A phone number is checked first. Then a value with no text, or whose presented value is not a
  // string, gives the empty text.
  if (const auto* phone = std::get_if<PhoneNumber>(&field.value.value)) return phoneText(*phone);
  if (!field.value.text()) return std::string();
  auto presented = field.presentedValue();
  if (auto* text = std::get_if<std::string>(&presented)) return std::move(*text);
  return std::string();
}

std::string phoneNumberText(const AdditionalField* field) {
  if (field == nullptr) return std::string();
  if (const auto* phone = std::get_if<PhoneNumber>(&field->value.value)) return phoneText(*phone);
  return std::string();
}

}  // namespace tivaro::Misc

namespace tivaro {

std::string localizedLabel(const FieldReadonlyData& field) {
  // A localised label for the field's id takes precedence over the server's label.
  if (auto label = nameFieldLabel(field.id())) return *label;
  return field.label();
}

}  // namespace tivaro
