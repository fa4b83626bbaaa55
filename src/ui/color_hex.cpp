#include "ui/color_hex.hpp"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/text/text.hpp"

namespace tivaro {
namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// An unsigned hex number read from the start like a text scanner does: leading white space
// skipped, an optional "0X" prefix, then digits up to the first other character; 0 when none.
std::uint64_t scanHex(std::string_view text) {
  const std::string trimmed = platform::trimmedWhitespace(text);
  std::string_view rest = trimmed;
  if (rest.size() > 2 && rest[0] == '0' && (rest[1] == 'X' || rest[1] == 'x') && hexDigit(rest[2]) >= 0) {
    rest.remove_prefix(2);
  }
  std::uint64_t value = 0;
  for (char c : rest) {
    const int digit = hexDigit(c);
    if (digit < 0) break;
    // More digits than fit saturate; only 6- and 8-character texts use the value.
    if (value > (UINT64_MAX >> 4)) return UINT64_MAX;
    value = (value << 4) | static_cast<std::uint64_t>(digit);
  }
  return value;
}

double channel(std::uint64_t value, int shift) { return static_cast<double>((value >> shift) & 0xFF) / 255.0; }

// The product is taken in double precision and rounded in single precision, halves away from
// zero; the clamp keeps NaN and out-of-range values from reaching the conversion.
unsigned long byteOf(double component) {
  const double scaled = component * 255.0;
  if (!(scaled > 0.0)) return 0;  // also NaN
  if (scaled >= 255.0) return 255;
  return static_cast<unsigned long>(std::lround(static_cast<float>(scaled)));
}

}  // namespace

std::string hexString(const platform::Color& color) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02lX%02lX%02lX", byteOf(color.red), byteOf(color.green), byteOf(color.blue));
  return text;
}

platform::Color colorFromHex(std::string_view hex) {
  std::string text = platform::uppercased(platform::trimmedWhitespace(hex));
  if (!text.empty() && text.front() == '#') text.erase(0, 1);
  const std::uint64_t value = scanHex(text);
  switch (platform::characterCount(text)) {
    case 6:
      return {channel(value, 16), channel(value, 8), channel(value, 0), 1.0};
    case 8:
      return {channel(value, 24), channel(value, 16), channel(value, 8), channel(value, 0)};
    default:
      return platform::Color::black();
  }
}

}  // namespace tivaro
