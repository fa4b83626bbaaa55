#pragma once
// A scheduler on virtual time for tests: nothing runs until the test advances time or asks for the
// due tasks, so timers, delays, debounces and thread hops are deterministic. One instance can
// stand in for the main and the background scheduler at once. Use it from one thread.
#include <cstddef>
#include <memory>

#include "platform/async/scheduler.hpp"

namespace tivaro::platform {

class TestScheduler final : public Scheduler {
 public:
  explicit TestScheduler(TimePoint start = TimePoint{});
  ~TestScheduler() override;
  TestScheduler(const TestScheduler&) = delete;
  TestScheduler& operator=(const TestScheduler&) = delete;

  TimePoint now() const override;
  void schedule(Task task) override;
  Cancellable schedule(Duration after, Task task) override;
  Cancellable scheduleRepeating(Duration first, Duration interval, Task task) override;

  // Moves virtual time forward by `by`, running every task that falls due on the way in deadline
  // order (equal deadlines in the order scheduled), with now() at each task's deadline. Tasks
  // scheduled meanwhile run too when they fall within the window.
  void advance(Duration by = Duration::zero());
  // Runs every task due at the current time, including ones they schedule for now; time stays.
  void runUntilIdle();

  // Tasks and timers waiting.
  std::size_t pendingCount() const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace tivaro::platform
