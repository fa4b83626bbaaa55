#pragma once
// The demo host's clock for the module's screens: the main scheduler, whose delays and timers can
// be made to pass faster, so the walk shows a minute-long countdown in a few seconds instead of
// sleeping through it. At speed 1 it is the main scheduler itself.
#include "platform/async/scheduler.hpp"

namespace demo {

class FastForwardScheduler final : public tivaro::platform::Scheduler {
 public:
  explicit FastForwardScheduler(tivaro::platform::Scheduler& base);

  // From now on time passes `factor` times as fast (at least 1). Timers already set keep the pace
  // they were set at.
  void setSpeed(double factor);
  double speed() const { return speed_; }

  tivaro::platform::TimePoint now() const override;
  void schedule(Task task) override { base_.schedule(std::move(task)); }
  tivaro::platform::Cancellable schedule(tivaro::platform::Duration after, Task task) override;
  tivaro::platform::Cancellable scheduleRepeating(tivaro::platform::Duration first,
                                                  tivaro::platform::Duration interval, Task task) override;

 private:
  tivaro::platform::Scheduler& base_;
  double speed_ = 1;
  // The moment of the last change of speed, on the base clock and on this one.
  tivaro::platform::TimePoint baseAnchor_;
  tivaro::platform::TimePoint anchor_;
};

}  // namespace demo
