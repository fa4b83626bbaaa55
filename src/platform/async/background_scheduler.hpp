#pragma once
// A small pool of worker threads for work off the main thread (requests, decoding, polls). Tasks
// scheduled for the same moment start in FIFO order, but with several workers they may overlap.
#include <cstddef>
#include <memory>

#include "platform/async/scheduler.hpp"

namespace tivaro::platform {

class BackgroundScheduler final : public Scheduler {
 public:
  explicit BackgroundScheduler(std::size_t threads = 2);
  // Stops the workers after their current task and joins them; pending tasks are dropped.
  // Must not be destroyed from one of its own tasks. May be destroyed as soon as a task handed to
  // it has run, even while the thread that handed it over is still returning from schedule().
  ~BackgroundScheduler() override;
  BackgroundScheduler(const BackgroundScheduler&) = delete;
  BackgroundScheduler& operator=(const BackgroundScheduler&) = delete;

  TimePoint now() const override;
  void schedule(Task task) override;
  Cancellable schedule(Duration after, Task task) override;
  Cancellable scheduleRepeating(Duration first, Duration interval, Task task) override;

  // True on one of this pool's worker threads.
  bool isWorkerThread() const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

// The process-wide pool (created on first use and never destroyed, so tasks still running at exit
// do not meet a destroyed pool).
BackgroundScheduler& backgroundScheduler();

}  // namespace tivaro::platform
