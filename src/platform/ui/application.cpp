/*
 * Holds the appearance state and raises appearanceChanged_ whenever the device style, the window
 * override, key-window presence or the bar look changes.
 */
#include "platform/ui/application.hpp"

namespace tivaro::platform {

void Window::setOverrideUserInterfaceStyle(InterfaceStyle style) {
  override_ = style;
  changed_->notify();
}

// The window keeps a pointer to appearanceChanged_, so its override setter notifies it. That
// member is declared before window_, so it exists first.
Application::Application() : window_(new Window(&appearanceChanged_)) {
  // The device style changes on whatever thread sets it; views hear about it here.
  styleObservation_ = observeInterfaceStyle([this](InterfaceStyle) { appearanceChanged_.notify(); });
}

Application::~Application() = default;

void Application::setHasKeyWindow(bool present) {
  hasKeyWindow_ = present;
  appearanceChanged_.notify();
}

ColorScheme Application::colorScheme() const {
  InterfaceStyle style = interfaceStyle();
  // The override counts only while a key window exists. Any style other than dark draws light.
  if (hasKeyWindow_ && window_->overrideUserInterfaceStyle() != InterfaceStyle::unspecified) {
    style = window_->overrideUserInterfaceStyle();
  }
  return style == InterfaceStyle::dark ? ColorScheme::dark : ColorScheme::light;
}

void Application::setNavigationBarAppearance(NavigationBarAppearance appearance) {
  navigationBar_ = std::move(appearance);
  appearanceChanged_.notify();
}

}  // namespace tivaro::platform
