#pragma once
// The session timer of one root container: a one-shot timer due one minute before the end of the
// session, restarted by every sign of activity, and the two flags of the session alerts (the
// countdown and the expiry) that the container presents. Main thread only.
#include <functional>
#include <memory>

#include "platform/async/cancellable.hpp"
#include "platform/async/published.hpp"
#include "platform/async/scheduler.hpp"

namespace tivaro {

class TimerManager final : public std::enable_shared_from_this<TimerManager> {
 public:
  // `scheduler` runs the timer (the main scheduler) and must outlive the pending timer.
  explicit TimerManager(platform::Scheduler& scheduler);
  TimerManager(const TimerManager&) = delete;
  TimerManager& operator=(const TimerManager&) = delete;

  // The countdown alert is shown.
  platform::Published<bool> showTimeoutAlert{false};
  // The expiry alert is shown.
  platform::Published<bool> showExpiredAlert{false};
  // The host's expiry action: kept, never called (the module shows its own expiry alert).
  std::function<void()> onExpired;

  // (Re)starts the timer for a session of `seconds`: any pending deadline is dropped and the
  // countdown alert is raised `seconds` - 60 seconds from now (at once when that has passed). The
  // alert flags are left as they are. Call on an instance owned by a shared_ptr: the pending timer
  // keeps it alive until it fires.
  void start(double seconds);

  // A deadline is pending.
  bool isCounting() const { return timer_.isActive(); }

 private:
  platform::Scheduler* scheduler_;
  platform::Cancellable timer_;
};

}  // namespace tivaro
