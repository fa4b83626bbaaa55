/*
 * Unicode text operations over UTF-8. Each one converts to ICU's UTF-16, works there and converts
 * back, with ill-formed input read as U+FFFD. characterBoundaries is the shared core of counting
 * and slicing by grapheme cluster. The offset converters walk the UTF-8 bytes directly to relate
 * them to UTF-16 offsets. Per-thread caches keep the last locale used for case mapping and one
 * character break iterator.
 */
#include "platform/text/text.hpp"
#include "platform/text/icu_text.hpp"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace tivaro::platform {
namespace {

// ICU's full case mapping can change the length, such as "ß" uppercasing to "SS".
std::string caseMapped(std::string_view text, const icu::Locale& locale, bool upper) {
  icu::UnicodeString s = icu_text::fromUtf8(text);
  if (upper) {
    s.toUpper(locale);
  } else {
    s.toLower(locale);
  }
  return icu_text::toUtf8(s);
}

// Making a locale parses and canonicalises its id; a search folds every row with the same one.
const icu::Locale& localeFor(std::string_view localeId) {
  thread_local std::string lastId;
  thread_local icu::Locale last;
  // The returned reference is the same per-thread object, reassigned when another id is asked for.
  // A caller must not keep it across a later call with a different id.
  if (lastId != localeId || last.isBogus()) {
    lastId = std::string(localeId);
    last = icu::Locale(lastId.c_str());
  }
  return last;
}

const icu::Normalizer2* nfc() {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* n = icu::Normalizer2::getNFCInstance(status);
  // Null on failure; normalized() then hands back its input unchanged, so normalization is
  // silently skipped.
  return U_SUCCESS(status) ? n : nullptr;
}

const icu::Normalizer2* nfd() {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* n = icu::Normalizer2::getNFDInstance(status);
  return U_SUCCESS(status) ? n : nullptr;
}

icu::UnicodeString normalized(const icu::Normalizer2* normalizer, const icu::UnicodeString& s) {
  if (normalizer == nullptr) return s;
  UErrorCode status = U_ZERO_ERROR;
  icu::UnicodeString out = normalizer->normalize(s, status);
  return U_SUCCESS(status) ? out : s;
}

// UTF-16 offsets of the grapheme-cluster boundaries of s, starting with 0 and ending with its length.
std::vector<int32_t> characterBoundaries(const icu::UnicodeString& s) {
  std::vector<int32_t> bounds{0};
  if (s.isEmpty()) return bounds;
  // ASCII (most searched names once folded): every character is one unit, but "\r\n" is one.
  const char16_t* units = s.getBuffer();
  // For "a\r\nb" no boundary is pushed at 2, since units 1 and 2 are "\r\n". The bounds are {0, 1,
  // 3, 4}, which is three characters.
  if (std::all_of(units, units + s.length(), [](char16_t c) { return c < 0x80; })) {
    for (int32_t i = 1; i <= s.length(); ++i) {
      if (i == s.length() || units[i - 1] != u'\r' || units[i] != u'\n') bounds.push_back(i);
    }
    return bounds;
  }
  // Making a break iterator loads rules; each thread keeps one and resets its text.
  thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> it(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status)) it.reset();
    return it;
  }();
  if (!iterator) {
    // No break rules available: fall back to code points.
    for (int32_t i = 0; i < s.length();) {
      i = s.moveIndex32(i, 1);
      bounds.push_back(i);
    }
    return bounds;
  }
  iterator->setText(s);
  // next() reports each boundary after the start. The length is appended when missing, so the
  // vector always ends where callers index up to.
  for (int32_t b = iterator->next(); b != icu::BreakIterator::DONE; b = iterator->next()) bounds.push_back(b);
  if (bounds.back() != s.length()) bounds.push_back(s.length());
  return bounds;
}

