/*
 * Reads and writes a field-schema answer; a missing "fieldSets" fails the decode, while requestId
 * may be absent and is replaced when the answer is decoded as a whole response.
 */
#include "model/get_recipient_fields.hpp"

namespace tivaro {

platform::JsonResult<GetRecipientFields> GetRecipientFields::decode(const platform::JsonReader& reader) {
  GetRecipientFields schema;
  schema.requestId = reader.optional<std::string>("requestId");
  schema.fieldSets = reader.required<std::vector<FieldSets>>("fieldSets");
  return reader.finish(std::move(schema));
}

void GetRecipientFields::encode(platform::JsonWriter& writer) const {
  writer.put("requestId", requestId);
  writer.put("fieldSets", fieldSets);
}

}  // namespace tivaro
