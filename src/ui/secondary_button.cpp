/*
 * Pairs a Button, whose title is the shared ButtonTitle, with the outlined style, and disables it
 * from the connection observer's current state.
 */
#include "ui/secondary_button.hpp"

#include <utility>

#include "services/connection_observer.hpp"
#include "ui/button_title.hpp"
#include "ui/color_role.hpp"
#include "ui/font_registration.hpp"

namespace tivaro {

using namespace platform;

Node SecondaryButtonStyle::operator()(Node label, bool /*isPressed*/) const {
  // `isPressed` is ignored, so a pressed button looks the same as a resting one.
  const ViewColor color = isDisabled.get() ? ViewColor(ColorRole::icon) : ViewColor(ColorRole::buttonColor);
  const ShapeSpec capsule = ShapeSpec::roundedRectangle(100, true);
  return std::move(label)
      .font(moduleFont("SFProText-Bold", 18))
      .frame({.maxWidth = infinity})
      .lineLimit(2)
      .multilineTextAlignment(TextAlignment::center)
      .foreground(color)
      .padding(Edge::vertical, 14)
      .padding(Edge::horizontal, 16)
      .background(Shape(capsule).stroke(color, {.width = 2}))
      .contentShape(capsule)
      .compositingGroup();
}

SecondaryButton::SecondaryButton(const ConnectionObserver& connection, std::function<void()> action, std::string title)
    : connection(connection), action(std::move(action)), title(std::move(title)) {}

Node SecondaryButton::body() const {
  // An empty action makes taps do nothing.
  auto tap = [action = action] {
    if (action) action();
  };
  return Button(std::move(tap), Embed<tivaro::detail::ButtonTitle>(connection, title))
      .buttonStyle(SecondaryButtonStyle{Binding<bool>::constant(false)})
      .disabled(!connection.isConnected().get());
}

}  // namespace tivaro
