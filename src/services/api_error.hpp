#pragma once
// The module's one error value. `APIError` is the platform's error record (also built by the
// module for failures of its own); `APIFailure` wraps it with the request id of the response that
// failed. Every asynchronous operation of the service layer ends with a value or one APIFailure.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/json.hpp"

namespace tivaro {

struct APIError {
  std::string message;  // for the user; composed messages end with the reference suffix
  std::optional<std::string> description;
  std::optional<std::string> fieldId;
  std::optional<std::string> code;  // compared with fixed codes such as "QuoteAmountChanged"

  // "message" is a required text; the other three are optional texts (missing or null is absent).
  // Other keys are ignored. The module never writes an APIError as JSON.
  static platform::JsonResult<APIError> decode(const platform::JsonReader& reader);

  // An absent field equals only an absent field; absent and empty text differ.
  friend bool operator==(const APIError&, const APIError&) = default;

  // Over the four fields in order, with a presence marker per optional field.
  std::size_t hash() const;
};

// Reads one error record, or a list of them (one bad element fails the whole list; [] is an empty list).
platform::JsonResult<APIError> readAPIError(std::string_view jsonText);
platform::JsonResult<std::vector<APIError>> readAPIErrorList(std::string_view jsonText);

struct APIFailure {
  APIError error;
  // The platform's request id of the response that failed; empty text when the response named
  // none; absent when no platform response is behind the failure.
  std::optional<std::string> request;

  // The one case of the failure value: what went wrong and, when a platform response is behind
  // it, that response's request id (empty text when it named none).
  static APIFailure failure(APIError error, std::optional<std::string> request = std::nullopt);

  // The forms the service layer builds. Localised texts are looked up in the language selected
  // when the failure is built; the suffixed ones get a fresh reference each time.
  static APIFailure invalidURL();                                            // "Invalid URL"
  static APIFailure platformError(APIError received, std::string request);   // message + suffix
  static APIFailure genericAPIError();      // "tvk_error_api_message" + suffix
  static APIFailure networkError();         // "tvk_network_error"
  static APIFailure hostRejection(std::string code, std::string message);  // host's message + suffix
  static APIFailure expiredCardSession();   // "tvk_expired_cc_token", code "EXPIRED"
  static APIFailure eventNotSendable();     // "Precodition failed"

  // A text that renders the case and all five texts: equal failures have equal ids, failures that
  // differ in any text (or in the presence of one) have different ids.
  std::string id() const;

  // The failure has no message of its own for the platform to describe it by, so this is the
  // platform's generic text for an error value: it names the type only, never the platform's
  // answer. Screens log it as the details of a failed request.
  std::string localizedDescription() const;

  friend bool operator==(const APIFailure&, const APIFailure&) = default;
};

// The message followed by " (" + a fresh error reference + ") (" + the module version + ")".
std::string withReferenceSuffix(std::string_view message);

}  // namespace tivaro

template <>
struct std::hash<tivaro::APIError> {
  std::size_t operator()(const tivaro::APIError& error) const noexcept { return error.hash(); }
};
