/*
 * Checks each text style view against an expected table of name, font, tracking, line spacing,
 * colour and underline, and that every one wraps rather than truncates. Each row builds a node
 * from a string and reads its first TextStyleMod and FixedSizeMod. Further tests show that only a
 * style with its own colour overrides the enclosing foreground, and that a font that is not
 * registered falls back to the system font of the same size and weight.
 */
#include "ui/text_styles.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "platform/ui/font_registry.hpp"
#include "platform/ui/node_data.hpp"
#include "support/configuration_scope.hpp"
#include "support/module_test_host.hpp"
#include "tivaro/tivaro_appearance.hpp"

namespace tivaro {
namespace {

using platform::Font;
using platform::FontWeight;
using platform::Node;
using platform::ViewColor;

// An empty optional means the style leaves that property unset.
struct Row {
  std::function<Node(std::string)> build;
  const char* name;
  Font font;
  std::optional<double> tracking;
  std::optional<double> lineSpacing;
  std::optional<ViewColor> color;
  bool underline;
};

// Builds a Font that is regular and upright unless told otherwise.
Font named(const char* name, double size, FontWeight weight = FontWeight::regular, bool italic = false) {
  return Font{name, size, weight, italic};
}

const std::vector<Row>& rows() {
  static const auto none = std::nullopt;
  // Thirteen rows for twelve styles: BodyLinkText appears twice, once for each value of its second
  // argument, which switches the font from Regular to Bold.
  static const std::vector<Row> table = {
      {PageHeader, "PageHeader", named("SFProText-Bold", 28, FontWeight::bold), 0.24, 8, ViewColor(ColorRole::text), false},
      {TitleScreenText, "TitleScreenText", named("SFProText-Bold", 28, FontWeight::bold), -0.14, 8,
       ViewColor(ColorRole::text), false},
      {TitleSectionText, "TitleSectionText", named("SFProText-Bold", 18, FontWeight::bold), none, 6, none, false},
      {BodyText, "BodyText", named("SFProText-Regular", 16), none, 6, none, false},
      {BodyImportantText, "BodyImportantText", named("SFProText-Bold", 16, FontWeight::bold), none, 6, none, false},
      {[](std::string t) { return BodyLinkText(std::move(t), false); }, "BodyLinkText", named("SFProText-Regular", 16),
       0.16, 6, none, true},
      {[](std::string t) { return BodyLinkText(std::move(t), true); }, "BodyLinkText",
       named("SFProText-Bold", 16, FontWeight::bold), 0.16, 6, none, true},
      {BodySmallText, "BodySmallText", named("SFProText-Regular", 14), none, 6, none, false},
      {BodySmallImportantText, "BodySmallImportantText", named("SFProText-Bold", 14, FontWeight::bold), none, 6, none,
       false},
      {BodySmallImportantUnderlineText, "BodySmallImportantUnderlineText",
       named("SFProText-Bold", 14, FontWeight::bold), none, 6, none, true},
      {DisclousureText, "DisclousureText", named("SFProText-Regular", 12), none, 6, none, false},
      {CalloutText, "CalloutText", named("SFProText-RegularItalic", 12, FontWeight::regular, true), none, 6, none,
       false},
      {BodyXSmallText, "BodyXSmallText", named("SFProText-Regular", 12), none, none, none, false},
  };
  return table;
}

TEST(TextStyles, EachStyleViewShowsItsRowOfTheTableAndWrapsInsteadOfTruncating) {
  testing::ConfigurationScope configuration;  // the default appearance registers the fonts
  // textStyleTable() counts each style once, BodyLinkText included.
  ASSERT_EQ(textStyleTable().size(), 12u);
  for (const auto& row : rows()) {
    SCOPED_TRACE(row.name);
    const Node node = row.build("A long text that wraps onto several lines");
    // The first text style modifier on the built node.
    const auto* style = node.data().first<platform::detail::TextStyleMod>();
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->style.name, row.name);
    EXPECT_EQ(style->style.font, row.font);
    EXPECT_EQ(style->style.tracking, row.tracking);
    EXPECT_EQ(style->style.lineSpacing, row.lineSpacing);
    EXPECT_EQ(style->style.color, row.color);
    EXPECT_EQ(style->style.underline, row.underline);
    const auto* fixed = node.data().first<platform::detail::FixedSizeMod>();
    ASSERT_NE(fixed, nullptr);
    EXPECT_FALSE(fixed->horizontal);
    // Fixed size only vertically lets the text grow in height and wrap to the width it is given.
    EXPECT_TRUE(fixed->vertical);
    // No line limit, so no line is cut off.
    EXPECT_EQ(node.data().first<platform::detail::LineLimitMod>(), nullptr);
  }
}

TEST(TextStyles, StyleColourResolvesThroughTheSchemeAndOthersTakeTheEnclosingColour) {
  testing::ConfigurationScope configuration;
  testing::ModuleTestHost host;
  // PageHeader has its own colour; BodyText has none and is expected to take the danger foreground
  // set around both.
  host.show(platform::VStack({PageHeader("Header"), BodyText("Body")}).foreground(ColorRole::danger));
  const auto scheme = configuration->appearance()->colors();
  EXPECT_EQ(host.resolve(*host.find(platform::byText("Header")).foreground()), scheme->text.color());
  EXPECT_EQ(host.resolve(*host.find(platform::byText("Body")).foreground()), scheme->danger.color());
}

TEST(TextStyles, AFontThatIsNotRegisteredFallsBackToTheSystemFontOfTheSameSizeAndWeight) {
  testing::ConfigurationScope configuration;
  // Resetting the registry drops the registered fonts, so the styles must fall back.
  platform::FontRegistry::shared().reset();
  EXPECT_EQ(styles::pageHeader().font, Font::system(28, FontWeight::bold));
  EXPECT_EQ(styles::bodyText().font, Font::system(16));
  Font italic = Font::system(12);
  italic.italic = true;
  // CalloutText keeps italic on the fallback system font.
  EXPECT_EQ(styles::calloutText().font, italic);
}

}  // namespace
}  // namespace tivaro
