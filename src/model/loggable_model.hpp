#pragma once
// Platform records and the request id of the response that brought them.
//
// Every platform record decodes with the strict reader of platform/json.hpp: required fields with
// required<T>(key), optional ones with optional<T>(key) (missing and null are both absent), unknown
// keys ignored, enumerations only from their listed texts, nothing defaulted, and the first failure
// fails the whole response. Encoding writes present values only (JsonWriter::put skips an absent
// optional), never null.
//
// A record that is a `LoggableModel` declares `static constexpr bool isLoggableModel = true;` and
// holds `std::optional<std::string> requestId`, decoded from "requestId" like any other optional
// field. When such a record is a whole response, the request core decodes it with decodeResponse(),
// which overwrites requestId with the response's own request id. Records nested inside a response
// keep whatever "requestId" their own JSON object held.
#include <concepts>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/data/json.hpp"

namespace tivaro {

template <class T>
concept LoggableModel = requires(T& record) {
  requires T::isLoggableModel;
  { record.requestId } -> std::same_as<std::optional<std::string>&>;
};

namespace loggable_detail {
template <class T>
struct SharedLoggable : std::false_type {};
template <LoggableModel T>
struct SharedLoggable<std::shared_ptr<T>> : std::true_type {};
}  // namespace loggable_detail

// Whether a whole response decoded as T gets the response's request id: a loggable record, or a
// shared one (records the module shares between screens are held by shared_ptr).
template <class T>
constexpr bool takesResponseRequestId = LoggableModel<T> || loggable_detail::SharedLoggable<T>::value;

// Writes the response's request id into a record that was decoded as the whole response. A
// response that named no request id leaves the empty text. Anything else (a list, a record that
// is not loggable) is left as decoded.
template <class T>
void assignResponseRequestId(T& value, const std::optional<std::string>& responseRequestId) {
  if constexpr (LoggableModel<T>) {
    value.requestId = responseRequestId.value_or(std::string());
  } else if constexpr (loggable_detail::SharedLoggable<T>::value) {
    if (value) assignResponseRequestId(*value, responseRequestId);
  }
}

// Decodes a whole response body strictly as T, then applies the response's request id.
template <class T>
platform::JsonResult<T> decodeResponse(std::string_view body, const std::optional<std::string>& responseRequestId) {
  auto decoded = platform::decodeJsonText<T>(body);
  if (decoded) assignResponseRequestId(*decoded, responseRequestId);
  return decoded;
}

}  // namespace tivaro
