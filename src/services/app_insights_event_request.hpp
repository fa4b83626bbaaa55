#pragma once
// The typed event record of the repository road: the same shape as the direct logger's record,
// built by PostAppInsightEventUseCase and encoded by AppInsightsRepository. Only ever encoded.
#include <string>

#include "platform/data/json.hpp"
#include "platform/text/date_format.hpp"

namespace tivaro {

struct AppInsightsEventRequest {
  struct Properties {
    std::string platform;
    std::string version;
    std::string message;
    std::string operation;
    std::string details;
    std::string requestId;

    void encode(platform::JsonWriter& writer) const;
    friend bool operator==(const Properties&, const Properties&) = default;
  };

  std::string severity;  // "severityLevel"
  std::string message;
  platform::Instant date;  // "dateTime", written with the events' date pattern, no zone
  Properties properties;

  void encode(platform::JsonWriter& writer) const;
  friend bool operator==(const AppInsightsEventRequest&, const AppInsightsEventRequest&) = default;
};

}  // namespace tivaro
