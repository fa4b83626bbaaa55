/*
 * Shows the disclaimer as small body text in the secondary colour, free to grow tall so it wraps,
 * with standard padding on all sides.
 */
#include "ui/disclaimer_view.hpp"

#include <utility>

#include "ui/color_role.hpp"
#include "ui/spacing.hpp"
#include "ui/text_styles.hpp"

namespace tivaro {

platform::Node DisclaimerView(std::string disclaimer) {
  using platform::Edge;
  return BodySmallText(std::move(disclaimer))
      .fixedSize(false, true)
      .foreground(ColorRole::textSecondary)
      .padding(Edge::horizontal, standardPadding)
      .padding(Edge::vertical, standardPadding);
}

}  // namespace tivaro
