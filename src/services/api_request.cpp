/*
 * The request core. perform checks the URL, builds one HttpRequest with a fixed time-out and
 * filtered headers, and returns a publisher that sends it through the transport on each
 * subscription. A shared, immutable Call holds everything the send's completion needs, so that
 * completion can outlive perform. Call::handle sorts the result into transport errors, error
 * statuses with or without a platform record, and decoded successes. Every failure that is not a
 * platform record goes through failUnexpected, which chooses between the network error and a
 * logged "System Error".
 */
#include "services/api_request.hpp"

#include <cctype>
#include <utility>
#include <variant>

#include "core/sdk_version.hpp"
#include "core/tivaro_configuration.hpp"
#include "platform/async/background_scheduler.hpp"
#include "platform/net/curl_transport.hpp"
#include "services/api_base_url.hpp"
#include "services/logging_api.hpp"
#include "services/request_id.hpp"

namespace tivaro {
namespace {

// Applied to every request built by perform; the requestTimeOut member is not read anywhere here.
constexpr platform::Duration kRequestTimeout{60.0};

// An ASCII case-insensitive match, so "AUTHORIZATION" and "authorization" both count; each byte is
// lowered and compared with the lowercase constant.
bool isAuthorization(std::string_view name) {
  constexpr std::string_view kName = "authorization";
  if (name.size() != kName.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(name[i])) != kName[i]) return false;
  }
  return true;
}

// Bytes as UTF-8 text, each invalid sequence replaced by U+FFFD.
std::string utf8Text(std::string_view bytes) {
  static constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
  std::string out;
  out.reserve(bytes.size());
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    std::size_t length = 0;
    char32_t min = 0;
    // ASCII bytes are copied as they are.
    if (c < 0x80) {
      out += static_cast<char>(c);
      ++i;
      continue;
    } else if (c >= 0xC2 && c <= 0xDF) {
      length = 2, min = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
      length = 3, min = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
      length = 4, min = 0x10000;
    }
    // A sequence cut off by the end of the bytes is invalid.
    bool valid = length > 0 && i + length <= bytes.size();
    // For length 0 this value is computed but never used, because valid is already false.
    char32_t code = length == 2 ? (c & 0x1F) : length == 3 ? (c & 0x0F) : (c & 0x07);
    for (std::size_t k = 1; valid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(bytes[i + k]);
      if ((next & 0xC0) != 0x80) {
        valid = false;
      } else {
        code = (code << 6) | (next & 0x3F);
      }
    }
    // Rejects overlong forms (E0 80 80 decodes to 0, below 0x800), values above U+10FFFF (F4 90 80
    // 80), and surrogates (ED A0 80 decodes to 0xD800).
    if (valid && (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))) valid = false;
    if (valid) {
      out.append(bytes.substr(i, length));
      i += length;
    } else {
      // Only the lead byte is skipped, so the bytes after it are examined again as starts of their
      // own.
      out += kReplacement;
      ++i;
    }
  }
  return out;
}

// The first error record of a list, or the one record; nothing when the body holds neither.
std::optional<APIError> errorRecord(std::string_view body) {
  // The list read is tried first. A body of "[]" gives nothing and does not fall back to the
  // single read; a body that is not a list falls through to the single read.
  if (auto list = readAPIErrorList(body); list.hasValue()) {
    if (!list.value().empty()) return list.value().front();
    return std::nullopt;
  }
  if (auto single = readAPIError(body); single.hasValue()) return std::move(single).value();
  return std::nullopt;
}

// What one call shares between its stages.
struct Call {
  // The references are borrowed from the APIRequest; the Call is shared by the publisher and by
  // every pending send completion.
  platform::HttpTransport& transport;
  const ConnectionObserver& connection;
  std::shared_ptr<Logger> logger;
  platform::Scheduler& deliverOn;
  platform::HttpRequest request;
  HTTPMethod method;
  std::optional<HeaderMap> headers;  // as the caller passed them, for the details
  BodyDecoder decode;

  using Subscriber = platform::Subscriber<std::any, APIFailure>;

  // A failure that is not one of the platform's error records.
  void failUnexpected(const Subscriber& subscriber, std::string_view description,
                      const std::optional<std::string>& requestId, const std::optional<std::string>& response) const {
    // Offline wins before anything is logged, so network failures are never reported as System
    // Errors.
    if (!connection.isConnectedNow()) {
      subscriber.fail(APIFailure::networkError());
      return;
    }
    auto failure = APIFailure::genericAPIError();
    // The event is logged only while the subscription is live; the failure is handed to the
    // subscriber either way.
    if (!subscriber.isCancelled()) {
      logger->logEvent(EventOperation::systemError,
                       EventOutcome::failure(systemErrorDetails(description, request.url, method, headers,
                                                                request.body, response)),
                       requestId);
    }
    subscriber.fail(std::move(failure));
  }

