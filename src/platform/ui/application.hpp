#pragma once
// The window model: the application object the module talks to for the key window, the interface
// style, the idle timer, the process-wide navigation-bar look and exclusive touch, plus the
// notifications it raises (became active, text changed in a field or a multi-line text view).
// The view host renders with it and the test driver raises its events:
//
//   if (auto* window = app.keyWindow()) window->setOverrideUserInterfaceStyle(InterfaceStyle::dark);
//   app.didBecomeActive().observe([...] { ... });
//   window->addTapObserver([&] { notifications.post("INTERACTION"); }).release();
//
// Main-thread only. The device's interface style is the process-wide one of interface_style.hpp.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "../async/cancellable.hpp"
#include "../async/change_signal.hpp"
#include "../async/subscriber_list.hpp"
#include "interface_style.hpp"
#include "view_color.hpp"

namespace tivaro::platform {

enum class PanState : std::uint8_t { possible, began, changed, ended, cancelled, failed };

// The navigation bar's process-wide look (standard, compact and scroll-edge alike).
struct NavigationBarAppearance {
  bool transparentBackground = false;
  std::optional<ViewColor> backgroundColor;
  std::optional<ViewColor> shadowColor;
  std::optional<ViewColor> titleColor;
  std::optional<Font> titleFont;
  std::optional<ViewColor> largeTitleColor;
  std::optional<Font> largeTitleFont;
  bool operator==(const NavigationBarAppearance&) const = default;
};

class Window {
 public:
  // The style forced on this window's content; unspecified follows the device.
  InterfaceStyle overrideUserInterfaceStyle() const { return override_; }
  void setOverrideUserInterfaceStyle(InterfaceStyle style);

  // Observers see every tap and every pan state in the window; they never consume the touch,
  // so the view under it still gets it. Dropping the handle removes the observer.
  [[nodiscard]] Cancellable addTapObserver(std::function<void()> observer) { return taps_.add(std::move(observer)); }
  [[nodiscard]] Cancellable addPanObserver(std::function<void(PanState)> observer) {
    return pans_.add(std::move(observer));
  }
  std::size_t tapObserverCount() const { return taps_.size(); }
  std::size_t panObserverCount() const { return pans_.size(); }

  // A person's touches, as the host's input (or the test driver) delivers them.
  void deliverTap() const { taps_.notify(); }
  void deliverPan(PanState state) const { pans_.notify(state); }

 private:
  friend class Application;
  explicit Window(ChangeSignal* changed) : changed_(changed) {}
  ChangeSignal* changed_;
  InterfaceStyle override_ = InterfaceStyle::unspecified;
  detail::SubscriberList<> taps_;
  detail::SubscriberList<PanState> pans_;
};

// A connected scene. Only a window scene has a trait collection, and so a style; `style` none
// follows the device.
struct Scene {
  bool isWindowScene = true;
  std::optional<InterfaceStyle> style;

  // The style of the scene's trait collection; unspecified for a scene that is not a window scene.
  InterfaceStyle interfaceStyle() const {
    if (!isWindowScene) return InterfaceStyle::unspecified;
    return style.value_or(currentInterfaceStyle());
  }
};

class Application {
 public:
  Application();
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // The window that has key status, or none (a host may run without one).
  Window* keyWindow() { return hasKeyWindow_ ? window_.get() : nullptr; }
  void setHasKeyWindow(bool present);

  // The connected scenes in the order the application yields them; by default one window scene
  // following the device.
  const std::vector<Scene>& connectedScenes() const { return scenes_; }
  void setConnectedScenes(std::vector<Scene> scenes) { scenes_ = std::move(scenes); }

  // The device's style (the current trait collection).
  InterfaceStyle interfaceStyle() const { return currentInterfaceStyle(); }
  // What views are drawn with: the key window's override, else the device's style;
  // unspecified draws light.
  ColorScheme colorScheme() const;

  bool idleTimerDisabled() const { return idleTimerDisabled_; }
  void setIdleTimerDisabled(bool disabled) { idleTimerDisabled_ = disabled; }
  // Views created afterwards handle touches exclusively.
  bool exclusiveTouch() const { return exclusiveTouch_; }
  void setExclusiveTouch(bool on) { exclusiveTouch_ = on; }

  const NavigationBarAppearance& navigationBarAppearance() const { return navigationBar_; }
  void setNavigationBarAppearance(NavigationBarAppearance appearance);

  // Raised when the application becomes active again (the host or a test calls becomeActive()).
  ChangeSignal& didBecomeActive() { return becameActive_; }
  void becomeActive() { becameActive_.notify(); }
  // Raised after every user edit in any single-line field / multi-line text view.
  ChangeSignal& textFieldDidChange() { return textFieldChanged_; }
  ChangeSignal& textViewDidChange() { return textViewChanged_; }
  // Anything that changes how views draw (style, override, bar look): hosts render again.
  ChangeSignal& appearanceChanged() { return appearanceChanged_; }

 private:
  ChangeSignal appearanceChanged_;
  ChangeSignal becameActive_;
  ChangeSignal textFieldChanged_;
  ChangeSignal textViewChanged_;
  std::unique_ptr<Window> window_;
  std::vector<Scene> scenes_{Scene{}};
  bool hasKeyWindow_ = true;
  bool idleTimerDisabled_ = false;
  bool exclusiveTouch_ = false;
  NavigationBarAppearance navigationBar_;
  InterfaceStyleObservation styleObservation_;
};

}  // namespace tivaro::platform
