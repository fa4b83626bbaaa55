/*
 * Serializes one user-behaviour event as a JSON record with fixed severity, message and platform
 * texts, and builds such records from an operation, its outcome and the request id.
 */
#include "services/event_record.hpp"

#include <utility>

#include <nlohmann/json.hpp>

#include "core/sdk_version.hpp"
#include "platform/data/json.hpp"
#include "services/api_base_url.hpp"

namespace tivaro {
namespace {
constexpr std::string_view kSeverityLevel = "Information";
constexpr std::string_view kMessage = "IOS_USER_BEHAVIOR";
constexpr std::string_view kPlatform = "iOS";
}  // namespace

std::string EventRecord::jsonText() const {
  const nlohmann::json record = {
      {"severityLevel", kSeverityLevel},
      {"message", kMessage},
      {"dateTime", dateTime},
      {"properties",
       {{"platform", kPlatform},
        {"version", version},
        {"message", kMessage},
        {"operation", operation},
        {"details", details},
        {"requestId", requestId}}},
  };
  // The message constant appears both at the top level and inside properties.
  return platform::jsonText(record);
}

EventRecord makeEventRecord(EventOperation operation, const EventOutcome& outcome,
                            const std::optional<std::string>& requestId, platform::Instant now) {
  // A missing request id is written as "unavailable" rather than left out.
  return EventRecord{eventDateTimeText(now), sdkVersion(), std::string(wireName(operation)), outcome.details(),
                     requestId.value_or("unavailable")};
}

std::string eventDateTimeText(platform::Instant instant) { return platform::formatTimestamp(instant); }

// The events path is appended to the base URL as it is, with no checking.
std::string eventsURL() { return apiBaseURL() + "/events"; }

}  // namespace tivaro
