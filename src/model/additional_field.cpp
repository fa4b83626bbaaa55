/*
 * Reads and writes one filled form field as JSON and turns it into what screens show. The label
 * comes from known ids, then the platform's name, then the id itself, and the value may be masked
 * or named by country. Helpers find a field by id and take the account number's last four
 * characters.
 */
#include "model/additional_field.hpp"

#include <algorithm>
#include <array>

#include "core/localization.hpp"
#include "model/field.hpp"
#include "model/country.hpp"
#include "platform/text/text.hpp"

namespace tivaro {

// Type, id and value are required keys; name and displayValue may be missing.
platform::JsonResult<AdditionalField> AdditionalField::decode(const platform::JsonReader& reader) {
  AdditionalField field;
  field.type = reader.required<std::string>("type");
  field.id = reader.required<std::string>("id");
  field.name = reader.optional<std::string>("name");
  field.value = reader.required<DynamicFieldValue>("value");
  field.displayValue = reader.optional<std::string>("displayValue");
  return reader.finish(std::move(field));
}

void AdditionalField::encode(platform::JsonWriter& writer) const {
  writer.put("type", type);
  writer.put("id", id);
  writer.put("name", name);
  writer.put("value", value);
  writer.put("displayValue", displayValue);
}

std::string AdditionalField::label() const {
  // Name-field ids are checked first, ahead of the fixed ids below and the platform's name.
  if (auto label = nameFieldLabel(id)) return *label;
  if (id == "CARD_BRAND") return localizedString("tvk_card_information_card_brand");
  if (id == "ID_TYPE") return localizedString("tvk_id_type");
  if (id == "CPF") return "CPF";
  if (id == "NAME") return localizedString("tvk_customer_name");
  if (id == "PAYMENT_ACCOUNT_NUMBER") return localizedString("tvk_card_number");
  if (name) return *name;
  // Last fallback: an id "BANK_CODE" with no name gives "BANK CODE".
  std::string text = id;
  std::replace(text.begin(), text.end(), '_', ' ');
  return text;
}

DynamicFieldValue::Payload AdditionalField::presentedValue(const DynamicFieldValue& value, const AdditionalField* field) {
  const std::string* text = value.text();
  // Non-text payloads, or a value passed without its field, are returned unchanged.
  if (text == nullptr || field == nullptr) return value.value;
  static constexpr std::array<std::string_view, 5> masked{"PAYMENT_ACCOUNT_NUMBER", "BANK_ACCOUNT_NUMBER", "IBAN", "CCI",
                                                          "IFSC"};
  if (std::find(masked.begin(), masked.end(), field->id) != masked.end()) {
    // For "123456789" this gives "* 6789"; a text of four characters or fewer is kept whole after
    // the "* ".
    return "* " + platform::characterSuffix(*text, 4);
  }
  if (field->id == "ADDRESS_COUNTRY") {
    const auto countries = localizedCountries();
    // A code missing from the list falls through and is shown as it is.
    if (auto country = countryMatching(*text, *countries)) return std::move(country->name);
  }
  return *text;
}

const AdditionalField* findField(const std::vector<AdditionalField>& fields, std::string_view id) {
  const auto it = std::find_if(fields.begin(), fields.end(), [&](const AdditionalField& f) { return f.id == id; });
  return it == fields.end() ? nullptr : &*it;
}

std::string accountNumberLastFour(const std::vector<AdditionalField>& fields) {
  const AdditionalField* field = findField(fields, "PAYMENT_ACCOUNT_NUMBER");
  const std::string* text = field != nullptr ? field->value.text() : nullptr;
  return text != nullptr ? platform::characterSuffix(*text, 4) : std::string();
}

}  // namespace tivaro
