#pragma once
// The body of the cancel request: exactly these two keys, always written.
#include <string>

#include "platform/data/json.hpp"

namespace tivaro {

struct CancelTransferRequest {
  std::string cancellationReason;
  std::string senderId;

  void encode(platform::JsonWriter& writer) const;
};

}  // namespace tivaro
