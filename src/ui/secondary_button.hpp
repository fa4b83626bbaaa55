#pragma once
// A secondary action (cancel, add another, view details): the title and a 2 pt capsule outline
// in `buttonColor`, no fill. Every tap runs the action (no debounce); while the device is offline
// the button ignores touches but keeps its look. Place it like a node; modifiers go on `body()`:
//
//   SecondaryButton(ConnectionObserver::shared(), [vm] { vm->cancelTapped(); }, cancelTitle)
//       .body()
//       .accessibilityIdentifier("cancelButton")
#include <functional>
#include <string>

#include "platform/ui/binding.hpp"
#include "platform/ui/node.hpp"

namespace tivaro {

class ConnectionObserver;

// The outlined look: bold 18 pt title and outline in `buttonColor`, or in `icon` while
// `isDisabled`; the whole capsule (its transparent inside too) takes taps.
struct SecondaryButtonStyle {
  platform::Binding<bool> isDisabled;

  platform::Node operator()(platform::Node label, bool isPressed) const;
};

struct SecondaryButton {
  const ConnectionObserver& connection;  // observed: the screen renders again when connectivity changes
  std::function<void()> action;
  std::string title;  // shown as given (already localised)

  SecondaryButton(const ConnectionObserver& connection, std::function<void()> action, std::string title);

  platform::Node body() const;
  operator platform::Node() const { return body(); }  // NOLINT: placed like any node
};

}  // namespace tivaro
