#pragma once
// The root view of a launch. This is the container's frame as the entry class sees it: the
// values of the launch, the close request and the session-timer request. Its screens, router
// and timer manager come with the full container.
#include <functional>
#include <optional>
#include <string>

#include "platform/ui/view.hpp"

namespace tivaro {

class ContainerView final : public platform::View {
 public:
  struct Options {
    // Present for a launch into one transfer's details (that mode ignores close requests).
    std::optional<std::string> transferId;
    std::function<void()> onLaunch;   // kept, never called
    std::function<void()> onDismiss;  // called once when the shown container closes
    // The armed session length, read when the session timer starts.
    std::function<std::optional<double>()> sessionLength;
  };

  explicit ContainerView(Options options);

  // Loading until the container's screens exist.
  platform::Node body() override;

  // Sets the force-close flag; the container then calls the host's dismiss action, once. In
  // details mode nothing reacts to the flag.
  void requestClose();

  // Keeps `onExpireDo` with the session timer (never called) and, when a session length is
  // armed, starts the session timer with it.
  void startSessionTimer(std::function<void()> onExpireDo);

  const std::optional<std::string>& transferId() const { return options_.transferId; }
  bool forceClose() const { return forceClose_; }
  // The length the session timer last started with; absent while it has not started.
  std::optional<double> sessionTimerLength() const { return sessionTimerLength_; }

 private:
  Options options_;
  bool forceClose_ = false;
  bool dismissed_ = false;
  std::function<void()> onExpireDo_;
  std::optional<double> sessionTimerLength_;
};

}  // namespace tivaro
