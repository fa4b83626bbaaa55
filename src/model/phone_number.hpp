#pragma once
// A phone number as a filled form field carries it.
#include <cstdint>
#include <string>

#include "platform/data/json.hpp"

namespace tivaro {

struct PhoneNumber {
  std::string countryIso3Code;      // ISO 3166 three-letter code
  std::int64_t countryPhoneCode = 0;  // the international calling code without "+"
  std::string number;               // the national number

  // All three keys are required.
  static platform::JsonResult<PhoneNumber> decode(const platform::JsonReader& reader);
  void encode(platform::JsonWriter& writer) const;
};

}  // namespace tivaro
