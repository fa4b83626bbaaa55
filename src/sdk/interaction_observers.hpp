#pragma once
// The application object's side of the module: the key window, and the detection of user activity
// anywhere in it. Every tap, every pan once it is over (ended, cancelled or failed) and every edit
// of any text field or text view posts "INTERACTION" on the default notification centre, which
// restarts the session timer of the shown root container. The observers never consume a touch,
// so the views underneath still get it. Main thread only.
#include <string_view>

namespace tivaro {

namespace platform {
class Application;
class Window;
}  // namespace platform

// Posted with no payload for each counted activity.
inline constexpr std::string_view kInteractionNotification = "INTERACTION";

// The window that has key status now, or none.
platform::Window* activeKeyWindow(platform::Application& application);

// Installs the detection: the two text-change observations, then, when there is a key window, a
// tap and a pan observer on it. Nothing is ever removed and nothing guards against a second call:
// each call adds its own observers (one activity then posts once per installation), and a key
// window that replaces this one gets none until the next call.
void addInteractionObservers(platform::Application& application);

}  // namespace tivaro
