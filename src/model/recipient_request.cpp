/*
 * Writes the create and update recipient body and reads it back under the same five keys.
 */
#include "model/recipient_request.hpp"

namespace tivaro {

// The short member names map to the longer JSON keys, written in the order decode reads them.
void RecipientRequest::encode(platform::JsonWriter& writer) const {
  writer.put("dstCountryIso3Code", country);
  writer.put("dstCurrencyIso3Code", currency);
  writer.put("transferMethod", method);
  writer.put("userType", type);
  writer.put("fields", fields);
}

// All five keys are required, unlike the optional keys of the response models.
platform::JsonResult<RecipientRequest> RecipientRequest::decode(const platform::JsonReader& reader) {
  RecipientRequest body;
  body.country = reader.required<std::string>("dstCountryIso3Code");
  body.currency = reader.required<std::string>("dstCurrencyIso3Code");
  body.method = reader.required<std::string>("transferMethod");
  body.type = reader.required<std::string>("userType");
  body.fields = reader.required<std::vector<AdditionalField>>("fields");
  return reader.finish(std::move(body));
}

}  // namespace tivaro
