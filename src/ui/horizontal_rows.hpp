#pragma once
// Two-sided rows: a label and a value, two arbitrary views, a title and a text button.
#include <functional>
#include <optional>
#include <string>

#include "platform/ui/node.hpp"

namespace tivaro {

// `leftLabel` and `rightLabel` as BodyText at the two edges, aligned to the top; the right one
// wraps with its lines aligned to the trailing edge. Inset left and right by `padding`, or by
// 18 points without one.
platform::Node HorizontalTextView(std::string leftLabel, std::string rightLabel, platform::ViewColor leftLabelColor,
                                  platform::ViewColor rightLabelColor, std::optional<double> padding = std::nullopt);

// `left` and `right` at the two edges, aligned to the top, the right one's text lines aligned to
// the trailing edge. No padding, no colours.
platform::Node HorizontalGridView(platform::Node left, platform::Node right);

// `title` as TitleSectionText in `text` and, when `showButton`, a text button at the trailing
// edge (bold BodyLinkText in `primary`, at most 100 points wide) that calls `function` if there
// is one. Full width, padded at the top by `standardPadding`.
platform::Node HorizontalButtonView(std::string title, std::string buttonText, bool showButton,
                                    std::function<void()> function = nullptr);

}  // namespace tivaro
