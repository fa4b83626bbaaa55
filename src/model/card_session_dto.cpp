/*
 * Reads and writes the two card-session records as JSON, key for key with their fields.
 */
#include "model/card_session_dto.hpp"

namespace tivaro {

platform::JsonResult<CardSessionDTO> CardSessionDTO::decode(const platform::JsonReader& reader) {
  CardSessionDTO session;
  session.requestId = reader.optional<std::string>("requestId");
  session.id = reader.optional<std::string>("id");
  // Only the CVV flag is required in a session; a missing requestId or id decodes as an empty
  // optional.
  session.cvv2Required = reader.required<bool>("cvv2Required");
  return reader.finish(std::move(session));
}

void CardSessionDTO::encode(platform::JsonWriter& writer) const {
  writer.put("requestId", requestId);
  writer.put("id", id);
  writer.put("cvv2Required", cvv2Required);
}

platform::JsonResult<CardStatus> CardStatus::decode(const platform::JsonReader& reader) {
  CardStatus status;
  status.requestId = reader.optional<std::string>("requestId");
  // In the status record the session id is required, unlike in the session itself.
  status.id = reader.required<std::string>("id");
  status.status = reader.optional<std::string>("status");
  status.cardId = reader.optional<std::string>("cardId");
  return reader.finish(std::move(status));
}

void CardStatus::encode(platform::JsonWriter& writer) const {
  writer.put("requestId", requestId);
  writer.put("id", id);
  writer.put("status", status);
  writer.put("cardId", cardId);
}

}  // namespace tivaro
