/*
 * Forwards the module's telemetry. logEvent posts a record through the insights use case and then
 * tracks it, while both track overloads go only to the tracker.
 */
#include "services/analytics.hpp"

#include <utility>

namespace tivaro {

Analytics::Analytics(std::shared_ptr<PostAppInsightEventUseCase> insights, std::shared_ptr<TrackerManager> tracker)
    : insights_(std::move(insights)), tracker_(std::move(tracker)) {}

void Analytics::logEvent(EventOperation operation, const EventOutcome& outcome,
                         const std::optional<std::string>& requestId) {
  // The record is handed to the events endpoint first; a failure of that post is ignored.
  insights_->execute(operation, outcome, requestId).sink([](const Nothing&) {}, {}).store(cancellables_);
  // The "success" property is the text "true" or "false", never a boolean.
  tracker_->track(wireName(operation), {{"success", outcome.isSuccess() ? "true" : "false"},
                                        {"details", outcome.details()}});
}

void Analytics::track(const UserActionProtocol& action, const AnalyticsProperties& properties) {
  tracker_->track(action.eventName(), properties);
}

void Analytics::track(std::string_view eventName, const AnalyticsProperties& properties) {
  tracker_->track(eventName, properties);
}

}  // namespace tivaro
