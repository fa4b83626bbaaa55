#pragma once
// The direct event logger: builds event records and posts them to the platform's events endpoint.
// Fire and forget: the post runs on a background scheduler, the answer is ignored, a transport
// failure is only printed, nothing is retried. Callable from any thread; holds no state.
#include <functional>
#include <optional>
#include <string>

#include "core/logger.hpp"
#include "platform/async/scheduler.hpp"
#include "platform/net/http_transport.hpp"
#include "platform/text/date_format.hpp"

namespace tivaro {

class LoggingAPI final : public Logger {
 public:
  using Clock = std::function<platform::Instant()>;

  // Posts through the shared libcurl transport from the shared background pool.
  LoggingAPI();
  // `transport` and `background` must outlive every post.
  LoggingAPI(platform::HttpTransport& transport, platform::Scheduler& background, Clock now = platform::instantNow);

  // Posts one record to apiBaseURL() + "/events" with "X-Api-Key" (the events key of the
  // deployment settings), "Content-Type" "application/json" and "Accept" "*/*".
  // Prints "Error on EVENT LOGGING: " + the description when the post fails.
  void logEvent(EventOperation operation, const EventOutcome& outcome,
                const std::optional<std::string>& requestId = std::nullopt) override;

  // Posts `body` to `url` with exactly `headers`. Prints "Error on ACTION LOGGING: " + the
  // description when the post fails.
  void logAction(std::string body, std::string url, HeaderMap headers) override;

 private:
  void post(std::string url, HeaderMap headers, std::string body, std::string failureLine);

  platform::HttpTransport& transport_;
  platform::Scheduler& background_;
  Clock now_;
};

}  // namespace tivaro
