#pragma once
// The answer of requests whose body carries nothing of interest (the deletions). Any JSON object
// decodes; anything else (an empty body included) does not.
#include <optional>
#include <string>

#include "platform/data/json.hpp"

namespace tivaro {

struct Nothing {
  static constexpr bool isLoggableModel = true;

  std::optional<std::string> requestId;

  static platform::JsonResult<Nothing> decode(const platform::JsonReader& reader);
};

}  // namespace tivaro
