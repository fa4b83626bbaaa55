/*
 * Builds the card container and the divider line, each painting a scheme colour role as a
 * background that ignores every safe-area edge.
 */
#include "ui/card_view.hpp"

#include <utility>

#include "ui/color_role.hpp"
#include "ui/spacing.hpp"

namespace tivaro {

platform::Node CardView(platform::Node content) {
  using namespace platform;
  // Width and padding apply to the content, so the padding lies inside the coloured background.
  return VStack({.alignment = HAlign::leading},
                {std::move(content)
                     .frame({.maxWidth = infinity, .alignment = Alignment::leading})
                     .padding(standardPadding)})
      .background(ColorRole::foreground, {.ignoresSafeAreaEdges = Edge::all});
}

platform::Node CustomDivider() {
  using namespace platform;
  return Divider().frame({.height = 1}).background(ColorRole::divider, {.ignoresSafeAreaEdges = Edge::all});
}

}  // namespace tivaro
