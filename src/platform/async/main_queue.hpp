#pragma once
// The main run loop: one FIFO of tasks plus timers, driven by the host's main thread. Everything
// on screen (views, view models, routers) runs in its tasks; other threads hand work over with
// post().
#include <cstddef>
#include <functional>
#include <memory>

#include "cancellable.hpp"
#include "clock.hpp"
#include "scheduler.hpp"
#include "tivaro/export.hpp"

namespace tivaro::platform {

class TIVARO_API MainQueue {
 public:
  using Task = std::function<void()>;

  // The clock decides when timers are due (default: real monotonic time). With a ManualClock the
  // host moves time itself and drives the queue with runUntilIdle().
  explicit MainQueue(std::shared_ptr<const Clock> clock = nullptr);
  ~MainQueue();
  MainQueue(const MainQueue&) = delete;
  MainQueue& operator=(const MainQueue&) = delete;

  TimePoint now() const;

  // Thread-safe. Tasks posted run in the order posted, after timers already due. Like schedule()
  // and stop(), it is done with the queue before the task can run, so the queue may be destroyed
  // once run() returned even while the posting thread is still returning.
  void post(Task task);
  // Thread-safe. Runs the task on the queue once `after` has passed; a past deadline fires at once.
  Cancellable schedule(Duration after, Task task);
  // Thread-safe. First run after `first`, then every `interval` (fixed grid; ticks the loop was too
  // busy to run are skipped). Cancelling from the queue's thread guarantees no further run.
  Cancellable scheduleRepeating(Duration first, Duration interval, Task task);

  // Runs tasks as they become due until stop(); waits (without spinning) for posts and timers.
  void run();
  // Thread-safe. The current (or next) run() returns once the task in progress has finished.
  void stop();
  // Runs one due task if there is one; never waits. False when nothing was due.
  bool runOnce();
  // Runs due tasks (including ones they post) until none is due; never waits for a future timer.
  // Returns the number of tasks run.
  std::size_t runUntilIdle();

  // Tasks and timers waiting (due or not).
  std::size_t pendingCount() const;
  // True on the thread that drives this queue: the one that last called run(), runOnce() or
  // runUntilIdle(), or before any of them, the one that created it.
  bool isQueueThread() const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

// The process-wide main queue (created on first use, never destroyed so that late timers and
// posts from other threads stay safe during shutdown).
TIVARO_API MainQueue& mainQueue();

// A Scheduler over the process-wide main queue.
TIVARO_API Scheduler& mainScheduler();

// True on the thread driving the process-wide main queue. For assertions only.
TIVARO_API bool isMainThread();

// A Scheduler over any MainQueue (the main scheduler is one over mainQueue()).
class MainScheduler final : public Scheduler {
 public:
  explicit MainScheduler(MainQueue& queue) : queue_(queue) {}
  TimePoint now() const override { return queue_.now(); }
  void schedule(Task task) override { queue_.post(std::move(task)); }
  Cancellable schedule(Duration after, Task task) override { return queue_.schedule(after, std::move(task)); }
  Cancellable scheduleRepeating(Duration first, Duration interval, Task task) override {
    return queue_.scheduleRepeating(first, interval, std::move(task));
  }

 private:
  MainQueue& queue_;
};

}  // namespace tivaro::platform
