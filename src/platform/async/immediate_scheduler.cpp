/*
 * Runs each task synchronously inside schedule. Delays and intervals are ignored, a repeating task
 * runs exactly once, and the returned handles hold nothing to cancel; now() reads real steady
 * time.
 */
#include "platform/async/immediate_scheduler.hpp"

namespace tivaro::platform {

TimePoint ImmediateScheduler::now() const { return SteadyClock().now(); }

void ImmediateScheduler::schedule(Task task) { task(); }

Cancellable ImmediateScheduler::schedule(Duration, Task task) {
  task();
  return Cancellable();
}

Cancellable ImmediateScheduler::scheduleRepeating(Duration, Duration, Task task) {
  task();
  return Cancellable();
}

ImmediateScheduler& immediateScheduler() {
  static ImmediateScheduler scheduler;
  return scheduler;
}

}  // namespace tivaro::platform
