#pragma once
// Body of the create-account and update-account requests of a recipient's delivery account.
#include <string>
#include <vector>

#include "model/additional_field.hpp"
#include "platform/data/json.hpp"

namespace tivaro {

struct RecipientAccountRequest {
  std::string country;   // "dstCountryIso3Code"
  std::string currency;  // "dstCurrencyIso3Code"
  std::string method;    // "transferMethod"
  std::vector<AdditionalField> fields;

  // Every key is always written, empty texts and lists included.
  void encode(platform::JsonWriter& writer) const;
  // Every key is required (the fake platform reads the bodies it receives).
  static platform::JsonResult<RecipientAccountRequest> decode(const platform::JsonReader& reader);
};

}  // namespace tivaro
