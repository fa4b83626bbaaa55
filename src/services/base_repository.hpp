#pragma once
// What every repository shares: the HTTP service it calls, and how one endpoint call is made.
//
// A repository builds the endpoint's URL from apiBaseURL() at the time of the call (so a change of
// environment applies to the next call), takes a fresh copy of defaultHeaders(), encodes its
// request record, and returns the request core's publisher: nothing is sent until a subscription.
// Repositories keep no state besides their service, and cache, retry, schedule and log nothing.
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/data/json.hpp"
#include "services/endpoint_url.hpp"
#include "services/requestable.hpp"

namespace tivaro {

class BaseRepository {
 public:
  virtual ~BaseRepository() = default;
  virtual std::shared_ptr<Requestable> service() const = 0;
};

// The JSON body of a request record; nothing when the record cannot be encoded, and the request
// then goes out without a body (same URL, method and headers).
template <class Record>
std::optional<std::string> encodeRequestBody(const Record& record) {
  auto text = platform::encodeJsonText(record);
  if (!text) return std::nullopt;
  return std::move(text).value();
}

// One call of the request core. A URL that the builder refused fails with "Invalid URL" at
// subscription, like a URL the core cannot parse, and nothing is sent.
template <class T>
APIPublisher<T> requestEndpoint(Requestable& service, const EndpointURL& url, HTTPMethod method, HeaderMap headers,
                                std::optional<std::string> body = std::nullopt) {
  auto built = url.build();
  if (!built) return APIPublisher<T>::fail(APIFailure::invalidURL());
  return service.request<T>(std::move(*built), method, std::move(headers), std::move(body));
}

}  // namespace tivaro
