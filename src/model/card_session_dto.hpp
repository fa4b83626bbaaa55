#pragma once
// The two records of a card-onboarding session: the session the platform opens for the hosted
// card-entry page, and the session's status that the sender-card screen polls.
#include <optional>
#include <string>

#include "platform/data/json.hpp"

namespace tivaro {

struct CardSessionDTO {
  static constexpr bool isLoggableModel = true;

  std::optional<std::string> requestId;
  // The session id. Optional on the wire; whoever opens the card page must refuse a session
  // without one.
  std::optional<std::string> id;
  bool cvv2Required = false;

  static platform::JsonResult<CardSessionDTO> decode(const platform::JsonReader& reader);
  void encode(platform::JsonWriter& writer) const;
};

struct CardStatus {
  static constexpr bool isLoggableModel = true;

  std::optional<std::string> requestId;
  std::string id;  // the session id
  std::optional<std::string> status;  // "EXPIRED" ends the session
  std::optional<std::string> cardId;  // set once the card is saved

  static platform::JsonResult<CardStatus> decode(const platform::JsonReader& reader);
  void encode(platform::JsonWriter& writer) const;
};

}  // namespace tivaro
