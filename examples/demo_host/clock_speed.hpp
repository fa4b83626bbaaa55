#pragma once
// The demo host's clock for the module's screens: the main scheduler, whose delays and timers can
// be made to pass faster, so the walk shows a minute-long countdown in a few seconds instead of
// sleeping through it. At speed 1 its time is the main scheduler's.
#include <memory>

#include "platform/async/scheduler.hpp"

namespace demo {

class FastForwardScheduler final : public tivaro::platform::Scheduler {
 public:
  // `base` runs the tasks and must outlive every timer set here.
  explicit FastForwardScheduler(tivaro::platform::Scheduler& base);
  ~FastForwardScheduler() override;
  FastForwardScheduler(const FastForwardScheduler&) = delete;
  FastForwardScheduler& operator=(const FastForwardScheduler&) = delete;

  // From now on time passes `factor` times as fast (at least 1). Timers keep their moment on this
  // clock, so those set before come sooner (or later) too: a timer set at one pace and waited out
  // at another still fires after its own delay of this clock's time.
  void setSpeed(double factor);
  double speed() const;

  tivaro::platform::TimePoint now() const override;
  void schedule(Task task) override;
  tivaro::platform::Cancellable schedule(tivaro::platform::Duration after, Task task) override;
  tivaro::platform::Cancellable scheduleRepeating(tivaro::platform::Duration first,
                                                  tivaro::platform::Duration interval, Task task) override;

 private:
  struct State;
  struct Timer;
  tivaro::platform::Cancellable add(tivaro::platform::Duration first, tivaro::platform::Duration interval, Task task);

  // Shared with the timers' tasks and handles, which may outlive this object.
  std::shared_ptr<State> state_;
};

}  // namespace demo
