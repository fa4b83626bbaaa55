#pragma once
// The back control in the leading slot of a screen's navigation bar: a "chevron.left" symbol in
// `primary`. It is disabled while the screen's `isLoading` is true; offline it stays enabled but a
// tap does nothing. Connectivity is read at tap time, not observed:
//
//   .toolbarItem(ToolbarPlacement::leading,
//                BackButton(ConnectionObserver::shared(), [vm] { vm->backTapped(); }, bind(vm->isLoading)))
#include <functional>

#include "platform/ui/binding.hpp"
#include "platform/ui/node.hpp"

namespace tivaro {

class ConnectionObserver;

struct BackButton {
  const ConnectionObserver& connection;  // read when tapped
  std::function<void()> action;
  platform::Binding<bool> isLoading;

  BackButton(const ConnectionObserver& connection, std::function<void()> action, platform::Binding<bool> isLoading);

  platform::Node body() const;
  operator platform::Node() const { return body(); }  // NOLINT: placed like any node
};

}  // namespace tivaro