  void handle(platform::HttpResult result, const Subscriber& subscriber) const {
    if (const auto* error = std::get_if<platform::HttpError>(&result)) {
      // Only the transport's invalid-URL kind maps to "Invalid URL"; every other transport error
      // has no response, so both the request id and the response are absent.
      if (error->kind == platform::HttpErrorKind::invalidURL) {
        subscriber.fail(APIFailure::invalidURL());  // refused before sending
      } else {
        failUnexpected(subscriber, error->message, std::nullopt, std::nullopt);
      }
      return;
    }
    const auto& response = std::get<platform::HttpResponse>(result);
    // The request id is read from every response, success or not.
    const std::string requestId = Misc::requestId(response);
    // Any status of 300 or more takes this path, redirects included.
    if (response.status >= 300) {
      if (auto record = errorRecord(response.body)) {
        // Connectivity is checked after the record is parsed, so going offline turns even a
        // platform record into the network error.
        subscriber.fail(connection.isConnectedNow() ? APIFailure::platformError(std::move(*record), requestId)
                                                    : APIFailure::networkError());
      } else {
        failUnexpected(subscriber, "The platform answered with status " + std::to_string(response.status) +
                                       " and no error record.",
                       requestId, response.body);
      }
      return;
    }
    // The decoder gets the request id; an empty value means decoding failed, and its description
    // is what gets reported.
    auto decoded = decode(response.body, requestId);
    if (!decoded.value.has_value()) {
      failUnexpected(subscriber, decoded.description, requestId, response.body);
      return;
    }
    subscriber.send(std::move(decoded.value));
  }
};

}  // namespace

// The configuration is read on every call, so a new token or language applies to the next header
// map. Example: isSpanish true gives "es-MX".
HeaderMap defaultHeaders() {
  const auto configuration = TivaroConfiguration::shared().snapshot();
  return HeaderMap{
      {"Authorization", "Bearer " + configuration->token},
      {"Accept-Language", configuration->isSpanish ? "es-MX" : "en-US"},
      {"Content-Type", "application/json"},
      {"SDK-Version", sdkVersion()},
  };
}

APIRequest::APIRequest()
    : APIRequest(platform::CurlTransport::shared(), ConnectionObserver::shared(), std::make_shared<LoggingAPI>(),
                 platform::backgroundScheduler()) {}

APIRequest::APIRequest(platform::HttpTransport& transport, const ConnectionObserver& connection,
                       std::shared_ptr<Logger> logger, platform::Scheduler& deliverOn)
    : transport_(transport), connection_(connection), logger_(std::move(logger)), deliverOn_(deliverOn) {}

APIPublisher<std::any> APIRequest::perform(std::string url, HTTPMethod method, std::optional<HeaderMap> headers,
                                           std::optional<std::string> body, BodyDecoder decode) {
  // The check runs before the request is built, so the publisher fails at subscription and nothing
  // is sent.
  if (!platform::isValidHttpUrl(url)) return APIPublisher<std::any>::fail(APIFailure::invalidURL());

  platform::HttpRequest request;
  request.method = std::string(methodText(method));
  request.url = std::move(url);
  request.timeout = kRequestTimeout;
  request.body = std::move(body);
  // The token goes only where the repositories' URLs go: the API host in force.
  const bool carriesToken = mayCarryBearerToken(request.url);
  if (headers) {
    for (const auto& [name, value] : *headers) {
      // An Authorization header in any letter case is dropped for other hosts; all other headers
      // are copied as given.
      if (isAuthorization(name) && !carriesToken) continue;
      request.headers.add(name, value);
    }
  }

  auto call = std::make_shared<const Call>(
      Call{transport_, connection_, logger_, deliverOn_, std::move(request), method, std::move(headers), std::move(decode)});
  return APIPublisher<std::any>(APIPublisher<std::any>::Body([call](Call::Subscriber subscriber) {
    // Each subscription calls send again, so one publisher subscribed twice sends two requests.
    return call->transport.send(call->request, call->deliverOn,
                                [call, subscriber](platform::HttpResult result) { call->handle(std::move(result), subscriber); });
  }));
}

std::string systemErrorDetails(std::string_view description, std::string_view url, HTTPMethod method,
                               const std::optional<HeaderMap>& headers, const std::optional<std::string>& body,
                               const std::optional<std::string>& response) {
  std::string out;
  out += "error: ";
  out += description;
  out += ";url: ";
  out += url;
  out += ";method: ";
  out += methodText(method);
  out += ";headers: ";
  // Absent headers add nothing after the label, while an empty map is written as "[:]".
  if (headers) {
    if (headers->empty()) {
      out += "[:]";
    } else {
      out += '[';
      bool first = true;
      for (const auto& [name, value] : *headers) {
        if (!first) out += ", ";
        first = false;
        // The caller's map is rendered, so an Authorization header shows as "<redacted>" even when
        // it was dropped from the request.
        out += '"' + name + "\": \"" + (isAuthorization(name) ? std::string("<redacted>") : value) + '"';
      }
      out += ']';
    }
  }
  out += ";body: ";
  // Bodies carry card and account numbers: only their size is reported.
  if (body) out += "<" + std::to_string(body->size()) + " bytes>";
  out += "response: ";
  // Conversion through utf8Text means the logged details are always valid UTF-8, whatever bytes
  // the response held.
  if (response) out += utf8Text(*response);
  return out;
}

}  // namespace tivaro
