#pragma once
// Body of the create-sender-account request that saves a funding card.
#include <string>
#include <vector>

#include "model/additional_field.hpp"
#include "platform/data/json.hpp"

namespace tivaro {

struct SenderCardAccountRequest {
  std::string countryIso3Code;   // the card screen sends "USA"
  std::string currencyIso3Code;  // "USD"
  std::string accountType;       // "CARD"
  std::string accountHolderId;   // the sender's id
  std::string name;
  std::vector<AdditionalField> fields;  // one "TEXT" field "CARD_ID" with the session's card id

  // Every key is always written, empty texts and lists included.
  void encode(platform::JsonWriter& writer) const;
  // Every key is required (the fake platform reads the bodies it receives).
  static platform::JsonResult<SenderCardAccountRequest> decode(const platform::JsonReader& reader);
};

}  // namespace tivaro
