#include <gtest/gtest.h>

#include "platform/text/regex.hpp"

namespace tivaro::platform {

TEST(Regex, FindIsUnanchoredWholeMatchCoversTheText) {
  struct Case {
    const char* pattern;
    std::string text;
    bool find, whole;
  };
  const Case cases[] = {
      {"[0-9]+", "abc123", true, false},
      {"[0-9]+", "123", true, true},
      {"^[A-Z]{2}$", "US", true, true},
      {"^[A-Z]{2}$", "USA", false, false},
      {"^[0-9]*$", "", true, true},
      {"colou?r", "The color red", true, false},
      {"\\p{L}+", "ñandú", true, true},
      {".", "😀", true, true},  // one code point, two UTF-16 units
      {".", "e\u0301", true, false},
      {"[a-z]", "ÀÉ", false, false},
  };
  for (const auto& c : cases) {
    const auto regex = Regex::compile(c.pattern);
    ASSERT_TRUE(regex) << c.pattern;
    EXPECT_EQ(regex->find(c.text), c.find) << c.pattern << " in " << c.text;
    EXPECT_EQ(regex->matchesWhole(c.text), c.whole) << c.pattern << " on " << c.text;
  }
}

TEST(Regex, InvalidPatternsReportAnErrorInsteadOfThrowing) {
  for (const char* pattern : {"(abc", "[a-", "*a", "a{2,1}", "\\"}) {
    RegexError error;
    EXPECT_FALSE(Regex::compile(pattern, {}, &error)) << pattern;
    EXPECT_FALSE(error.message.empty()) << pattern;
  }
  RegexError error;
  ASSERT_FALSE(Regex::compile("ab(c", {}, &error));
  EXPECT_EQ(error.message, "U_REGEX_MISMATCHED_PAREN");
  EXPECT_FALSE(Regex::compile("(abc"));  // no error sink needed
}

TEST(Regex, CaseInsensitiveOption) {
  EXPECT_TRUE(Regex::compile("^usd$", {.caseInsensitive = true})->matchesWhole("USD"));
  EXPECT_FALSE(Regex::compile("^usd$")->matchesWhole("USD"));
  EXPECT_TRUE(Regex::compile("straße", {.caseInsensitive = true})->find("STRASSE"));
}

TEST(Regex, ReplaceAll) {
  const auto nonDigits = Regex::compile("[^0-9]");
  EXPECT_EQ(nonDigits->replaceAll("$12a,3.4 ñ", ""), "1234");
  EXPECT_EQ(nonDigits->replaceAll("", ""), "");
  EXPECT_EQ(Regex::compile("(\\d)")->replaceAll("a1b2", "<$1>"), "a<1>b<2>");
  EXPECT_EQ(Regex::compile("x")->replaceAll("axb", "\\$"), "a$b");
  EXPECT_EQ(Regex::compile("x")->replaceAll("axb", "$9"), "axb");  // bad template: unchanged
}

TEST(Regex, APatternThatBacktracksExponentiallyStopsInsteadOfHanging) {
  // A field's pattern comes from the platform: this one once held validation for minutes.
  const auto nested = Regex::compile("(a+)+$");
  const std::string text = std::string(40, 'a') + "!";
  EXPECT_FALSE(nested->find(text));
  EXPECT_FALSE(nested->matchesWhole(text));
  EXPECT_EQ(nested->firstMatch(text), std::nullopt);
  EXPECT_TRUE(nested->allMatches(text).empty());
  EXPECT_EQ(nested->replaceAll(text, "x"), text);
  // The bound leaves room for linear work on long texts: every boundary of 200,000 characters.
  std::string words;
  for (int i = 0; i < 100'000; ++i) words += "a ";
  EXPECT_EQ(Regex::compile("\\b")->allMatchRanges(words).size(), 200'000u);
}

TEST(Regex, BackreferencesKeepTheirVerdictsWhileTheirWorkStaysBounded) {
  struct Case {
    const char* pattern;
    std::string text;
    bool find;
  };
  const Case cases[] = {
      {"^(\\d)\\1$", "11", true},
      {"^(\\d)\\1$", "12", false},
      {"(?i)(ab)\\1", "x ABab", true},
      {"(?<d>\\d)\\k<d>", "a77", true},
      {"(\\w+) \\1", std::string(2000, 'a') + " " + std::string(2000, 'a'), true},
      {"\\\\1", "a\\1", true},  // an escaped backslash, then a digit: no backreference
  };
  for (const auto& c : cases) {
    const auto regex = Regex::compile(c.pattern);
    ASSERT_TRUE(regex) << c.pattern;
    EXPECT_EQ(regex->find(c.text), c.find) << c.pattern;
    EXPECT_EQ(regex->firstMatch(c.text).has_value(), c.find) << c.pattern;
  }
  // Each of these once held a field's validation for tens of seconds: every backreference step
  // compared up to the whole text. They stop now, answering as a search cut off.
  const auto repeated = Regex::compile("(?i)(.+)(?:.*\\1)+$");
  const std::string as = std::string(1000, 'a') + "!";
  EXPECT_FALSE(repeated->find(as));
  EXPECT_TRUE(repeated->allMatchRanges(as).empty());
  EXPECT_EQ(repeated->replaceAll(as, "x"), as);
  std::string mixed;
  while (mixed.size() < 5000) mixed += "abcab";
  EXPECT_FALSE(Regex::compile("(?i)(.*)\\1$")->matchesWhole(mixed + "!"));
  // Past 6,144 UTF-16 units a backreference is not tried at all; a literal backslash and digit are.
  const std::string longText = "aa" + std::string(7000, 'b');
  EXPECT_TRUE(Regex::compile("^(a)\\1")->find(longText.substr(0, 6000)));
  EXPECT_FALSE(Regex::compile("^(a)\\1")->find(longText));
  EXPECT_TRUE(Regex::compile("^a\\\\1")->find("a\\1" + longText));
}

TEST(Regex, MatchesCarryUtf16Ranges) {
  const auto digits = Regex::compile("\\d+");
  const auto all = digits->allMatches("é😀12 x34");
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].text, "12");
  EXPECT_EQ(all[0].range, (Utf16Range{3, 2}));
  EXPECT_EQ(all[1].text, "34");
  EXPECT_EQ(all[1].range, (Utf16Range{7, 2}));
  EXPECT_EQ(digits->firstMatch("é😀12 x34")->range, (Utf16Range{3, 2}));
  EXPECT_FALSE(digits->firstMatch("none"));
  EXPECT_EQ(Regex::compile("x*")->allMatches("ab").size(), 3u);  // empty matches advance
  EXPECT_EQ(digits->allMatchRanges("é😀12 x34"), (std::vector<Utf16Range>{{3, 2}, {7, 2}}));
  EXPECT_EQ(Regex::compile("\\b")->allMatchRanges("ab c"), (std::vector<Utf16Range>{{0, 0}, {2, 0}, {3, 0}, {4, 0}}));
}

TEST(Regex, IllFormedUtf8DoesNotCrash) {
  const auto b = Regex::compile("b");
  EXPECT_EQ(b->firstMatch("a\xff" "b")->range, (Utf16Range{2, 1}));
  EXPECT_EQ(Regex::compile("[^a-z]")->replaceAll("a\xc3z", ""), "az");
  const auto odd = Regex::compile("\xff+");
  ASSERT_TRUE(odd);
  EXPECT_TRUE(odd->find("\xfe"));  // both read as U+FFFD
}

}  // namespace tivaro::platform
