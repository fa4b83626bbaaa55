/*
 * Checks the UTF-8 text helpers: root and locale case mapping, diacritic folding, NFC composition,
 * grapheme-cluster counting and slicing, Unicode whitespace trimming, markup escaping, code-point
 * comparison and UTF-16 offset conversion. The table-driven tests run each row through several
 * functions at once and stream the input into the failure message, so a failing row names itself.
 * The last test feeds ill-formed bytes to the same functions and expects U+FFFD in place of each
 * bad sequence rather than an error.
 */
#include <gtest/gtest.h>

#include "platform/text/text.hpp"

namespace tivaro::platform {

TEST(TextCase, RootMappingAndFolding) {
  struct Case {
    // lower and upper are root mappings with no locale; folded strips combining marks but keeps
    // the case.
    std::string text, lower, upper, folded;
  };
  // Mapping can change length: "ß" uppercases to "SS" and "İ" lowercases to two code points, so
  // byte and character counts do not survive case mapping.
  const Case cases[] = {
      {"José Pérez", "josé pérez", "JOSÉ PÉREZ", "Jose Perez"},
      {"São Tomé", "são tomé", "SÃO TOMÉ", "Sao Tome"},
      {"ß", "ß", "SS", "ß"},
      {"Straße", "straße", "STRASSE", "Straße"},
      {"İ", "i\u0307", "İ", "I"},       // dotted capital I: root lower keeps the dot as a mark
      {"ΣΑΣ", "σας", "ΣΑΣ", "ΣΑΣ"},      // final sigma
      {"Jose\u0301", "jose\u0301", "JOSE\u0301", "Jose"},  // decomposed input
      {"Ørsted", "ørsted", "ØRSTED", "Ørsted"},  // no decomposition: stays
      {"", "", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(lowercased(c.text), c.lower) << c.text;
    EXPECT_EQ(uppercased(c.text), c.upper) << c.text;
    EXPECT_EQ(foldDiacritics(c.text), c.folded) << c.text;
  }
  // Folding removes the combining dot that root lowercasing leaves after "i", so the pair yields
  // plain ASCII.
  EXPECT_EQ(foldDiacritics(lowercased("İstanbul")), "istanbul");
  EXPECT_EQ(foldDiacritics(lowercased("José Pérez")), "jose perez");
}

TEST(TextCase, LocaleRules) {
  EXPECT_EQ(lowercased("I", "tr_TR"), "ı");
  EXPECT_EQ(lowercased("İ", "tr_TR"), "i");
  EXPECT_EQ(uppercased("i", "tr_TR"), "İ");
  EXPECT_EQ(lowercased("I", "en_US"), "i");
  // es_MX has no rule of its own for ß, so the root expansion to "SS" applies.
  EXPECT_EQ(uppercased("ß", "es_MX"), "SS");
  EXPECT_EQ(lowercased("ES_MX", "es_MX"), "es_mx");
}

TEST(TextNormalization, NfcComposes) {
  EXPECT_EQ(normalizedNFC("e\u0301"), "é");
  EXPECT_EQ(normalizedNFC("é"), "é");
}

TEST(TextCharacters, CountsAndSlicesGraphemeClusters) {
  struct Case {
    std::string text;
    std::size_t count;
    std::string first, lastFour;
  };
  // Counts are grapheme clusters: the flag pair, e plus a combining acute, an emoji with its
  // skin-tone modifier and "\r\n" each count once, so "a\r\nb" counts 3.
  const Case cases[] = {
      {"1234567890123456", 16, "1", "3456"},
      {"Ünïcödé", 7, "Ü", "cödé"},
      {"12🇲🇽e\u0301x", 5, "1", "2🇲🇽e\u0301x"},  // flag and e + accent are one character each
      {"👍🏽ab", 3, "👍🏽", "👍🏽ab"},
      {"a\r\nb", 3, "a", "a\r\nb"},
      {"abc", 3, "a", "abc"},
      {"", 0, "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(characterCount(c.text), c.count) << c.text;
    EXPECT_EQ(firstCharacter(c.text), c.first) << c.text;
    EXPECT_EQ(characterSuffix(c.text, 4), c.lastFour) << c.text;
    const auto all = characters(c.text);
    EXPECT_EQ(all.size(), c.count) << c.text;
    // The empty row gives an empty vector, so front() is only compared when there is a cluster.
    if (!all.empty()) {
      EXPECT_EQ(all.front(), c.first) << c.text;
    }
  }
  EXPECT_EQ(characters("a🇲🇽e\u0301\r\n"), (std::vector<std::string>{"a", "🇲🇽", "e\u0301", "\r\n"}));
  EXPECT_EQ(characterPrefix("ñandú", 2), "ña");
  // A prefix longer than the text clamps: "ñandú" has 5 clusters, so 9 returns all of it.
  EXPECT_EQ(characterPrefix("ñandú", 9), "ñandú");
  // The arguments are a start and a count in clusters: start 1, count 3 skips ñ and keeps the
  // flag, ú and €. A count past the end clamps, and a start past the end gives "".
  EXPECT_EQ(characterSlice("ñ🇲🇽ú€x", 1, 3), "🇲🇽ú€");
  EXPECT_EQ(characterSlice("ñú", 1, 9), "ú");
  EXPECT_EQ(characterSlice("ñú", 5, 1), "");
  EXPECT_EQ(characterSuffix("abc", 0), "");
}

TEST(TextWhitespace, TrimsUnicodeWhitespaceAtBothEnds) {
  // No-break space, ideographic space and the line separator are trimmed like ASCII space, tab and
  // newline; the inner space stays.
  EXPECT_EQ(trimmedWhitespace("\u00A0\t hola mundo \u3000\n\u2028"), "hola mundo");
  EXPECT_EQ(trimmedWhitespace(" \t\n"), "");
  EXPECT_EQ(trimmedWhitespace("x"), "x");
}

TEST(TextMarkup, EscapesWhatEndsAnElementOrAQuotedAttribute) {
  // Only <, >, & and the double quote are replaced; the apostrophe and non-ASCII letters pass
  // through.
  EXPECT_EQ(markupEscaped(R"(<a href="x">Tom & Jerry's</a>)"),
            "&lt;a href=&quot;x&quot;&gt;Tom &amp; Jerry's&lt;/a&gt;");
  EXPECT_EQ(markupEscaped("&amp;"), "&amp;amp;");  // escaped once more, never taken as already escaped
  EXPECT_EQ(markupEscaped("Lucía"), "Lucía");
}

TEST(TextCompare, CodePointOrderOfComposedForms) {
  EXPECT_LT(compareCodePoints("#", "A"), 0);
  EXPECT_LT(compareCodePoints("Z", "É"), 0);  // not locale order
  EXPECT_GT(compareCodePoints("é", "f"), 0);
  // Both sides are compared in composed form, so precomposed é equals e plus a combining acute.
  EXPECT_EQ(compareCodePoints("é", "e\u0301"), 0);
  EXPECT_LT(compareCodePoints("", "a"), 0);
  // In UTF-16 the emoji starts with a surrogate below 0xFFFF, so unit order would put it first;
  // code-point order puts U+FFFF first.
  EXPECT_LT(compareCodePoints("\uFFFF", "😀"), 0);  // code points, not UTF-16 units
}

TEST(TextUtf16, OffsetConversions) {
  const std::string text = "a😀é";  // bytes: 1 + 4 + 2; UTF-16 units: 1 + 2 + 1
  EXPECT_EQ(utf16Length(text), 4u);
  EXPECT_EQ(utf16OffsetFromUtf8(text, 0), 0u);
  EXPECT_EQ(utf16OffsetFromUtf8(text, 1), 1u);
  // Byte 3 falls inside the emoji (bytes 1 to 4), and the offset rounds down to the emoji's start,
  // unit 1. Byte 5 starts é, after the emoji's two units, so it gives 3.
  EXPECT_EQ(utf16OffsetFromUtf8(text, 3), 1u);  // inside the emoji
  EXPECT_EQ(utf16OffsetFromUtf8(text, 5), 3u);
  // Offsets past the end clamp: 99 bytes gives all 4 units, and 99 units gives all 7 bytes.
  EXPECT_EQ(utf16OffsetFromUtf8(text, 99), 4u);
  EXPECT_EQ(utf8OffsetFromUtf16(text, 1), 1u);
  EXPECT_EQ(utf8OffsetFromUtf16(text, 2), 1u);  // between the surrogate halves
  EXPECT_EQ(utf8OffsetFromUtf16(text, 3), 5u);
  EXPECT_EQ(utf8OffsetFromUtf16(text, 99), 7u);
  // The range is a location and a length in UTF-16 units: {1, 2} covers both emoji units. A length
  // past the end clamps ({3, 50} removes only é), and so does a location ({50, 1} appends).
  EXPECT_EQ(replacingUtf16Range(text, {1, 2}, "b"), "abé");
  EXPECT_EQ(replacingUtf16Range(text, {4, 0}, "!"), "a😀é!");
  EXPECT_EQ(replacingUtf16Range(text, {3, 50}, ""), "a😀");
  EXPECT_EQ(replacingUtf16Range(text, {50, 1}, "x"), "a😀éx");
  EXPECT_EQ(utf16Units(text), u"a😀é");
  EXPECT_EQ(utf8FromUtf16(u"a😀é"), text);
  EXPECT_EQ(utf16Units(""), u"");
}

TEST(TextIllFormed, IllFormedUtf8ReadsAsReplacementCharacter) {
  const std::string bad = "a\xff\xc3z";
  EXPECT_EQ(lowercased(bad), "a\uFFFD\uFFFDz");
  // Each U+FFFD is one cluster and one UTF-16 unit, so the four input bytes count 4 either way,
  // and unit 2 maps back to byte 2, the second bad byte.
  EXPECT_EQ(characterCount(bad), 4u);
  EXPECT_EQ(utf16Length(bad), 4u);
  EXPECT_EQ(utf8OffsetFromUtf16(bad, 2), 2u);
  // The two bytes of a sequence cut short read as a single replacement character.
  EXPECT_EQ(characterSuffix("\xe2\x82", 4), "\uFFFD");
  EXPECT_EQ(foldDiacritics("\xc3"), "\uFFFD");
  EXPECT_EQ(characters(bad), (std::vector<std::string>{"a", "\uFFFD", "\uFFFD", "z"}));
  EXPECT_EQ(utf16Units(bad), u"a\uFFFD\uFFFDz");
  // The conversion back to UTF-8 likewise turns an unpaired surrogate into U+FFFD.
  EXPECT_EQ(utf8FromUtf16(u"a\xD800z"), "a\uFFFDz");  // a lone surrogate
}

}  // namespace tivaro::platform
