#pragma once
// The application object's side of the module: the key window, whose interface style the module
// forces. Main thread only.
namespace tivaro {

namespace platform {
class Application;
class Window;
}  // namespace platform

// The window that has key status now, or none.
platform::Window* activeKeyWindow(platform::Application& application);

}  // namespace tivaro
