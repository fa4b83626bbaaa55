#pragma once
// The HTTP service interface through which every repository calls the platform's REST API.
//
//   APIPublisher<Quote> quote = requestable.request<Quote>(apiBaseURL() + "/v1/quote?...",
//                                                          HTTPMethod::GET, defaultHeaders());
//
// The generic request<T>() only adds the decoding of T; the work (sending, status check, error
// records, failure mapping, the "System Error" event) is done once, by perform().
#include <any>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "core/logger.hpp"
#include "model/loggable_model.hpp"
#include "model/nothing.hpp"
#include "platform/async/publisher.hpp"
#include "platform/data/json.hpp"
#include "services/api_error.hpp"
#include "services/http_method.hpp"

namespace tivaro {

// A single result of the service layer: one value, or one APIFailure.
template <class T>
using APIPublisher = platform::Publisher<T, APIFailure>;

// The header set of every REST request to the platform, read from the configuration at each call:
// "Authorization" "Bearer " + the access token ("Bearer " alone before a token is stored),
// "Accept-Language" "es-MX" or "en-US", "Content-Type" "application/json", "SDK-Version" the module
// version. Any thread.
HeaderMap defaultHeaders();

// Records that also stand for an answer without content: a successful response with an empty body
// reads as the empty JSON object.
template <class T>
struct DecodesEmptyBody : std::false_type {};
template <>
struct DecodesEmptyBody<Nothing> : std::true_type {};

// What a successful response body became: the record, or why it could not be read.
struct DecodedBody {
  std::any value;           // empty when the body could not be read
  std::string description;  // why, when it could not
};

// Reads a successful response body as the expected record; `requestId` is the response's.
using BodyDecoder = std::function<DecodedBody(std::string_view body, const std::string& requestId)>;

// Strict decoding of T; a loggable record (not a list) takes the response's request id in place of
// whatever its body held.
template <class T>
DecodedBody decodeResponseBody(std::string_view body, const std::string& requestId) {
  if constexpr (DecodesEmptyBody<T>::value) {
    if (body.empty()) body = "{}";
  }
  auto decoded = decodeResponse<T>(body, requestId);
  if (!decoded.hasValue()) return {std::any(), decoded.error().message()};
  return {std::any(std::move(decoded).value()), std::string()};
}

class Requestable {
 public:
  virtual ~Requestable() = default;

  // One T, or one APIFailure. The request is built now (a URL that does not parse fails at once
  // with "Invalid URL" and sends nothing); it is sent once per subscription, never without one,
  // and abandoned when the subscriber cancels. Lists of records are returned as decoded.
  template <class T>
  APIPublisher<T> request(std::string url, HTTPMethod method, std::optional<HeaderMap> headers = std::nullopt,
                          std::optional<std::string> body = std::nullopt) {
    return perform(std::move(url), method, std::move(headers), std::move(body), &decodeResponseBody<T>)
        .map([](std::any record) { return std::any_cast<T>(std::move(record)); });
  }

  // The request without its record type: `decode` reads a successful body and yields the record
  // as a std::any holding the type request<T>() asks for.
  virtual APIPublisher<std::any> perform(std::string url, HTTPMethod method, std::optional<HeaderMap> headers,
                                         std::optional<std::string> body, BodyDecoder decode) = 0;
};

constexpr std::string_view injectionName(const Requestable*) { return "Requestable"; }

}  // namespace tivaro
