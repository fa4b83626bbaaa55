/*
 * Computes SHA-256 hex digests through OpenSSL's EVP_Digest, and codes Base64 in the standard and
 * URL alphabets. The four public Base64 functions differ only in the alphabet and padding rule
 * they pass to one shared encoder and one shared decoder.
 */
#include "platform/data/crypto.hpp"

#include <openssl/evp.h>

#include <array>
#include <cstdint>

namespace tivaro::platform {
namespace {

constexpr std::string_view kStandard = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::string_view kUrl = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// Packs each three bytes into a 24-bit number and emits its four 6-bit groups, high first. A tail
// of one byte yields two characters plus "==" when padded, and a tail of two yields three plus
// "=". For 4 input bytes the reserve is (4 + 2) / 3 * 4 = 8, the padded length.
std::string encode(std::string_view bytes, std::string_view alphabet, bool padded) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const std::uint32_t n = (std::uint32_t(std::uint8_t(bytes[i])) << 16) |
                            (std::uint32_t(std::uint8_t(bytes[i + 1])) << 8) | std::uint8_t(bytes[i + 2]);
    out += alphabet[(n >> 18) & 63];
    out += alphabet[(n >> 12) & 63];
    out += alphabet[(n >> 6) & 63];
    out += alphabet[n & 63];
  }
  const std::size_t rest = bytes.size() - i;
  if (rest > 0) {
    std::uint32_t n = std::uint32_t(std::uint8_t(bytes[i])) << 16;
    if (rest == 2) n |= std::uint32_t(std::uint8_t(bytes[i + 1])) << 8;
    out += alphabet[(n >> 18) & 63];
    out += alphabet[(n >> 12) & 63];
    if (rest == 2) out += alphabet[(n >> 6) & 63];
    if (padded) out.append(rest == 1 ? "==" : "=");
  }
  return out;
}

// Maps each character to its index in the alphabet and anything else to -1, so a foreign
// character, including a "=" before the padding, makes decoding fail.
std::optional<std::string> decode(std::string_view text, std::string_view alphabet, Base64Padding padding) {
  std::array<std::int8_t, 256> table;
  table.fill(-1);
  for (std::size_t i = 0; i < alphabet.size(); ++i) table[std::uint8_t(alphabet[i])] = std::int8_t(i);

  // Split off the padding: at most two "=", only at the end.
  std::size_t dataLength = text.size();
  while (dataLength > 0 && text[dataLength - 1] == '=') --dataLength;
  const std::size_t pads = text.size() - dataLength;
  if (pads > 2) return std::nullopt;
  if (dataLength % 4 == 1) return std::nullopt;  // one leftover character holds no whole byte
  // Without "=", optional padding accepts lengths with remainder 0, 2 or 3: "QQ" decodes to one
  // byte, while required padding refuses it because 2 is not a multiple of 4.
  if (pads > 0 || padding == Base64Padding::required) {
    if (text.size() % 4 != 0) return std::nullopt;
  }

  std::string out;
  out.reserve(dataLength / 4 * 3 + 2);
  std::uint32_t buffer = 0;
  int bits = 0;
  // Each character adds 6 bits, and a byte is emitted whenever 8 or more are held: four characters
  // give three bytes, two give one.
  for (std::size_t i = 0; i < dataLength; ++i) {
    const std::int8_t v = table[std::uint8_t(text[i])];
    if (v < 0) return std::nullopt;
    buffer = (buffer << 6) | std::uint32_t(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += char((buffer >> bits) & 0xFF);
    }
  }
  // Leftover bits of the last character are ignored, as most decoders do.
  return out;
}

}  // namespace

std::string sha256Hex(std::string_view bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr) != 1) {
    // Only an allocation failure inside OpenSSL gets here; an empty digest matches nothing.
    return {};
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(length * 2);
  // Each digest byte becomes two hex digits, high nibble first, so SHA-256's 32 bytes give 64
  // characters.
  for (unsigned int i = 0; i < length; ++i) {
    hex += kHex[digest[i] >> 4];
    hex += kHex[digest[i] & 0x0F];
  }
  return hex;
}

std::string base64Encode(std::string_view bytes) { return encode(bytes, kStandard, true); }

std::string base64UrlEncode(std::string_view bytes, bool padded) { return encode(bytes, kUrl, padded); }

std::optional<std::string> base64Decode(std::string_view text, Base64Padding padding) {
  return decode(text, kStandard, padding);
}

std::optional<std::string> base64UrlDecode(std::string_view text, Base64Padding padding) {
  return decode(text, kUrl, padding);
}

}  // namespace tivaro::platform
