/*
 * Both public calls end in post(), which builds a POST with a 60-second timeout, hands it to the
 * background scheduler and from there to the transport, whose callback only prints transport
 * errors. logEvent() takes the URL, record and headers from the configuration and clock at call
 * time; logAction() sends exactly what it is given.
 */
#include "services/logging_api.hpp"

#include <utility>

#include "core/deployment_settings.hpp"
#include "platform/async/background_scheduler.hpp"
#include "platform/async/immediate_scheduler.hpp"
#include "platform/data/print.hpp"
#include "platform/net/curl_transport.hpp"
#include "services/event_record.hpp"

namespace tivaro {

LoggingAPI::LoggingAPI() : LoggingAPI(platform::CurlTransport::shared(), platform::backgroundScheduler()) {}

LoggingAPI::LoggingAPI(platform::HttpTransport& transport, platform::Scheduler& background, Clock now)
    : transport_(transport), background_(background), now_(std::move(now)) {}

void LoggingAPI::logEvent(EventOperation operation, const EventOutcome& outcome,
                          const std::optional<std::string>& requestId) {
  // The events URL and the version are read from the configuration in force now.
  auto url = eventsURL();
  // The clock is read here, on the caller's thread, so the record carries the time of the call,
  // not of the later send.
  auto body = makeEventRecord(operation, outcome, requestId, now_()).jsonText();
  post(std::move(url),
       HeaderMap{{"X-Api-Key", deploymentSettings()->eventsApiKey},
                 {"Content-Type", "application/json"},
                 {"Accept", "*/*"}},
       std::move(body), "Error on EVENT LOGGING: ");
}

void LoggingAPI::logAction(std::string body, std::string url, HeaderMap headers) {
  post(std::move(url), std::move(headers), std::move(body), "Error on ACTION LOGGING: ");
}

void LoggingAPI::post(std::string url, HeaderMap headers, std::string body, std::string failureLine) {
  platform::HttpRequest request;
  request.method = "POST";
  request.url = std::move(url);
  for (auto& [name, value] : headers) request.headers.add(name, value);
  request.body = std::move(body);
  request.timeout = platform::Duration(60.0);

  // The transport is captured by reference, which is why it must outlive every post; the request
  // and the failure line are moved into the task.
  background_.schedule([&transport = transport_, request = std::move(request), line = std::move(failureLine)]() mutable {
    // Nobody waits for the answer: the handle is released so the post runs to its end.
    transport
        .send(std::move(request), platform::immediateScheduler(),
              [line = std::move(line)](platform::HttpResult result) {
                // Any result other than HttpError is dropped without a line.
                if (const auto* error = std::get_if<platform::HttpError>(&result)) {
                  platform::print(line + error->message);
                }
              })
        .release();
  });
}

}  // namespace tivaro
