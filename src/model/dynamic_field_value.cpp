/*
 * Converts field values between bare JSON values and the three-case variant, and renders any case
 * as display text.
 */
#include "model/dynamic_field_value.hpp"

namespace tivaro {

platform::JsonResult<DynamicFieldValue> DynamicFieldValue::decode(const platform::JsonReader& reader) {
  if (auto text = reader.decode<std::string>()) return DynamicFieldValue::string(std::move(*text));
  if (auto number = reader.decode<std::int64_t>()) return DynamicFieldValue::integer(*number);
  if (auto phone = reader.decode<PhoneNumber>()) return DynamicFieldValue::phoneNumber(std::move(*phone));
  return DynamicFieldValue::string({});
}

void DynamicFieldValue::encode(platform::JsonWriter& writer) const {
  // The active alternative is written as the bare value with no tag, so decoding can only tell the
  // case by the JSON type.
  std::visit([&](const auto& payload) { writer.set(payload); }, value);
}

std::string DynamicFieldValue::textOf(const Payload& payload) {
  if (const auto* text = std::get_if<std::string>(&payload)) return *text;
  if (const auto* number = std::get_if<std::int64_t>(&payload)) return std::to_string(*number);
  const auto& phone = std::get<PhoneNumber>(payload);
  // For example, code 52 and number "5512345678" give "+52 5512345678".
  return "+" + std::to_string(phone.countryPhoneCode) + " " + phone.number;
}

}  // namespace tivaro
