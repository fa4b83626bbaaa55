#include "sdk/interaction_observers.hpp"

#include "platform/ui/application.hpp"

namespace tivaro {

platform::Window* activeKeyWindow(platform::Application& application) { return application.keyWindow(); }

}  // namespace tivaro
