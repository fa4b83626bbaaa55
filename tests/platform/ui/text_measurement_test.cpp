#include "platform/ui/text_measurement_cache.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/ui/text_layout.hpp"
#include "support/module_fonts.hpp"

namespace tivaro::platform {
namespace {

using detail::clearTextMeasurements;
using detail::textLayoutsMade;

void expectSame(const TextMeasurement& a, const TextMeasurement& b, const std::string& what) {
  EXPECT_EQ(a.size.width, b.size.width) << what;
  EXPECT_EQ(a.size.height, b.size.height) << what;
  EXPECT_EQ(a.lineCount, b.lineCount) << what;
  EXPECT_EQ(a.truncated, b.truncated) << what;
  EXPECT_EQ(a.firstBaseline, b.firstBaseline) << what;
}

// A text offered a width its lines fit in is answered by its unbounded measurement, and that
// answer is exactly what laying it out at that width gives; a line limit that cut the unbounded
// lines, or a width too narrow, still lays it out.
TEST(TextMeasurement, AWideEnoughWidthIsAnsweredByTheUnboundedLinesWithTheSameResult) {
  testing::registerModuleFonts();
  TextLook plain;
  plain.font = Font::named("SFProText-Regular", 16);
  TextLook tracked = plain;
  tracked.tracking = 2;
  TextLook centred = plain;
  centred.alignment = TextAlignment::center;
  TextLook fixedLines = plain;
  fixedLines.lineHeight = 24;
  TextLook oneLine = plain;
  oneLine.lineLimit = 1;
  const std::vector<TextSpan> boldWord{TextSpan{.range = {0, 4}, .bold = true}};
  struct Case {
    std::string name;
    std::string text;
    std::vector<TextSpan> spans;
    TextLook look;
    double extra;  // the width offered beyond the unbounded width
    bool answered;
  };
  const std::vector<Case> cases = {
      {"plain", "Send money home", {}, plain, 40, true},
      {"half a point wider", "Send money home", {}, plain, 0.5, true},
      {"tracked", "Send money home", {}, tracked, 10, true},
      {"centred", "Send money home", {}, centred, 100, true},
      {"fixed line height, two lines", "Send money\nhome today", {}, fixedLines, 5, true},
      {"bold span", "Send money home", boldWord, plain, 5, true},
      {"one-line limit under a newline", "Send money\nhome", {}, oneLine, 30, false},
      {"narrower than the lines", "Send money home", {}, plain, -30, false},
  };
  for (const auto& c : cases) {
    clearTextMeasurements();
    const TextMeasurement unbounded = measureText(c.text, c.spans, c.look, std::nullopt);
    const double width = std::ceil(unbounded.size.width) + c.extra;
    const std::size_t before = textLayoutsMade();
    const TextMeasurement answered = measureText(c.text, c.spans, c.look, width);
    EXPECT_EQ(textLayoutsMade() - before, c.answered ? 0u : 1u) << c.name;

    clearTextMeasurements();
    expectSame(answered, measureText(c.text, c.spans, c.look, width), c.name);
  }
}

TEST(TextMeasurement, EachDistinctWidthIsLaidOutOnce) {
  TextLook look;
  clearTextMeasurements();
  const std::size_t before = textLayoutsMade();
  for (int pass = 0; pass < 3; ++pass) {
    for (double width : {0.0, 20.0, 35.5}) measureText("A text that wraps at narrow widths", {}, look, width);
    measureText("A text that wraps at narrow widths", {}, look, std::nullopt);
    measureText("A text that wraps at narrow widths", {}, look, infinity);  // the same as no width
  }
  EXPECT_EQ(textLayoutsMade() - before, 4u);
}

// A full cache drops the least recently used text, not everything: the texts in use stay.
TEST(TextMeasurement, AFullCacheDropsTheLeastRecentlyUsedText) {
  TextLook look;
  clearTextMeasurements();
  const std::size_t capacity = detail::setTextMeasurementCapacity(3);
  auto layoutsFor = [&](const char* text) {
    const std::size_t before = textLayoutsMade();
    measureText(text, {}, look, std::nullopt);
    return textLayoutsMade() - before;
  };
  EXPECT_EQ(layoutsFor("a"), 1u);
  EXPECT_EQ(layoutsFor("b"), 1u);
  EXPECT_EQ(layoutsFor("c"), 1u);
  EXPECT_EQ(layoutsFor("a"), 0u);  // used again: now the most recent
  EXPECT_EQ(layoutsFor("d"), 1u);  // drops "b"
  EXPECT_EQ(layoutsFor("a"), 0u);
  EXPECT_EQ(layoutsFor("c"), 0u);
  EXPECT_EQ(layoutsFor("d"), 0u);
  EXPECT_EQ(layoutsFor("b"), 1u);
  detail::setTextMeasurementCapacity(capacity);
}

}  // namespace
}  // namespace tivaro::platform
