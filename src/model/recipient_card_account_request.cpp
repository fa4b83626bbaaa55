/*
 * Writes and reads the card-account request body. Its members are named like its JSON keys, and
 * the four keys match those of RecipientAccountRequest.
 */
#include "model/recipient_card_account_request.hpp"

namespace tivaro {

void RecipientCardAccountRequest::encode(platform::JsonWriter& writer) const {
  writer.put("dstCountryIso3Code", dstCountryIso3Code);
  writer.put("dstCurrencyIso3Code", dstCurrencyIso3Code);
  writer.put("transferMethod", transferMethod);
  writer.put("fields", fields);
}

platform::JsonResult<RecipientCardAccountRequest> RecipientCardAccountRequest::decode(const platform::JsonReader& reader) {
  RecipientCardAccountRequest body;
  // All four keys are required, mirroring encode, which always writes them. The fields list must
  // be present even when it is empty.
  body.dstCountryIso3Code = reader.required<std::string>("dstCountryIso3Code");
  body.dstCurrencyIso3Code = reader.required<std::string>("dstCurrencyIso3Code");
  body.transferMethod = reader.required<std::string>("transferMethod");
  body.fields = reader.required<std::vector<AdditionalField>>("fields");
  return reader.finish(std::move(body));
}

}  // namespace tivaro
