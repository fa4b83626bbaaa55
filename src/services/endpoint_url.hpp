#pragma once
// Builds the URL of one platform endpoint: the base URL, literal path text, identifier segments
// and query parameters in the order they are added.
//
//   auto url = EndpointURL(apiBaseURL()).path("/v1/recipients/").segment(recipientId).path("/accounts").build();
//
// Identifiers and codes (ids, country, currency and method codes) are inserted as they are, but
// only when they are made of letters, digits and "._~-" (and, as a path segment, are not "." or
// ".."): anything else could add a segment or a parameter, so build() then gives nothing and the
// caller fails with "Invalid URL" before sending. An empty value is allowed. Free text (what the
// sender typed) goes in through textQuery(), which percent-encodes it.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace tivaro {

class EndpointURL {
 public:
  explicit EndpointURL(std::string base);

  // Appends fixed text of the endpoint's own (never outside input).
  EndpointURL& path(std::string_view literal);
  // Appends an identifier as one path segment, right after the literal's "/".
  EndpointURL& segment(std::string_view identifier);
  // Appends key=value, after "?" for the first parameter and "&" for the others.
  EndpointURL& query(std::string_view key, std::string_view value);
  EndpointURL& query(std::string_view key, std::int64_t value);
  // Appends key=value with the value percent-encoded: any text stands as this one value.
  EndpointURL& textQuery(std::string_view key, std::string_view text);
  // An absent value leaves no trace.
  EndpointURL& optionalQuery(std::string_view key, const std::optional<std::string>& value);

  // The URL, or nothing when a value was refused.
  std::optional<std::string> build() const;

 private:
  std::string url_;
  bool hasQuery_ = false;
  bool refused_ = false;
};

// True for a text of letters, digits and "._~-" only (the empty text included).
bool isSafeIdentifier(std::string_view value);
// The same, and neither "." nor "..".
bool isSafePathSegment(std::string_view value);

// Every byte outside letters, digits and "-._~" written as "%XX" (upper-case hexadecimal), so a
// text can stand as one query value or path segment whatever it holds.
std::string percentEncoded(std::string_view text);

// A dropdown's options-source URL from the platform with the "{FIELD_ID}" placeholder of each
// field in `values` replaced by that field's chosen value, percent-encoded: a value can neither
// add a segment or a parameter nor open another placeholder.
std::string filledOptionsSourceURL(std::string_view source, const std::map<std::string, std::string>& values);

}  // namespace tivaro
