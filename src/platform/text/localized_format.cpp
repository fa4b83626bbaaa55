#include "platform/text/localized_format.hpp"

#include <cstddef>

namespace tivaro::platform {
namespace {

bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// Length of the placeholder starting at format[at] (a '%'), or 0 when it is not one we know.
// `position` receives the 1-based argument number of a positional placeholder, else 0.
std::size_t placeholderLength(std::string_view format, std::size_t at, std::size_t& position) {
  std::size_t i = at + 1;
  position = 0;
  if (i < format.size() && isAsciiDigit(format[i]) && format[i] != '0') {
    std::size_t j = i;
    std::size_t number = 0;
    while (j < format.size() && isAsciiDigit(format[j])) {
      // Any index past the argument list reads as missing; cap it rather than overflow.
      if (number < 1'000'000) number = number * 10 + static_cast<std::size_t>(format[j] - '0');
      ++j;
    }
    if (j >= format.size() || format[j] != '$') return 0;  // a width, not a position
    position = number;
    i = j + 1;
  }
  if (i >= format.size()) return 0;
  if (format[i] == '@') return i + 1 - at;
  std::size_t longs = 0;
  while (longs < 2 && i < format.size() && format[i] == 'l') {
    ++longs;
    ++i;
  }
  if (i < format.size() && (format[i] == 'd' || format[i] == 'i')) return i + 1 - at;
  return 0;
}

}  // namespace

std::string localizedFormat(std::string_view format, const std::vector<std::string>& arguments) {
  std::string out;
  out.reserve(format.size());
  std::size_t nextArgument = 0;
  std::size_t i = 0;
  while (i < format.size()) {
    const char c = format[i];
    if (c != '%') {
      out.push_back(c);
      ++i;
      continue;
    }
    if (i + 1 < format.size() && format[i + 1] == '%') {
      out.push_back('%');
      i += 2;
      continue;
    }
    std::size_t position = 0;
    const std::size_t length = placeholderLength(format, i, position);
    if (length == 0) {
      out.push_back('%');
      ++i;
      continue;
    }
    const std::size_t index = position > 0 ? position - 1 : nextArgument++;
    if (index < arguments.size()) out += arguments[index];
    i += length;
  }
  return out;
}

}  // namespace tivaro::platform
