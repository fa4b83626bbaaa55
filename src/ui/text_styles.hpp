#pragma once
// The module's twelve text styles. Screens never style texts themselves: they show a text in one
// of these looks, by builder (`BodyText(label)`) or by style (`Text(t).style(styles::bodyText())`).
// Every style wraps onto as many lines as its text needs (its height is fixed to the wrapped
// text's, never cut short) while its width follows the layout. A style without a colour draws
// in the foreground colour of the enclosing view. A font that is not registered falls back to
// the system font of the same size and weight, decided when the style is built.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/node.hpp"
#include "ui/color_role.hpp"

namespace tivaro {

// One row of the style table.
struct TextStyleSpec {
  std::string_view name;       // "BodyText"
  std::string_view fontName;   // "SFProText-Regular"
  std::string_view boldFontName;  // the font with `bold` set (BodyLinkText only), else empty
  double size = 0;
  std::optional<double> tracking;     // extra space between characters, points
  std::optional<double> lineSpacing;  // extra space between lines, points
  std::optional<ColorRole> color;     // none: the enclosing view's foreground
  bool underline = false;
};

// The twelve styles, in this order: PageHeader, TitleScreenText, TitleSectionText, BodyText,
// BodyImportantText, BodyLinkText, BodySmallText, BodySmallImportantText,
// BodySmallImportantUnderlineText, DisclousureText, CalloutText, BodyXSmallText.
const std::array<TextStyleSpec, 12>& textStyleTable();

// The view-layer style of a row; `bold` picks the row's bold font when it has one.
platform::TextStyle makeTextStyle(const TextStyleSpec& spec, bool bold = false);

namespace styles {
platform::TextStyle pageHeader();
platform::TextStyle titleScreenText();
platform::TextStyle titleSectionText();
platform::TextStyle bodyText();
platform::TextStyle bodyImportantText();
platform::TextStyle bodyLinkText(bool bold);
platform::TextStyle bodySmallText();
platform::TextStyle bodySmallImportantText();
platform::TextStyle bodySmallImportantUnderlineText();
platform::TextStyle disclousureText();
platform::TextStyle calloutText();
platform::TextStyle bodyXSmallText();
}  // namespace styles

// The style views: the text (already localised) in its style, wrapping, height fixed.
platform::Node PageHeader(std::string text);
platform::Node TitleScreenText(std::string text);
platform::Node TitleSectionText(std::string text);
platform::Node BodyText(std::string text);
platform::Node BodyImportantText(std::string text);
platform::Node BodyLinkText(std::string text, bool bold);
platform::Node BodySmallText(std::string text);
platform::Node BodySmallImportantText(std::string text);
platform::Node BodySmallImportantUnderlineText(std::string text);
platform::Node DisclousureText(std::string text);
platform::Node CalloutText(std::string text);
platform::Node BodyXSmallText(std::string text);

}  // namespace tivaro
