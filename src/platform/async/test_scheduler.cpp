/*
 * Implements TestScheduler on a TimerQueue and a virtual clock kept in one shared State.
 * Scheduling only enqueues; tasks run solely inside advance(), which pops them in deadline order
 * and sets the clock to each deadline. Cancel handles hold the State weakly, so cancelling after
 * the scheduler is gone does nothing.
 */
#include "platform/async/test_scheduler.hpp"

#include <algorithm>

#include "platform/async/timer_queue.hpp"

namespace tivaro::platform {

struct TestScheduler::State {
  TimePoint now;
  detail::TimerQueue timers;
};

TestScheduler::TestScheduler(TimePoint start) : state_(std::make_shared<State>()) { state_->now = start; }

TestScheduler::~TestScheduler() = default;

TimePoint TestScheduler::now() const { return state_->now; }

void TestScheduler::schedule(Task task) { state_->timers.add(state_->now, Duration::zero(), std::move(task)); }

Cancellable TestScheduler::schedule(Duration after, Task task) {
  const auto id = state_->timers.add(state_->now + std::max(after, Duration::zero()), Duration::zero(), std::move(task));
  return Cancellable([weak = std::weak_ptr<State>(state_), id] {
    if (auto state = weak.lock()) state->timers.cancel(id);
  });
}

Cancellable TestScheduler::scheduleRepeating(Duration first, Duration interval, Task task) {
  const auto id = state_->timers.add(state_->now + std::max(first, Duration::zero()), sanitizedInterval(interval),
                                     std::move(task));
  return Cancellable([weak = std::weak_ptr<State>(state_), id] {
    if (auto state = weak.lock()) state->timers.cancel(id);
  });
}

void TestScheduler::advance(Duration by) {
  const auto target = state_->now + std::max(by, Duration::zero());
  // The state is kept alive by a local reference: a task may destroy the scheduler's owner.
  auto state = state_;
  // catchUpTo is the popped task's own deadline, so a repeating timer is put back one interval
  // later and every tick inside the window runs: first 1, interval 1 at time 0, advance(3) runs it
  // at 1, 2 and 3 and leaves it due at 4.
  while (auto due = state->timers.popDue(target, state->timers.nextDeadline().value_or(target))) {
    // The max keeps virtual time from moving backwards.
    state->now = std::max(state->now, due->deadline);
    (*due->task)();
  }
  state->now = target;
}

void TestScheduler::runUntilIdle() { advance(Duration::zero()); }

std::size_t TestScheduler::pendingCount() const { return state_->timers.size(); }

}  // namespace tivaro::platform
