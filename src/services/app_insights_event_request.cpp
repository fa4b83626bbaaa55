/*
 * Writes an event record as JSON: severityLevel, message, dateTime and a nested properties object
 * holding six texts.
 */
#include "services/app_insights_event_request.hpp"

#include "services/event_record.hpp"

namespace tivaro {

void AppInsightsEventRequest::Properties::encode(platform::JsonWriter& writer) const {
  writer.put("platform", platform);
  writer.put("version", version);
  writer.put("message", message);
  writer.put("operation", operation);
  writer.put("details", details);
  writer.put("requestId", requestId);
}

void AppInsightsEventRequest::encode(platform::JsonWriter& writer) const {
  writer.put("severityLevel", severity);
  writer.put("message", message);
  // The instant goes out as text through eventDateTimeText, not as a number.
  writer.put("dateTime", eventDateTimeText(date));
  writer.put("properties", properties);
}

}  // namespace tivaro
