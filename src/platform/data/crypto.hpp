#pragma once
// Digests and binary-to-text codings. Byte strings are carried in std::string.
#include <optional>
#include <string>
#include <string_view>

namespace tivaro::platform {

// SHA-256 of the bytes, as 64 lower-case hexadecimal characters.
std::string sha256Hex(std::string_view bytes);

enum class Base64Padding {
  required,  // the length must be a multiple of 4, completed with "=" as needed
  optional,  // the trailing "=" may be left out; when present it must be complete
};

// Standard alphabet ("+", "/"), padded.
std::string base64Encode(std::string_view bytes);
// URL alphabet ("-", "_"), padded or not.
std::string base64UrlEncode(std::string_view bytes, bool padded = false);

// Strict decoding (RFC 4648): only the alphabet's characters, no blanks or line breaks, "=" only
// at the end and only as much as the length needs. Nothing on any violation.
std::optional<std::string> base64Decode(std::string_view text, Base64Padding padding = Base64Padding::required);
std::optional<std::string> base64UrlDecode(std::string_view text, Base64Padding padding = Base64Padding::optional);

}  // namespace tivaro::platform
