#include "ui/markdown_text.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tivaro {
namespace {

// A span as "B3+2" (bold from UTF-16 offset 3, 2 long) or "I0+1" (italic).
std::vector<std::string> describe(const std::vector<platform::TextSpan>& spans) {
  std::vector<std::string> out;
  for (const auto& s : spans) {
    out.push_back(std::string(s.bold ? "B" : "") + (s.italic ? "I" : "") + std::to_string(s.range.location) + "+" +
                  std::to_string(s.range.length));
  }
  return out;
}

struct Case {
  std::string markdown;
  std::string text;
  std::vector<std::string> spans;
};

TEST(InlineMarkdown, StrongAndEmphasisFollowTheFlankingRules) {
  const std::vector<Case> cases = {
      {"end in **58** seconds", "end in 58 seconds", {"B7+2"}},
      {"**-1**", "-1", {"B0+2"}},
      {"a __b__ *c* _d_", "a b c d", {"B2+1", "I4+1", "I6+1"}},
      {"***both***", "both", {"B0+4", "I0+4"}},
      {"***a**", "*a", {"B1+1"}},
      {"snake_case_name", "snake_case_name", {}},
      {"2 * 3 * 4", "2 * 3 * 4", {}},
      {"**unclosed and *half", "**unclosed and *half", {}},
      {"\\*kept\\* and \\_this\\_", "*kept* and _this_", {}},
      {"100% **sure**!", "100% sure!", {"B5+4"}},
      {"😀 **x**", "😀 x", {"B3+1"}},  // the emoji takes two UTF-16 units
      {"", "", {}},
      {"\xcc\xe6*\xb8*", "\uFFFD\uFFFD\uFFFD", {"I2+1"}},  // broken UTF-8 reads as U+FFFD, one unit each
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.markdown);
    const auto parsed = parseInlineMarkdown(c.markdown);
    EXPECT_EQ(parsed.text, c.text);
    EXPECT_EQ(describe(parsed.spans), c.spans);
  }
}

TEST(InlineMarkdown, ThirtyTwoKilobytesOfAlternatingDelimitersPairNeighbours) {
  // Pairing once read back over every earlier delimiter for each closer: seconds for this text.
  std::string markdown;
  for (int i = 0; i < 16 * 1024; ++i) markdown += "*a";
  const auto parsed = parseInlineMarkdown(markdown);
  EXPECT_EQ(parsed.text, std::string(16 * 1024, 'a'));
  ASSERT_EQ(parsed.spans.size(), 8u * 1024);
  EXPECT_EQ(describe({parsed.spans.front(), parsed.spans.back()}), (std::vector<std::string>{"I0+1", "I16382+1"}));
}

}  // namespace
}  // namespace tivaro
