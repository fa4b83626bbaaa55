/*
 * Writes and reads a delivery-account request body. The members country, currency and method map
 * onto the "dst…" and "transferMethod" keys, and both directions use the same four keys.
 */
#include "model/recipient_account_request.hpp"

namespace tivaro {

void RecipientAccountRequest::encode(platform::JsonWriter& writer) const {
  writer.put("dstCountryIso3Code", country);
  writer.put("dstCurrencyIso3Code", currency);
  writer.put("transferMethod", method);
  writer.put("fields", fields);
}

platform::JsonResult<RecipientAccountRequest> RecipientAccountRequest::decode(const platform::JsonReader& reader) {
  RecipientAccountRequest body;
  // decode mirrors encode, so a body missing any one of the four keys fails.
  body.country = reader.required<std::string>("dstCountryIso3Code");
  body.currency = reader.required<std::string>("dstCurrencyIso3Code");
  body.method = reader.required<std::string>("transferMethod");
  body.fields = reader.required<std::vector<AdditionalField>>("fields");
  return reader.finish(std::move(body));
}

}  // namespace tivaro
