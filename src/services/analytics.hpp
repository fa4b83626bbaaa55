#pragma once
// The facade every screen reports through (one per launch, main thread only). A request outcome
// goes to the platform's events endpoint through the events use case and then, under the
// operation's wire name, to the analytics client; a user action goes to the analytics client only.
// Telemetry never reaches the user: failures of the event post are ignored here.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/logger.hpp"
#include "platform/async/cancellable.hpp"
#include "services/analytics_client.hpp"
#include "services/post_app_insight_event_use_case.hpp"
#include "services/tracker_manager.hpp"
#include "services/user_action_events.hpp"

namespace tivaro {

class Analytics {
 public:
  // `tracker` is the process-wide TrackerManager::shared() in the module.
  Analytics(std::shared_ptr<PostAppInsightEventUseCase> insights, std::shared_ptr<TrackerManager> tracker);

  // Posts the event record, then tracks the operation's wire name with "success" ("true" only for
  // the success outcome) and "details" (the outcome's text, or "").
  void logEvent(EventOperation operation, const EventOutcome& outcome,
                const std::optional<std::string>& requestId = std::nullopt);

  // Tracks the action's event name with the given properties.
  void track(const UserActionProtocol& action, const AnalyticsProperties& properties = {});
  // Tracks an event the screens name as text ("StartTransfer - Continue Tapped").
  void track(std::string_view eventName, const AnalyticsProperties& properties = {});

  const std::shared_ptr<PostAppInsightEventUseCase>& insights() const { return insights_; }
  const std::shared_ptr<TrackerManager>& tracker() const { return tracker_; }

 private:
  std::shared_ptr<PostAppInsightEventUseCase> insights_;
  std::shared_ptr<TrackerManager> tracker_;
  platform::CancellableBag cancellables_;
};

constexpr std::string_view injectionName(const Analytics*) { return "Analytics"; }

}  // namespace tivaro
