/*
 * Builds and compares the module's error value. APIError::decode reads the platform's error record
 * from JSON, and hash() is kept consistent with the field-wise equality. The APIFailure factories
 * each build one failure form, and all of them go through APIFailure::failure. The suffixed forms
 * call withReferenceSuffix, so two calls give different messages. id() renders every text
 * length-prefixed, which gives a key that tells failures apart.
 */
#include "services/api_error.hpp"

#include <functional>
#include <utility>

#include "core/localization.hpp"
#include "core/sdk_version.hpp"
#include "services/error_reference.hpp"

namespace tivaro {
namespace {

// Mixes value into seed in place; the result depends on the order of calls, so hash() must combine
// the fields in one fixed order.
void combine(std::size_t& seed, std::size_t value) {
  seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

// The presence flag is combined first, so an absent field (flag 0 only) and an empty text (flag 1
// plus the empty string's hash) feed different values.
void combineOptional(std::size_t& seed, const std::optional<std::string>& value) {
  combine(seed, value.has_value() ? 1 : 0);
  if (value) combine(seed, std::hash<std::string>{}(*value));
}

// Length-prefixed, so no choice of texts can make two different failures render alike.
void appendField(std::string& out, std::string_view name, const std::optional<std::string>& value) {
  // Example: name "message" with value "ab" gives "message(2:ab)", and an absent value gives
  // "message(nil)". A present value always has a digit right after "(", so it cannot read as
  // "(nil)".
  out += name;
  if (value) {
    out += '(';
    out += std::to_string(value->size());
    out += ':';
    out += *value;
    out += ')';
  } else {
    out += "(nil)";
  }
}

// A record with only a message: description, fieldId and code are all absent.
APIError messageOnly(std::string message) {
  return APIError{std::move(message), std::nullopt, std::nullopt, std::nullopt};
}

}  // namespace

// All four reads run before finish, so a missing or mistyped "message" is handed to finish along
// with the record.
platform::JsonResult<APIError> APIError::decode(const platform::JsonReader& reader) {
  APIError error;
  error.message = reader.required<std::string>("message");
  error.description = reader.optional<std::string>("description");
  error.fieldId = reader.optional<std::string>("fieldId");
  error.code = reader.optional<std::string>("code");
  return reader.finish(std::move(error));
}

// The seed starts from the message and then takes the optional fields in declaration order,
// covering the same four fields operator== compares.
std::size_t APIError::hash() const {
  std::size_t seed = std::hash<std::string>{}(message);
  combineOptional(seed, description);
  combineOptional(seed, fieldId);
  combineOptional(seed, code);
  return seed;
}

platform::JsonResult<APIError> readAPIError(std::string_view jsonText) {
  return platform::decodeJsonText<APIError>(jsonText);
}

platform::JsonResult<std::vector<APIError>> readAPIErrorList(std::string_view jsonText) {
  return platform::decodeJsonText<std::vector<APIError>>(jsonText);
}

// Example: "Oops" becomes "Oops (" + reference + ") (" + version + ")"; makeErrorReference runs on
// every call.
std::string withReferenceSuffix(std::string_view message) {
  std::string out(message);
  out += " (";
  out += makeErrorReference();
  out += ") (";
  out += sdkVersion();
  out += ')';
  return out;
}

APIFailure APIFailure::failure(APIError error, std::optional<std::string> request) {
  return APIFailure{std::move(error), std::move(request)};
}

APIFailure APIFailure::invalidURL() { return failure(messageOnly("Invalid URL")); }

APIFailure APIFailure::platformError(APIError received, std::string request) {
  // Only the message is rewritten; the received description, fieldId and code are kept, and the
  // request id is attached unchanged.
  received.message = withReferenceSuffix(received.message);
  return failure(std::move(received), std::move(request));
}

APIFailure APIFailure::genericAPIError() {
  return failure(messageOnly(withReferenceSuffix(localizedString("tvk_error_api_message"))));
}

APIFailure APIFailure::networkError() { return failure(messageOnly(localizedString("tvk_network_error"))); }

APIFailure APIFailure::hostRejection(std::string code, std::string message) {
  // The host's code is set after the message is suffixed; the code itself gets no suffix.
  APIError error = messageOnly(withReferenceSuffix(message));
  error.code = std::move(code);
  return failure(std::move(error));
}

APIFailure APIFailure::expiredCardSession() {
  APIError error = messageOnly(localizedString("tvk_expired_cc_token"));
  error.code = "EXPIRED";
  return failure(std::move(error));
}

// The platform's text, misspelling included.
APIFailure APIFailure::eventNotSendable() { return failure(messageOnly("Precodition failed")); }

// Example: message "x", the other record texts absent and request "" give
// "failure(message(1:x),description(nil),fieldId(nil),code(nil),request(0:))". The empty request
// shows as "(0:)", so it differs from an absent one.
std::string APIFailure::id() const {
  std::string out = "failure(";
  appendField(out, "message", error.message);
  appendField(out, ",description", error.description);
  appendField(out, ",fieldId", error.fieldId);
  appendField(out, ",code", error.code);
  appendField(out, ",request", request);
  out += ')';
  return out;
}

std::string APIFailure::localizedDescription() const {
  // The same text for every failure; no field of the value is used.
  return "The operation couldn\u2019t be completed. (TivaroSDK.APIFailure error 1.)";
}

}  // namespace tivaro
