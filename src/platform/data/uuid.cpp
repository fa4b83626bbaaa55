/*
 * Builds version-4 UUIDs from a RandomSource and converts their 16 bytes to and from the dashed
 * 36-character text. It writes upper case and reads either case, so text() output parses back to
 * the same bytes.
 */
#include "platform/data/uuid.hpp"

#include "platform/data/random_source.hpp"

namespace tivaro::platform {
namespace {

// Returns -1 for any character that is not a hexadecimal digit, which parse treats as failure.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool dashAt(std::size_t i) { return i == 8 || i == 13 || i == 18 || i == 23; }

}  // namespace

Uuid Uuid::random() { return random(*randomSource()); }

Uuid Uuid::random(RandomSource& source) {
  std::array<std::uint8_t, 16> bytes{};
  for (std::size_t half = 0; half < 2; ++half) {
    std::uint64_t v = source.next();
    // Each 64-bit draw fills eight bytes, lowest byte first: the first draw gives bytes 0 to 7 and
    // the second gives bytes 8 to 15.
    for (std::size_t i = 0; i < 8; ++i, v >>= 8) bytes[half * 8 + i] = static_cast<std::uint8_t>(v);
  }
  bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
  bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
  return Uuid(bytes);
}

std::optional<Uuid> Uuid::parse(std::string_view text) {
  if (text.size() != 36) return std::nullopt;
  std::array<std::uint8_t, 16> bytes{};
  std::size_t byte = 0;
  for (std::size_t i = 0; i < text.size();) {
    // Offsets 8, 13, 18 and 23 must be dashes. Every other pair of characters becomes one byte, so
    // the 32 digits give all 16 bytes.
    if (dashAt(i)) {
      if (text[i] != '-') return std::nullopt;
      ++i;
      continue;
    }
    const int high = hexValue(text[i]);
    const int low = hexValue(text[i + 1]);
    if (high < 0 || low < 0 || dashAt(i + 1)) return std::nullopt;
    bytes[byte++] = static_cast<std::uint8_t>(high * 16 + low);
    i += 2;
  }
  return Uuid(bytes);
}

std::string Uuid::text() const {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(36);
  for (std::size_t i = 0; i < bytes_.size(); ++i) {
    // A dash before bytes 4, 6, 8 and 10 produces the 8-4-4-4-12 digit groups.
    if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
    out += kHex[bytes_[i] >> 4];
    out += kHex[bytes_[i] & 0x0F];
  }
  return out;
}

std::string uuidString() { return Uuid::random().text(); }

}  // namespace tivaro::platform
