#pragma once
// The request core: sends a request, checks the status, reads the platform's error records,
// decodes the record and maps every other failure to the module's error value.
#include <memory>

#include "core/logger.hpp"
#include "platform/async/scheduler.hpp"
#include "platform/net/http_transport.hpp"
#include "services/connection_observer.hpp"
#include "services/requestable.hpp"

namespace tivaro {

class APIRequest final : public Requestable {
 public:
  // The shared libcurl transport, the shared connection observer, a new LoggingAPI; answers are
  // handled on the shared background pool.
  APIRequest();
  // Everything injected (tests). The references must outlive every request made here.
  APIRequest(platform::HttpTransport& transport, const ConnectionObserver& connection,
             std::shared_ptr<Logger> logger, platform::Scheduler& deliverOn);

  // Set at registration and otherwise unused: every request has its own 60-second time-out.
  float requestTimeOut = 30;

  // Reports unexpected failures as "System Error".
  const std::shared_ptr<Logger>& logger() const { return logger_; }

  // Builds the request at once: a URL that does not parse gives "Invalid URL" at subscription and
  // nothing is sent. "Authorization" is sent only to the API host in force over https (or a
  // loopback test host) and dropped for any other URL. Per subscription: one request with a
  // 60-second time-out; the response's "Request-Id" is the request id; a status of 300 or more
  // gives the platform's error record (the first of a list), or the generic error when the body
  // holds none; a success is decoded by `decode`. While offline every failure is the network
  // error; online, failures other than the platform's records are the generic error and are
  // reported as one "System Error" event (with the "Authorization" value and the request body
  // left out). The outcome is delivered on the delivery scheduler; a cancelled subscription gets
  // nothing and reports nothing.
  APIPublisher<std::any> perform(std::string url, HTTPMethod method, std::optional<HeaderMap> headers,
                                 std::optional<std::string> body, BodyDecoder decode) override;

 private:
  platform::HttpTransport& transport_;
  const ConnectionObserver& connection_;
  std::shared_ptr<Logger> logger_;
  platform::Scheduler& deliverOn_;
};

// The "System Error" details: "error: " {description} ";url: " {url} ";method: " {method}
// ";headers: " {headers} ";body: " {body} "response: " {response}. The headers as
// ["Name": "value", ...] in name order with the "Authorization" value as "<redacted>" (empty text
// when the caller passed none), the body as "<N bytes>" (empty text without one), the response as
// UTF-8 with invalid bytes replaced (empty text when no response arrived).
std::string systemErrorDetails(std::string_view description, std::string_view url, HTTPMethod method,
                               const std::optional<HeaderMap>& headers, const std::optional<std::string>& body,
                               const std::optional<std::string>& response);

}  // namespace tivaro
