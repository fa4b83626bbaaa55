/*
 * Applies the navigation modifiers of a pushed screen. The overload that takes a connection builds
 * the kit's back button from the back action and the options. It then hands that button as the
 * leading item to the other overload, which applies the background, title, bar and back-button
 * modifiers in one fixed order.
 */
#include "ui/pushed_screen_chrome.hpp"

#include <utility>

#include "ui/back_button.hpp"

namespace tivaro {

using namespace platform;

Node pushedScreenChrome(Node screen, const ConnectionObserver& connection, std::function<void()> back,
                        PushedScreenChromeOptions options) {
  std::optional<Node> leading;
  if (back) {
    Node button = BackButton(connection, std::move(back), std::move(options.backLoading)).body();
    // Added only when the option is set; when it is unset, no disabled modifier is added beside
    // the loading flag.
    if (options.backDisabled) button = std::move(button).disabled(*options.backDisabled);
    if (!options.backIdentifier.empty()) button = std::move(button).accessibilityIdentifier(options.backIdentifier);
    leading = std::move(button);
  }
  return pushedScreenChrome(std::move(screen), std::move(leading), options);
}

Node pushedScreenChrome(Node screen, std::optional<Node> leading, const PushedScreenChromeOptions& options) {
  // The background goes first, so it lies beneath everything applied after it and fills every
  // safe-area edge.
  if (options.background) {
    screen = std::move(screen).background(*options.background, {.ignoresSafeAreaEdges = Edge::all});
  }
  // The empty title is set in every case, even when the bar is hidden.
  screen = std::move(screen).navigationTitle("");
  if (options.inlineTitle) screen = std::move(screen).navigationBarTitleDisplayMode(TitleDisplayMode::inlineTitle);
  if (options.barHidden) screen = std::move(screen).navigationBarHidden(*options.barHidden);
  screen = std::move(screen).navigationBarBackButtonHidden(options.hidesSystemBack);
  // With no leading item, the bar gets no toolbar item here.
  if (leading) screen = std::move(screen).toolbarItem(ToolbarPlacement::leading, std::move(*leading));
  return screen;
}

}  // namespace tivaro
