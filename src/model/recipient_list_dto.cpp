/*
 * Decodes and encodes the recipient list answer: requestId is optional, the recipients array is
 * required, and each entry decodes as RecipientData.
 */
#include "model/recipient_list_dto.hpp"

namespace tivaro {

platform::JsonResult<RecipientListDTO> RecipientListDTO::decode(const platform::JsonReader& reader) {
  RecipientListDTO list;
  list.requestId = reader.optional<std::string>("requestId");
  list.recipients = reader.required<std::vector<RecipientData>>("recipients");
  return reader.finish(std::move(list));
}

void RecipientListDTO::encode(platform::JsonWriter& writer) const {
  writer.put("requestId", requestId);
  writer.put("recipients", recipients);
}

}  // namespace tivaro
