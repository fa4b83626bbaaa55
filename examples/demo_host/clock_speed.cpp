#include "clock_speed.hpp"

#include <algorithm>
#include <utility>

namespace demo {

using namespace tivaro::platform;

FastForwardScheduler::FastForwardScheduler(Scheduler& base)
    : base_(base), baseAnchor_(base.now()), anchor_(baseAnchor_) {}

void FastForwardScheduler::setSpeed(double factor) {
  const auto current = now();
  baseAnchor_ = base_.now();
  anchor_ = current;
  speed_ = std::max(1.0, factor);
}

TimePoint FastForwardScheduler::now() const { return anchor_ + (base_.now() - baseAnchor_) * speed_; }

Cancellable FastForwardScheduler::schedule(Duration after, Task task) {
  return base_.schedule(after / speed_, std::move(task));
}

Cancellable FastForwardScheduler::scheduleRepeating(Duration first, Duration interval, Task task) {
  return base_.scheduleRepeating(first / speed_, interval / speed_, std::move(task));
}

}  // namespace demo
