#pragma once
// Internal: what the view host needs of a View beyond its public interface.
#include <functional>
#include <memory>

#include "platform/ui/view.hpp"

namespace tivaro::platform::detail {

struct ViewAccess {
  static void setSignalHandler(View& v, std::function<void()> onChange);
  static void setEnvironment(View& v, std::shared_ptr<const Environment> env);
  // Calls body(), keeping the watches it renews and dropping the ones it no longer makes.
  static Node renderBody(View& v);
  // Moves State/StateObject storage from the instance that held the same identity before.
  static void adoptState(View& next, View& previous);
};

}  // namespace tivaro::platform::detail
