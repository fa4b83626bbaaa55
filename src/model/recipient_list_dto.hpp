#pragma once
// The sender's recipients with their accounts, as the recipient-list endpoint answers.
#include <optional>
#include <string>
#include <vector>

#include "model/recipient_data.hpp"
#include "platform/data/json.hpp"

namespace tivaro {

struct RecipientListDTO {
  static constexpr bool isLoggableModel = true;

  std::optional<std::string> requestId;
  std::vector<RecipientData> recipients;  // required, may be empty

  static platform::JsonResult<RecipientListDTO> decode(const platform::JsonReader& reader);
  void encode(platform::JsonWriter& writer) const;
};

}  // namespace tivaro
