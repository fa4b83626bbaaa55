#pragma once
// The one view through which screens show a failure of the service layer: while the bound
// failure holds a value, its message (verbatim) as a danger inline alert that slides in from
// `animationEntryPoint`, optionally with a "tvk_error_try_again" retry button. Screens bind it to
// their view model's published error, which also carries the offline failure:
//
//   Embed<ErrorBanner>(bind(vm_->error), /*hideOnAction=*/false, [vm = vm_] { vm->reload(); },
//                      /*showButton=*/true, ColorRole::danger, Edge::top)
//       .accessibilityIdentifier("errorBanner")
//
// The banner never writes the failure. A retry tap hides the banner first when `hideOnAction`
// is set, and 0.2 s later (main scheduler) calls `action` only if the device is online then.
#include <functional>
#include <optional>

#include "platform/ui/binding.hpp"
#include "platform/ui/view.hpp"
#include "services/api_error.hpp"
#include "services/connection_observer.hpp"

namespace tivaro {

class ErrorBanner final : public platform::View {
 public:
  // `backgroundColor` is kept for the callers (they hand over the danger role); the drawing takes
  // its colours from the danger alert. `connection` is the shared observer outside tests.
  ErrorBanner(platform::Binding<std::optional<APIFailure>> failure, bool hideOnAction, std::function<void()> action,
              bool showButton, platform::ViewColor backgroundColor, platform::Edge animationEntryPoint,
              const ConnectionObserver& connection = ConnectionObserver::shared());

  platform::Node body() override;

  const platform::ViewColor& backgroundColor() const { return backgroundColor_; }

 private:
  const ConnectionObserver* connection_;
  platform::Binding<std::optional<APIFailure>> failure_;
  bool hideOnAction_;
  std::function<void()> action_;
  bool showButton_;
  platform::ViewColor backgroundColor_;
  platform::State<bool> showErrorBanner_{this, false};
  platform::Edge animationEntryPoint_;
};

}  // namespace tivaro
