/*
 * Renders the back control as a button that is disabled while the loading binding reads true. A
 * tap checks connectivity at that moment and runs the action only when connected and an action is
 * set.
 */
#include "ui/back_button.hpp"

#include <utility>

#include "services/connection_observer.hpp"
#include "ui/color_role.hpp"

namespace tivaro {

using namespace platform;

BackButton::BackButton(const ConnectionObserver& connection, std::function<void()> action, Binding<bool> isLoading)
    : connection(connection), action(std::move(action)), isLoading(std::move(isLoading)) {}

Node BackButton::body() const {
  // Captures the observer by address, so it must outlive every rendered button.
  auto tap = [connection = &connection, action = action] {
    if (connection->isConnected().get() && action) action();
  };
  return Button(std::move(tap), SystemImage("chevron.left").foreground(ColorRole::primary)).disabled(isLoading.get());
}

}  // namespace tivaro
