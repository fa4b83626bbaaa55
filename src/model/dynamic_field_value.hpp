#pragma once
// The value of a filled form field: a text, an integer or a phone number. On the wire it is a
// bare JSON value whose own type tells the case.
#include <cstdint>
#include <string>
#include <variant>

#include "model/phone_number.hpp"
#include "platform/data/json.hpp"

namespace tivaro {

struct DynamicFieldValue {
  using Payload = std::variant<std::string, std::int64_t, PhoneNumber>;

  Payload value;

  static DynamicFieldValue string(std::string text) { return {Payload(std::in_place_index<0>, std::move(text))}; }
  static DynamicFieldValue integer(std::int64_t number) { return {Payload(std::in_place_index<1>, number)}; }
  static DynamicFieldValue phoneNumber(PhoneNumber phone) { return {Payload(std::in_place_index<2>, std::move(phone))}; }

  // A JSON string, else an integer that fits 64 signed bits, else a complete phone-number object;
  // anything else (a fraction, a larger integer, a boolean, null, an array, another object) is the
  // empty text, without an error.
  static platform::JsonResult<DynamicFieldValue> decode(const platform::JsonReader& reader);
  // The bare value: a JSON string, number or phone-number object.
  void encode(platform::JsonWriter& writer) const;

  // The payload unchanged.
  const Payload& anyValue() const { return value; }
  // The text of the text case, or nothing.
  const std::string* text() const { return std::get_if<std::string>(&value); }

  // A text as it is, an integer in decimal digits, a phone number as "+" code, blank, number.
  std::string valueText() const { return textOf(value); }
  static std::string textOf(const Payload& payload);
};

}  // namespace tivaro
