/*
 * Draws the secondary title as one text in the regular 16-point face with 20-point lines. The
 * first occurrence of `clickable` is restyled as a bold, underlined primary-colour link that calls
 * onClick when tapped. The line spacing is measured at draw time, and the text is capped at the
 * screen width less 32 points.
 */
#include "features/recipients/who_sending_money_title_view_represatable.hpp"

#include <algorithm>

#include "platform/text/text.hpp"
#include "platform/ui/text_layout.hpp"
#include "ui/color_role.hpp"
#include "ui/font_registration.hpp"
#include "ui/main_screen.hpp"

namespace tivaro {

using namespace platform;

namespace {

constexpr double kFontSize = 16;
constexpr double kLineHeight = 20;

Font regularFont() { return moduleFont("SFProText-Regular", kFontSize); }

// The extra space that makes each line of the regular face exactly 20 points high.
double lineSpacingForFixedHeight() {
  TextLook look;
  look.font = regularFont();
  // Measuring "Ag" takes in both the ascender and the descender. For example, a natural line
  // height of 19 gives a spacing of 1. Anything 20 or taller is clamped to 0, so the lines are
  // never squeezed together.
  const double natural = measureText("Ag", {}, look, std::nullopt).size.height;
  return std::max(0.0, kLineHeight - natural);
}

}  // namespace

std::vector<TextSpan> WhoSendingMoneyTitleViewRepresatable::makeAttributedTitle() const {
  std::vector<TextSpan> spans;
  spans.push_back({.range = {0, utf16Length(fullString)},
                   .font = regularFont(),
                   .color = ViewColor(ColorRole::textSecondary)});
  // This guard is needed because find on an empty string would match at 0 and turn an empty range
  // into a link.
  if (clickable.empty()) return spans;
  const auto at = fullString.find(clickable);
  if (at == std::string::npos) return spans;
  // The byte offset that find returns is converted, because span ranges count UTF-16 units. For
  // example, an "é" before the match is 2 bytes but only 1 unit.
  spans.push_back({.range = {utf16OffsetFromUtf8(fullString, at), utf16Length(clickable)},
                   .font = moduleFont("SFProText-Bold", kFontSize),
                   .color = ViewColor(ColorRole::primary),
                   .underline = true,
                   .tracking = 0.14,
                   .link = TextLink{.onTap = [onClick = onClick] {
                     // A link with no onClick set does nothing when tapped.
                     if (onClick) onClick();
                   }}});
  return spans;
}

Node WhoSendingMoneyTitleViewRepresatable::body() const {
  // fixedSize(false, true) lets the text wrap within the width cap and grow to the height it
  // needs, instead of being truncated.
  return Text(fullString, makeAttributedTitle())
      .font(regularFont())
      .foreground(ColorRole::textSecondary)
      .lineSpacing(lineSpacingForFixedHeight())
      .fixedSize(false, true)
      .frame({.maxWidth = mainScreenWidth() - 32, .alignment = Alignment::leading});
}

}  // namespace tivaro
