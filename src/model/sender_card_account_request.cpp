/*
 * Writes the save-card request body and reads it back, with the same six keys on both sides.
 */
#include "model/sender_card_account_request.hpp"

namespace tivaro {

// Every member is a plain text or a list, so each key is written even when it is empty.
void SenderCardAccountRequest::encode(platform::JsonWriter& writer) const {
  writer.put("countryIso3Code", countryIso3Code);
  writer.put("currencyIso3Code", currencyIso3Code);
  writer.put("accountType", accountType);
  writer.put("accountHolderId", accountHolderId);
  writer.put("name", name);
  writer.put("fields", fields);
}

// Unlike the response models, all six keys are required here, the fields list included.
platform::JsonResult<SenderCardAccountRequest> SenderCardAccountRequest::decode(const platform::JsonReader& reader) {
  SenderCardAccountRequest body;
  body.countryIso3Code = reader.required<std::string>("countryIso3Code");
  body.currencyIso3Code = reader.required<std::string>("currencyIso3Code");
  body.accountType = reader.required<std::string>("accountType");
  body.accountHolderId = reader.required<std::string>("accountHolderId");
  body.name = reader.required<std::string>("name");
  body.fields = reader.required<std::vector<AdditionalField>>("fields");
  return reader.finish(std::move(body));
}

}  // namespace tivaro
