#pragma once
// The platform's answer to the identity-verification link request: where the identity vendor's
// hosted flow starts, and where it goes once the sender has finished. Only ever decoded.
#include <optional>
#include <string>

#include "platform/data/json.hpp"

namespace tivaro {

struct KycInfoFlowData {
  static constexpr bool isLoggableModel = true;

  std::optional<std::string> requestId;
  std::string url;          // required; an empty text is accepted
  std::string redirectUrl;  // required

  static platform::JsonResult<KycInfoFlowData> decode(const platform::JsonReader& reader);
};

}  // namespace tivaro
