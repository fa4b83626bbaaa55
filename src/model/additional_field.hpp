#pragma once
// One filled form field as sent to and received from the platform: the field's kind and id with
// its value. Recipients, recipient accounts, sender accounts and request bodies carry lists of them.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/dynamic_field_value.hpp"
#include "platform/data/json.hpp"

namespace tivaro {

struct AdditionalField {
  std::string type;  // the field kind, as the field schema names it
  std::string id;    // identity; "FIRST_NAME"...
  std::optional<std::string> name;  // the platform's label
  DynamicFieldValue value;          // the key is required; any JSON value is accepted
  std::optional<std::string> displayValue;

  static platform::JsonResult<AdditionalField> decode(const platform::JsonReader& reader);
  void encode(platform::JsonWriter& writer) const;

  std::string valueText() const { return value.valueText(); }

  // A localised label for the ids the module knows, else the platform's name as it is, else the
  // id with every "_" shown as a blank.
  std::string label() const;

  // What to show for this field's value.
  DynamicFieldValue::Payload presentedValue() const { return presentedValue(value, this); }
  // The same for any value, with or without its field: account identifiers ("PAYMENT_ACCOUNT_NUMBER",
  // "BANK_ACCOUNT_NUMBER", "IBAN", "CCI", "IFSC") are masked to "* " and their last four
  // characters, an "ADDRESS_COUNTRY" code becomes the country's name in the selected language;
  // integers, phone numbers and everything else are shown unchanged.
  static DynamicFieldValue::Payload presentedValue(const DynamicFieldValue& value, const AdditionalField* field);
};

// The first field with that id (exact), or null.
const AdditionalField* findField(const std::vector<AdditionalField>& fields, std::string_view id);

// The last four characters of the first "PAYMENT_ACCOUNT_NUMBER" text (the whole text when it is
// shorter); the empty text when there is none or it is not text.
std::string accountNumberLastFour(const std::vector<AdditionalField>& fields);

}  // namespace tivaro
