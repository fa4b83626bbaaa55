#pragma once
// The navigation chrome of a screen pushed onto the module's stack: the screen's background under
// every safe area, an empty inline title, the platform's back button hidden, and the kit's
// `BackButton` leading the bar with the screen's own back action. What a screen does differently
// is an option:
//
//   return pushedScreenChrome(std::move(content), currentConnection(), [this] { backTapped(); },
//                             {.backIdentifier = "transferListBackButton"})
//       .onAppear([this] { appeared(); });
//
// The modifiers go on the node given, in a fixed order (background first), so a screen places the
// call where its own background belongs among its other modifiers.
#include <functional>
#include <optional>
#include <string>

#include "platform/ui/binding.hpp"
#include "platform/ui/node.hpp"
#include "ui/color_role.hpp"

namespace tivaro {

class ConnectionObserver;

struct PushedScreenChromeOptions {
  // Painted behind the screen under every safe area; none where the content paints its own.
  std::optional<ColorRole> background = ColorRole::background;
  // False leaves the title's display mode to the platform (automatic).
  bool inlineTitle = true;
  // False keeps the platform's own back button, for a flow's first screen that has no back of its own.
  bool hidesSystemBack = true;
  // The whole bar hidden while true (the review while a transfer is submitted); unset leaves it shown.
  std::optional<bool> barHidden{};
  // The kit's back button: its loading flag (disabled while true), a disabled state of the
  // screen's own beside it, and its accessibility identifier (none when empty).
  platform::Binding<bool> backLoading = platform::Binding<bool>::constant(false);
  std::optional<bool> backDisabled{};
  std::string backIdentifier{};
};

// The chrome with the kit's `BackButton` running `back` while `connection` is online; an empty
// `back` leaves the bar without a leading item.
platform::Node pushedScreenChrome(platform::Node screen, const ConnectionObserver& connection,
                                  std::function<void()> back, PushedScreenChromeOptions options = {});

// The chrome with a leading item of the screen's own instead of the kit's back button (none when
// absent); the back-button options do not apply.
platform::Node pushedScreenChrome(platform::Node screen, std::optional<platform::Node> leading,
                                  const PushedScreenChromeOptions& options = {});

}  // namespace tivaro
