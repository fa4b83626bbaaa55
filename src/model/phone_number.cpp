/*
 * Reads and writes the three keys of a phone number, with the same key names in both directions.
 */
#include "model/phone_number.hpp"

namespace tivaro {

platform::JsonResult<PhoneNumber> PhoneNumber::decode(const platform::JsonReader& reader) {
  PhoneNumber phone;
  phone.countryIso3Code = reader.required<std::string>("countryIso3Code");
  // The calling code is a JSON number, unlike the two text keys. The member's default of 0 never
  // survives a successful decode.
  phone.countryPhoneCode = reader.required<std::int64_t>("countryPhoneCode");
  phone.number = reader.required<std::string>("number");
  return reader.finish(std::move(phone));
}

void PhoneNumber::encode(platform::JsonWriter& writer) const {
  writer.put("countryIso3Code", countryIso3Code);
  writer.put("countryPhoneCode", countryPhoneCode);
  writer.put("number", number);
}

}  // namespace tivaro
