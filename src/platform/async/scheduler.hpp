#pragma once
// Where work runs and how time passes. Module code takes a Scheduler& (main, background, or a
// TestScheduler in tests) for every hop, delay and timer; it never reads the clock or sleeps.
#include <functional>

#include "cancellable.hpp"
#include "clock.hpp"

namespace tivaro::platform {

class Scheduler {
 public:
  using Task = std::function<void()>;

  virtual ~Scheduler() = default;

  virtual TimePoint now() const = 0;
  // Runs the task soon, after tasks scheduled before it for the same moment.
  virtual void schedule(Task task) = 0;
  // Runs the task once `after` has passed (a zero or negative delay means as soon as possible).
  virtual Cancellable schedule(Duration after, Task task) = 0;
  // First run after `first` (zero: at once), then every `interval` until cancelled. The interval
  // must be positive; anything smaller is taken as one millisecond.
  virtual Cancellable scheduleRepeating(Duration first, Duration interval, Task task) = 0;

 protected:
  static Duration sanitizedInterval(Duration interval);
};

namespace detail {
// The smallest repeat interval any timer runs at: one millisecond.
inline Duration sanitizedInterval(Duration interval) {
  return interval < Duration(0.001) ? Duration(0.001) : interval;
}
}  // namespace detail

inline Duration Scheduler::sanitizedInterval(Duration interval) { return detail::sanitizedInterval(interval); }

}  // namespace tivaro::platform
