/*
 * Assembles endpoint URLs by plain appending while remembering whether any identifier failed the
 * character check, and percent-encodes free text and placeholder values byte by byte.
 */
#include "services/endpoint_url.hpp"

#include <algorithm>
#include <utility>

namespace tivaro {
namespace {

bool isUnreserved(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

}  // namespace

bool isSafeIdentifier(std::string_view value) { return std::all_of(value.begin(), value.end(), isUnreserved); }

bool isSafePathSegment(std::string_view value) {
  // The dot segments are refused on their own because they pass the character check yet would move
  // the path up or leave it in place.
  return value != "." && value != ".." && isSafeIdentifier(value);
}

std::string percentEncoded(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    if (isUnreserved(c)) {
      out += c;
    } else {
      const auto byte = static_cast<unsigned char>(c);
      out += '%';
      // High nibble then low: '/' (0x2F) becomes "%2F", a space "%20".
      out += kHex[byte >> 4];
      out += kHex[byte & 0x0F];
    }
  }
  return out;
}

std::string filledOptionsSourceURL(std::string_view source, const std::map<std::string, std::string>& values) {
  std::string url(source);
  for (const auto& [fieldId, value] : values) {
    const std::string placeholder = "{" + fieldId + "}";
    const std::string encoded = percentEncoded(value);
    std::string filled;
    std::size_t from = 0;
    // Each field's placeholder is replaced everywhere before the next field is handled; encoded
    // values hold no braces, so they cannot form a placeholder: "x/{A}" with A = "a b" gives
    // "x/a%20b".
    for (auto at = url.find(placeholder); at != std::string::npos; at = url.find(placeholder, from)) {
      filled.append(url, from, at - from).append(encoded);
      from = at + placeholder.size();
    }
    url = std::move(filled.append(url, from, std::string::npos));
  }
  return url;
}

EndpointURL::EndpointURL(std::string base) : url_(std::move(base)) {}

EndpointURL& EndpointURL::path(std::string_view literal) {
  url_ += literal;
  return *this;
}

EndpointURL& EndpointURL::segment(std::string_view identifier) {
  // The identifier is still appended; the refusal is sticky and only surfaces in build().
  if (!isSafePathSegment(identifier)) refused_ = true;
  url_ += identifier;
  return *this;
}

EndpointURL& EndpointURL::query(std::string_view key, std::string_view value) {
  if (!isSafeIdentifier(value)) refused_ = true;
  url_ += hasQuery_ ? '&' : '?';
  hasQuery_ = true;
  url_ += key;
  url_ += '=';
  url_ += value;
  return *this;
}

EndpointURL& EndpointURL::textQuery(std::string_view key, std::string_view text) {
  // Never refuses, since the encoded text holds only unreserved bytes and '%'.
  url_ += hasQuery_ ? '&' : '?';
  hasQuery_ = true;
  url_ += key;
  url_ += '=';
  url_ += percentEncoded(text);
  return *this;
}

EndpointURL& EndpointURL::query(std::string_view key, std::int64_t value) {
  // Digits and a leading '-' all pass the check, so a number is never refused.
  return query(key, std::string_view(std::to_string(value)));
}

EndpointURL& EndpointURL::optionalQuery(std::string_view key, const std::optional<std::string>& value) {
  if (value) query(key, std::string_view(*value));
  return *this;
}

std::optional<std::string> EndpointURL::build() const {
  if (refused_) return std::nullopt;
  return url_;
}

}  // namespace tivaro
