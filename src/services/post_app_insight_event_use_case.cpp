/*
 * execute() builds the event record at once from the clock, the module version, the operation's
 * wire name and the outcome, then wraps the repository call in an eager Future that holds the
 * repository only weakly. The outcome is kept for later subscribers.
 */
#include "services/post_app_insight_event_use_case.hpp"

#include <utility>

#include "core/sdk_version.hpp"
#include "platform/async/future.hpp"

namespace tivaro {

PostAppInsightEventUseCase::PostAppInsightEventUseCase(std::shared_ptr<AppInsightsRepository> repository, Clock now)
    : repository_(std::move(repository)), now_(now ? std::move(now) : Clock(platform::instantNow)) {}

APIPublisher<Nothing> PostAppInsightEventUseCase::execute(EventOperation operation, const EventOutcome& outcome,
                                                          const std::optional<std::string>& requestId) const {
  AppInsightsEventRequest record{
      "Information",
      "IOS_USER_BEHAVIOR",
      now_(),
      {"iOS", sdkVersion(), "IOS_USER_BEHAVIOR", std::string(wireName(operation)), outcome.details(),
       requestId.value_or("Unavailable")},
  };
  // Eager: the record is handed over now, and the outcome is replayed to any later subscriber.
  return platform::Future<Nothing, APIFailure>(
      [weak = std::weak_ptr<AppInsightsRepository>(repository_),
       record = std::move(record)](platform::Promise<Nothing, APIFailure> promise) {
        // The repository is held weakly: if it has been destroyed, the future fails with
        // eventNotSendable and nothing is posted.
        const auto repository = weak.lock();
        if (!repository) {
          promise.fail(APIFailure::eventNotSendable());
          return;
        }
        // The repository's result, success or failure, settles the promise unchanged.
        repository->postEvent(record, [&promise](platform::Result<Nothing, APIFailure> result) {
          promise(std::move(result));
        });
      });
}

}  // namespace tivaro
