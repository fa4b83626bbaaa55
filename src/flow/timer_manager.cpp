#include "flow/timer_manager.hpp"

#include <algorithm>

namespace tivaro {

namespace {
// The countdown alert comes this long before the end of the session.
constexpr double kWarningSeconds = 60.0;
}  // namespace

TimerManager::TimerManager(platform::Scheduler& scheduler) : scheduler_(&scheduler) {}

void TimerManager::start(double seconds) {
  timer_.cancel();
  const platform::Duration delay(std::max(0.0, seconds - kWarningSeconds));
  // The pending timer holds the manager: it fires even after the container is gone (unseen).
  timer_ = scheduler_->schedule(delay, [self = shared_from_this()] {
    self->timer_.release();
    self->showTimeoutAlert = true;
  });
}

}  // namespace tivaro
