#pragma once
// Body of the create-account request that attaches a card to a recipient; the same JSON as a
// RecipientAccountRequest.
#include <string>
#include <vector>

#include "model/additional_field.hpp"
#include "platform/data/json.hpp"

namespace tivaro {

struct RecipientCardAccountRequest {
  std::string dstCountryIso3Code;
  std::string dstCurrencyIso3Code;
  std::string transferMethod;
  std::vector<AdditionalField> fields;

  // Every key is always written, empty texts and lists included.
  void encode(platform::JsonWriter& writer) const;
  // Every key is required (the fake platform reads the bodies it receives).
  static platform::JsonResult<RecipientCardAccountRequest> decode(const platform::JsonReader& reader);
};

}  // namespace tivaro
