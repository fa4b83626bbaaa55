#pragma once
// Runs every task at once on the calling thread. For pipelines with no time in them (and
// benchmarks): a delay is not waited for, and a repeating task runs once.
#include "platform/async/scheduler.hpp"

namespace tivaro::platform {

class ImmediateScheduler final : public Scheduler {
 public:
  TimePoint now() const override;
  void schedule(Task task) override;
  Cancellable schedule(Duration after, Task task) override;
  Cancellable scheduleRepeating(Duration first, Duration interval, Task task) override;
};

// A shared instance (stateless).
ImmediateScheduler& immediateScheduler();

}  // namespace tivaro::platform
