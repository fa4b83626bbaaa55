#pragma once
// Whether the sender has accepted the platform's policies, and the answer to accepting them.
// Both are only read from responses.
#include <optional>
#include <string>
#include <vector>

#include "platform/data/json.hpp"

namespace tivaro {

struct SenderTermsStatus {
  static constexpr bool isLoggableModel = true;

  std::optional<std::string> requestId;
  // Never defaulted: a status without it is a failed request, not "not accepted".
  bool hasAcceptedAllPolicies = false;

  static platform::JsonResult<SenderTermsStatus> decode(const platform::JsonReader& reader);
};

struct AcceptedSenderTerms {
  static constexpr bool isLoggableModel = true;

  std::optional<std::string> requestId;
  std::vector<std::string> acceptedPolicies;

  static platform::JsonResult<AcceptedSenderTerms> decode(const platform::JsonReader& reader);
};

}  // namespace tivaro
