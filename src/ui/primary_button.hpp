#pragma once
// The main call to action of a screen (continue, send, done...), with the module's filled capsule
// look. A component is a view value: build it from its fields and place it where a node goes;
// modifiers go on its body, whose root is the button itself:
//
//   PrimaryButton(ConnectionObserver::shared(), bind(vm->isContinueDisabled),
//                 [vm] { vm->continueTapped(); }, localizedString("tvk_continue_button"))
//       .body()
//       .accessibilityIdentifier("continueButton")
//
// Taps are debounced: after a tap that ran the action, taps within the next second are ignored
// (the window runs from the last accepted tap, measured on the view environment's scheduler).
// While `isDisabled` is true taps do nothing and the button looks dimmed; while the device is
// offline the button ignores touches but keeps its look. The last accepted tap (the view-local
// `lastTap`) belongs to the button's place in the tree and starts absent.
#include <functional>
#include <string>

#include "platform/ui/binding.hpp"
#include "platform/ui/node.hpp"

namespace tivaro {

class ConnectionObserver;

// The capsule look: bold 18 pt title in `buttonText` on a `buttonColor` capsule with a 1 pt
// outline of the fill colour; dimmed to 30% while `isDisabled`; the fill darkens while pressed.
struct PrimaryButtonStyle {
  platform::Binding<bool> isDisabled;

  platform::Node operator()(platform::Node label, bool isPressed) const;
};

struct PrimaryButton {
  const ConnectionObserver& connection;  // observed: the screen renders again when connectivity changes
  platform::Binding<bool> isDisabled;
  std::function<void()> action;
  std::string title;  // shown as given (already localised)

  PrimaryButton(const ConnectionObserver& connection, platform::Binding<bool> isDisabled, std::function<void()> action,
                std::string title);

  platform::Node body() const;
  operator platform::Node() const { return body(); }  // NOLINT: placed like any node
};

}  // namespace tivaro
