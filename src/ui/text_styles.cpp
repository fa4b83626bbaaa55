/*
 * Turns a fixed table of twelve style rows into view-layer text styles. Each `styles::` function
 * looks up its row by the Row index and builds a TextStyle through makeTextStyle. Each builder
 * wraps a Text in that style with its height fixed to the wrapped text. A new TextStyle is built
 * on every call; only the table itself is built once.
 */
#include "ui/text_styles.hpp"

#include <utility>

#include "ui/font_registration.hpp"

namespace tivaro {
namespace {

constexpr std::string_view kBold = "SFProText-Bold";
constexpr std::string_view kRegular = "SFProText-Regular";
constexpr std::string_view kItalic = "SFProText-RegularItalic";

// The enumerators index textStyleTable, so their order must match the table's rows one for one.
// Adding a style means a row here, a row there and a larger array size.
enum Row : std::size_t {
  kPageHeader,
  kTitleScreenText,
  kTitleSectionText,
  kBodyText,
  kBodyImportantText,
  kBodyLinkText,
  kBodySmallText,
  kBodySmallImportantText,
  kBodySmallImportantUnderlineText,
  kDisclousureText,
  kCalloutText,
  kBodyXSmallText,
};

platform::TextStyle styleOf(Row row, bool bold = false) { return makeTextStyle(textStyleTable()[row], bold); }

platform::Node styled(std::string text, platform::TextStyle style) {
  // fixedSize(false, true) leaves the width to the layout but keeps the height the text needs, so
  // wrapped lines are never cut off.
  return platform::Text(std::move(text)).style(std::move(style)).fixedSize(false, true);
}

}  // namespace

const std::array<TextStyleSpec, 12>& textStyleTable() {
  // Each row holds the name, font, bold font, size, tracking, line spacing, colour and underline.
  // The function-local static is built once, on the first call. Only the first two rows set a
  // colour, and BodyXSmallText alone has no line spacing.
  static const std::array<TextStyleSpec, 12> table{{
      {"PageHeader", kBold, {}, 28, 0.24, 8, ColorRole::text, false},
      {"TitleScreenText", kBold, {}, 28, -0.14, 8, ColorRole::text, false},
      {"TitleSectionText", kBold, {}, 18, std::nullopt, 6, std::nullopt, false},
      {"BodyText", kRegular, {}, 16, std::nullopt, 6, std::nullopt, false},
      {"BodyImportantText", kBold, {}, 16, std::nullopt, 6, std::nullopt, false},
      {"BodyLinkText", kRegular, kBold, 16, 0.16, 6, std::nullopt, true},
      {"BodySmallText", kRegular, {}, 14, std::nullopt, 6, std::nullopt, false},
      {"BodySmallImportantText", kBold, {}, 14, std::nullopt, 6, std::nullopt, false},
      {"BodySmallImportantUnderlineText", kBold, {}, 14, std::nullopt, 6, std::nullopt, true},
      {"DisclousureText", kRegular, {}, 12, std::nullopt, 6, std::nullopt, false},
      {"CalloutText", kItalic, {}, 12, std::nullopt, 6, std::nullopt, false},
      {"BodyXSmallText", kRegular, {}, 12, std::nullopt, std::nullopt, std::nullopt, false},
  }};
  return table;
}

platform::TextStyle makeTextStyle(const TextStyleSpec& spec, bool bold) {
  // Example: bodyLinkText(true) reads row 5, whose bold font is non-empty, so it gets
  // SFProText-Bold at 16 pt. For every other row the bold font is empty and `bold` changes
  // nothing.
  const std::string_view fontName = bold && !spec.boldFontName.empty() ? spec.boldFontName : spec.fontName;
  platform::TextStyle style;
  style.name = std::string(spec.name);
  style.font = moduleFont(fontName, spec.size);
  style.tracking = spec.tracking;
  style.lineSpacing = spec.lineSpacing;
  style.underline = spec.underline;
  // Without a colour in the row the style's colour is left as default, so the text takes the
  // enclosing view's foreground.
  if (spec.color) style.color = platform::ViewColor(*spec.color);
  return style;
}

namespace styles {
platform::TextStyle pageHeader() { return styleOf(kPageHeader); }
platform::TextStyle titleScreenText() { return styleOf(kTitleScreenText); }
platform::TextStyle titleSectionText() { return styleOf(kTitleSectionText); }
platform::TextStyle bodyText() { return styleOf(kBodyText); }
platform::TextStyle bodyImportantText() { return styleOf(kBodyImportantText); }
platform::TextStyle bodyLinkText(bool bold) { return styleOf(kBodyLinkText, bold); }
platform::TextStyle bodySmallText() { return styleOf(kBodySmallText); }
platform::TextStyle bodySmallImportantText() { return styleOf(kBodySmallImportantText); }
platform::TextStyle bodySmallImportantUnderlineText() { return styleOf(kBodySmallImportantUnderlineText); }
platform::TextStyle disclousureText() { return styleOf(kDisclousureText); }
platform::TextStyle calloutText() { return styleOf(kCalloutText); }
platform::TextStyle bodyXSmallText() { return styleOf(kBodyXSmallText); }
}  // namespace styles

platform::Node PageHeader(std::string text) { return styled(std::move(text), styles::pageHeader()); }
platform::Node TitleScreenText(std::string text) { return styled(std::move(text), styles::titleScreenText()); }
platform::Node TitleSectionText(std::string text) { return styled(std::move(text), styles::titleSectionText()); }
platform::Node BodyText(std::string text) { return styled(std::move(text), styles::bodyText()); }
platform::Node BodyImportantText(std::string text) { return styled(std::move(text), styles::bodyImportantText()); }
platform::Node BodyLinkText(std::string text, bool bold) { return styled(std::move(text), styles::bodyLinkText(bold)); }
platform::Node BodySmallText(std::string text) { return styled(std::move(text), styles::bodySmallText()); }
platform::Node BodySmallImportantText(std::string text) {
  return styled(std::move(text), styles::bodySmallImportantText());
}
platform::Node BodySmallImportantUnderlineText(std::string text) {
  return styled(std::move(text), styles::bodySmallImportantUnderlineText());
}
platform::Node DisclousureText(std::string text) { return styled(std::move(text), styles::disclousureText()); }
platform::Node CalloutText(std::string text) { return styled(std::move(text), styles::calloutText()); }
platform::Node BodyXSmallText(std::string text) { return styled(std::move(text), styles::bodyXSmallText()); }

}  // namespace tivaro
