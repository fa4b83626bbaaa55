#pragma once
// Character-level work on UTF-8 texts. "Character" means a user-perceived character (an extended
// grapheme cluster): "é" written as e + combining accent is one character, and so is a flag emoji.
// Nothing here slices bytes. Ill-formed UTF-8 never crashes: each ill-formed sequence reads as
// U+FFFD, and every text returned is well-formed UTF-8.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tivaro::platform {

// Full Unicode case mapping ("ß" upper-cases to "SS", a final "Σ" lower-cases to "ς").
// Without a locale the language-neutral (root) rules apply; with one, its special rules too
// (Turkish "I" lower-cases to dotless "ı", "i" upper-cases to "İ"). The caller passes
// currentLocale() when it wants the device's rules.
std::string lowercased(std::string_view text);
std::string lowercased(std::string_view text, std::string_view localeId);
std::string uppercased(std::string_view text);
std::string uppercased(std::string_view text, std::string_view localeId);

// Diacritic-insensitive folding: decompose (NFD), drop the non-spacing marks, recompose (NFC).
// "José Pérez" -> "Jose Perez", "İ" -> "I"; letters without a decomposition ("ß", "ø") stay.
// Case is left alone, and the result does not depend on the locale.
std::string foldDiacritics(std::string_view text);

// Canonical composition (NFC).
std::string normalizedNFC(std::string_view text);

// Number of characters (grapheme clusters).
std::size_t characterCount(std::string_view text);
// Every character of the text in order, from one pass over it.
std::vector<std::string> characters(std::string_view text);
// The first character, or the empty text.
std::string firstCharacter(std::string_view text);
// The first `count` characters (the whole text when it is shorter).
std::string characterPrefix(std::string_view text, std::size_t count);
// The last `count` characters (the whole text when it is shorter).
std::string characterSuffix(std::string_view text, std::size_t count);
// `count` characters from character index `start`, cut at the end of the text.
std::string characterSlice(std::string_view text, std::size_t start, std::size_t count);

// Removes Unicode white space (the White_Space property: blanks, tabs, line breaks, no-break
// space, ideographic space...) from both ends.
std::string trimmedWhitespace(std::string_view text);

// The text with "&", "<", ">" and '"' written as character references: safe as XML or HTML
// element text and as a double-quoted attribute value.
std::string markupEscaped(std::string_view text);

// Orders texts by the code points of their canonically composed (NFC) forms: the plain,
// locale-independent comparison. Canonically equivalent texts compare equal. <0, 0 or >0.
int compareCodePoints(std::string_view a, std::string_view b);

// UTF-16 positions (the view layer reports edit ranges in UTF-16 code units).
struct Utf16Range {
  std::size_t location = 0;
  std::size_t length = 0;
  friend bool operator==(const Utf16Range&, const Utf16Range&) = default;
};

std::size_t utf16Length(std::string_view text);
// The text as UTF-16 code units, and back: for scanners that work and report in UTF-16 positions.
std::u16string utf16Units(std::string_view text);
std::string utf8FromUtf16(std::u16string_view units);
// UTF-16 offset of a byte offset. A byte offset inside a code point counts from that code
// point's start; offsets past the end give the UTF-16 length.
std::size_t utf16OffsetFromUtf8(std::string_view text, std::size_t byteOffset);
// Byte offset of a UTF-16 offset. An offset between the halves of a surrogate pair goes back to
// the pair's start; offsets past the end give the byte length.
std::size_t utf8OffsetFromUtf16(std::string_view text, std::size_t utf16Offset);
// Replaces the UTF-16 range (clamped to the text) with `replacement`.
std::string replacingUtf16Range(std::string_view text, Utf16Range range, std::string_view replacement);

}  // namespace tivaro::platform