std::string characterRange(std::string_view text, std::size_t start, std::size_t count, bool fromEnd) {
  const icu::UnicodeString s = icu_text::fromUtf8(text);
  const std::vector<int32_t> bounds = characterBoundaries(s);
  const std::size_t total = bounds.size() - 1;
  std::size_t first = 0;
  std::size_t last = 0;
  // bounds has one entry more than there are clusters, and counts are clamped to the text. In
  // "hello" a suffix of 2 gives first 3 and last 5 ("lo"). A slice from 4 of 10 gives 4 and 5
  // ("o"). A start past the end gives an empty text, and start is unused when fromEnd.
  if (fromEnd) {
    first = total - std::min(count, total);
    last = total;
  } else {
    first = std::min(start, total);
    last = first + std::min(count, total - first);
  }
  return icu_text::toUtf8(s.tempSubStringBetween(bounds[first], bounds[last]));
}

}  // namespace

std::string lowercased(std::string_view text) { return caseMapped(text, icu::Locale::getRoot(), false); }

std::string lowercased(std::string_view text, std::string_view localeId) {
  return caseMapped(text, localeFor(localeId), false);
}

std::string uppercased(std::string_view text) { return caseMapped(text, icu::Locale::getRoot(), true); }

std::string uppercased(std::string_view text, std::string_view localeId) {
  return caseMapped(text, localeFor(localeId), true);
}

std::string foldDiacritics(std::string_view text) {
  // NFD turns accents into separate marks; every nonspacing mark (category Mn) is dropped, then
  // NFC recomposes. "é" becomes "e" plus U+0301 and ends as "e"; spacing and enclosing marks are
  // kept.
  const icu::UnicodeString decomposed = normalized(nfd(), icu_text::fromUtf8(text));
  icu::UnicodeString kept;
  for (int32_t i = 0; i < decomposed.length();) {
    const UChar32 c = decomposed.char32At(i);
    if (u_charType(c) != U_NON_SPACING_MARK) kept.append(c);
    i += U16_LENGTH(c);
  }
  return icu_text::toUtf8(normalized(nfc(), kept));
}

std::string normalizedNFC(std::string_view text) { return icu_text::toUtf8(normalized(nfc(), icu_text::fromUtf8(text))); }

std::size_t characterCount(std::string_view text) {
  return characterBoundaries(icu_text::fromUtf8(text)).size() - 1;
}

std::vector<std::string> characters(std::string_view text) {
  const icu::UnicodeString s = icu_text::fromUtf8(text);
  const std::vector<int32_t> bounds = characterBoundaries(s);
  // One conversion back to UTF-8, cut where the boundaries fall: a UTF-16 unit below U+0080 takes
  // one byte, below U+0800 two, a surrogate pair four, anything else (a lone surrogate too, as
  // U+FFFD) three.
  const std::string whole = icu_text::toUtf8(s);
  std::vector<std::string> out;
  out.reserve(bounds.size() - 1);
  // byte and unit advance together, so each cluster's UTF-8 slice starts where the previous one
  // ended. For "aé" the bounds {0, 1, 2} give bytes 0 to 1 and 1 to 3.
  std::size_t byte = 0;
  int32_t unit = 0;
  for (std::size_t i = 1; i < bounds.size(); ++i) {
    const std::size_t start = byte;
    while (unit < bounds[i]) {
      const char16_t c = s.charAt(unit);
      if (U16_IS_LEAD(c) && unit + 1 < s.length() && U16_IS_TRAIL(s.charAt(unit + 1))) {
        byte += 4;
        unit += 2;
      } else {
        byte += c < 0x80 ? 1 : (c < 0x800 ? 2 : 3);
        ++unit;
      }
    }
    out.emplace_back(whole, start, byte - start);
  }
  return out;
}

std::string firstCharacter(std::string_view text) { return characterRange(text, 0, 1, false); }

std::string characterPrefix(std::string_view text, std::size_t count) { return characterRange(text, 0, count, false); }

std::string characterSuffix(std::string_view text, std::size_t count) { return characterRange(text, 0, count, true); }

std::string characterSlice(std::string_view text, std::size_t start, std::size_t count) {
  return characterRange(text, start, count, false);
}

