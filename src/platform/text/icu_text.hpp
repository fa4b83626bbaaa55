#pragma once
// UTF-8 to and from ICU's UTF-16 strings, for the platform's text .cpp files only: it pulls in
// ICU, which no header that others include may do.
#include <unicode/unistr.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <string_view>

namespace tivaro::platform::icu_text {

// ICU lengths are 32-bit; longer input is cut rather than wrapped.
inline int32_t length(std::string_view text) {
  return static_cast<int32_t>(std::min<std::size_t>(text.size(), INT32_MAX));
}

inline icu::UnicodeString fromUtf8(std::string_view text) {
  return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), length(text)));
}

inline std::string toUtf8(const icu::UnicodeString& text) {
  std::string out;
  text.toUTF8String(out);
  return out;
}

}  // namespace tivaro::platform::icu_text
