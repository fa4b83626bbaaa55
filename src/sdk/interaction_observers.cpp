/*
 * Turns user activity into "INTERACTION" notifications by attaching observers to the application's
 * text-change streams and to the key window's taps and pans.
 */
#include "sdk/interaction_observers.hpp"

#include <string>

#include "platform/async/notification_center.hpp"
#include "platform/ui/application.hpp"

namespace tivaro {

namespace {

void postInteraction() { platform::NotificationCenter::defaultCenter().post(kInteractionNotification); }

bool panCounts(platform::PanState state) {
  using platform::PanState;
  // Only terminal states count, so a drag posts once when it is over rather than on each movement.
  return state == PanState::ended || state == PanState::cancelled || state == PanState::failed;
}

}  // namespace

platform::Window* activeKeyWindow(platform::Application& application) { return application.keyWindow(); }

void addInteractionObservers(platform::Application& application) {
  // Kept for the life of the application object: the observations are never removed.
  application.textFieldDidChange().observe(postInteraction).release();
  application.textViewDidChange().observe(postInteraction).release();

  platform::Window* window = activeKeyWindow(application);
  // Without a key window, only the two text-change observations are installed.
  if (!window) return;
  window->addTapObserver(postInteraction).release();
  window
      ->addPanObserver([](platform::PanState state) {
        if (panCounts(state)) postInteraction();
      })
      .release();
}

}  // namespace tivaro