std::string trimmedWhitespace(std::string_view text) {
  const icu::UnicodeString s = icu_text::fromUtf8(text);
  // Trims White_Space code points from both ends, stepping by code point so no surrogate pair is
  // split. Inner whitespace stays, and an all-blank text gives an empty one.
  int32_t begin = 0;
  int32_t end = s.length();
  while (begin < end && u_isUWhiteSpace(s.char32At(begin))) begin = s.moveIndex32(begin, 1);
  while (end > begin) {
    const int32_t previous = s.moveIndex32(end, -1);
    if (!u_isUWhiteSpace(s.char32At(previous))) break;
    end = previous;
  }
  return icu_text::toUtf8(s.tempSubStringBetween(begin, end));
}

std::string markupEscaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // Works byte by byte. Every byte of a multi-byte UTF-8 sequence is 0x80 or above, so only ASCII
  // characters can match; an apostrophe is copied as it is.
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

int compareCodePoints(std::string_view a, std::string_view b) {
  // Both sides go to NFC first, so precomposed and decomposed "é" compare equal. Code-point order,
  // unlike UTF-16 unit order, puts supplementary characters after U+E000 to U+FFFF.
  const icu::UnicodeString left = normalized(nfc(), icu_text::fromUtf8(a));
  const icu::UnicodeString right = normalized(nfc(), icu_text::fromUtf8(b));
  const int8_t order = left.compareCodePointOrder(right);
  return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

std::size_t utf16Length(std::string_view text) { return utf16OffsetFromUtf8(text, text.size()); }

std::u16string utf16Units(std::string_view text) {
  const icu::UnicodeString s = icu_text::fromUtf8(text);
  if (s.isEmpty()) return {};
  return std::u16string(s.getBuffer(), static_cast<std::size_t>(s.length()));
}

std::string utf8FromUtf16(std::u16string_view units) {
  const auto length = static_cast<int32_t>(std::min<std::size_t>(units.size(), INT32_MAX));
  // The UnicodeString aliases the units read-only instead of copying them.
  return icu_text::toUtf8(icu::UnicodeString(false, units.data(), length));
}

std::size_t utf16OffsetFromUtf8(std::string_view text, std::size_t byteOffset) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  const int32_t length = icu_text::length(text);
  // Counts only code points that end at or before the offset, so an offset inside a code point
  // rounds down. In "aé" (bytes 61 C3 A9), offset 2 gives 1. An offset past the end counts the
  // whole text.
  const std::size_t limit = std::min(byteOffset, text.size());
  std::size_t units = 0;
  int32_t i = 0;
  while (i < length) {
    UChar32 c = 0;
    U8_NEXT(bytes, i, length, c);
    if (static_cast<std::size_t>(i) > limit) break;  // the offset falls inside this code point
    units += (c >= 0x10000) ? 2 : 1;  // ill-formed sequences read as one U+FFFD
  }
  return units;
}

std::size_t utf8OffsetFromUtf16(std::string_view text, std::size_t utf16Offset) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  const int32_t length = icu_text::length(text);
  std::size_t units = 0;
  int32_t i = 0;
  while (i < length) {
    int32_t next = i;
    UChar32 c = 0;
    U8_NEXT(bytes, next, length, c);
    const std::size_t width = (c >= 0x10000) ? 2 : 1;
    // Stops before a code point that would pass the offset, so an offset between the two units of
    // a surrogate pair rounds down. In "a", U+1F600, "b", offset 2 gives byte 1; an offset past
    // the end gives the byte length.
    if (units + width > utf16Offset) break;
    units += width;
    i = next;
  }
  return static_cast<std::size_t>(i);
}

std::string replacingUtf16Range(std::string_view text, Utf16Range range, std::string_view replacement) {
  icu::UnicodeString s = icu_text::fromUtf8(text);
  const auto size = static_cast<std::size_t>(s.length());
  // The range is clamped, so a location past the end appends the replacement. For "abc" with {5,
  // 2}, start becomes 3 and length 0.
  const std::size_t start = std::min(range.location, size);
  const std::size_t length = std::min(range.length, size - start);
  s.replace(static_cast<int32_t>(start), static_cast<int32_t>(length), icu_text::fromUtf8(replacement));
  return icu_text::toUtf8(s);
}

}  // namespace tivaro::platform
