/*
 * Builds three kinds of two-sided rows as horizontal stacks. In each one a Spacer pushes the two
 * sides to opposite edges, and both sides are top- or centre-aligned.
 */
#include "ui/horizontal_rows.hpp"

#include <utility>

#include "ui/color_role.hpp"
#include "ui/spacing.hpp"
#include "ui/text_styles.hpp"

namespace tivaro {

using namespace platform;

Node HorizontalTextView(std::string leftLabel, std::string rightLabel, ViewColor leftLabelColor,
                        ViewColor rightLabelColor, std::optional<double> padding) {
  // `fixedSize(false, true)` lets the right label wrap across the width while taking its full
  // height, so long values grow downward rather than being truncated.
  return HStack({.alignment = VAlign::top},
                {
                    BodyText(std::move(leftLabel)).foreground(std::move(leftLabelColor)),
                    Spacer(),
                    BodyText(std::move(rightLabel))
                        .fixedSize(false, true)
                        .multilineTextAlignment(TextAlignment::trailing)
                        .foreground(std::move(rightLabelColor)),
                })
      .padding(Edge::horizontal, padding.value_or(18));
}

Node HorizontalGridView(Node left, Node right) {
  return HStack({.alignment = VAlign::top},
                {std::move(left), Spacer(), std::move(right).multilineTextAlignment(TextAlignment::trailing)});
}

Node HorizontalButtonView(std::string title, std::string buttonText, bool showButton, std::function<void()> function) {
  return HStack({.alignment = VAlign::center},
                {
                    TitleSectionText(std::move(title)).foreground(ColorRole::text),
                    Spacer(),
                    If(showButton,
                       Button(
                           [function = std::move(function)] {
                             // `function` defaults to nullptr, so without this test a tap on a
                             // button built with no handler would call an empty function.
                             if (function) function();
                           },
                           BodyLinkText(std::move(buttonText), true)
                               .foreground(ColorRole::primary)
                               .frame({.maxWidth = 100, .alignment = Alignment::trailing}))),
                })
      .frame({.maxWidth = infinity})
      .padding(Edge::top, standardPadding);
}

}  // namespace tivaro
