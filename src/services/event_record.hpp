#pragma once
// The record the module posts to the platform's events endpoint for an operation of note.
#include <optional>
#include <string>

#include "core/logger.hpp"
#include "platform/text/date_format.hpp"

namespace tivaro {

struct EventRecord {
  std::string dateTime;   // when the record was built, see eventDateTimeText()
  std::string version;    // the module version
  std::string operation;  // the operation's wire name
  std::string details;    // from the outcome
  std::string requestId;  // the platform's request id, or the road's placeholder

  // Compact JSON: "severityLevel", "message", "dateTime" and a "properties" object with
  // "platform", "version", "message", "operation", "details" and "requestId", all texts. Never
  // fails: bytes that are not valid UTF-8 are written as replacement characters.
  std::string jsonText() const;
};

// The direct road's record. A missing request id is sent as "unavailable".
EventRecord makeEventRecord(EventOperation operation, const EventOutcome& outcome,
                            const std::optional<std::string>& requestId, platform::Instant now);

// "yyyy-MM-dd'T'HH:mm:ss.SSS" in the device's time zone, without a zone designator. Written with
// Gregorian years and ASCII digits whatever the device's locale, so the platform can read it.
std::string eventDateTimeText(platform::Instant instant);

// The events endpoint for the configuration in force: apiBaseURL() + "/events".
std::string eventsURL();

}  // namespace tivaro
