/*
 * Draws the primary button and debounces its taps. `PrimaryButtonStyle` dims the fill and the text
 * to 30% opacity while disabled and darkens the capsule while it is pressed. `PrimaryButton::body`
 * shares a `TapMemorySlot` between the tap handler and the embedded `ButtonTitle`. The handler
 * takes the last accepted tap and the scheduler from the slot's memory, and does nothing while
 * that memory is absent.
 */
#include "ui/primary_button.hpp"

#include <chrono>
#include <memory>
#include <utility>

#include "platform/async/main_queue.hpp"
#include "services/connection_observer.hpp"
#include "ui/button_title.hpp"
#include "ui/color_role.hpp"
#include "ui/font_registration.hpp"

namespace tivaro {

using namespace platform;

Node PrimaryButtonStyle::operator()(Node label, bool isPressed) const {
  const bool disabled = isDisabled.get();
  // The outline uses the fill colour too, so at either opacity the capsule has one colour.
  const ViewColor fill = disabled ? ViewColor(ColorRole::buttonColor).opacity(0.3) : ViewColor(ColorRole::buttonColor);
  const ViewColor textColor = disabled ? ViewColor(ColorRole::buttonText).opacity(0.3) : ViewColor(ColorRole::buttonText);
  return std::move(label)
      .font(moduleFont("SFProText-Bold", 18))
      .fixedSize(false, true)
      .lineLimit(2)
      .multilineTextAlignment(TextAlignment::center)
      .frame({.maxWidth = infinity})
      .foreground(textColor)
      .padding(Edge::vertical, 14)
      .padding(Edge::horizontal, 16)
      .overlay(RoundedRectangle(100, true).stroke(fill, {.width = 1}))
      .background(RoundedRectangle(100, true).fill(fill).brightness(isPressed ? -0.1 : 0))
      .compositingGroup();
}

PrimaryButton::PrimaryButton(const ConnectionObserver& connection, Binding<bool> isDisabled,
                             std::function<void()> action, std::string title)
    : connection(connection), isDisabled(std::move(isDisabled)), action(std::move(action)), title(std::move(title)) {}

Node PrimaryButton::body() const {
  auto slot = std::make_shared<tivaro::detail::TapMemorySlot>();
  auto tap = [isDisabled = isDisabled, action = action, slot] {
    // Checked at tap time, so a binding that turned true after rendering still blocks the action.
    if (isDisabled.get()) return;
    const auto& memory = slot->memory;
    if (!memory) return;  // not rendered yet, so nothing could have been tapped
    Scheduler& clock = memory->scheduler ? *memory->scheduler : mainScheduler();
    const TimePoint now = clock.now();
    // The window runs from the last accepted tap; a clock set backwards counts like one set forwards.
    if (memory->lastTap && std::chrono::abs(now - *memory->lastTap) < Duration(1.0)) return;
    memory->lastTap = now;
    if (action) action();
  };
  // Being offline only disables the button, so the style still draws the undimmed look; only
  // `isDisabled` dims it.
  return Button(std::move(tap), Embed<tivaro::detail::ButtonTitle>(connection, title, slot))
      .buttonStyle(PrimaryButtonStyle{isDisabled})
      .disabled(!connection.isConnected().get());
}

}  // namespace tivaro
