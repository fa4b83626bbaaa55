#pragma once
// Body of the create-recipient and update-recipient requests.
#include <string>
#include <vector>

#include "model/additional_field.hpp"
#include "platform/data/json.hpp"

namespace tivaro {

struct RecipientRequest {
  std::string country;   // "dstCountryIso3Code"
  std::string currency;  // "dstCurrencyIso3Code"
  std::string method;    // "transferMethod"
  std::string type;      // "userType"; the recipient screens send "PERSON"
  std::vector<AdditionalField> fields;

  // Every key is always written, empty texts and lists included.
  void encode(platform::JsonWriter& writer) const;
  // Every key is required (the fake platform reads the bodies it receives).
  static platform::JsonResult<RecipientRequest> decode(const platform::JsonReader& reader);
};

}  // namespace tivaro
