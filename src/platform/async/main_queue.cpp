/*
 * Implements MainQueue over a shared State that adds a clock, a stop flag and the driving thread's
 * id to the timer loop. Posts and timers enter that loop under its mutex; run(), runOnce() and
 * runUntilIdle() drain it on the calling thread and record that thread.
 */
#include "platform/async/main_queue.hpp"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/async/timer_queue.hpp"

namespace tivaro::platform {

struct MainQueue::State : detail::TimerLoop {
  explicit State(std::shared_ptr<const Clock> c) : clock(std::move(c)) {}

  std::shared_ptr<const Clock> clock;
  bool stopRequested = false;
  // Atomic because isQueueThread() reads it from any thread without the mutex; it starts as the
  // constructing thread.
  std::atomic<std::thread::id> thread{std::this_thread::get_id()};

  // Takes at most one due entry under the mutex, so the caller runs the task after the lock is
  // released.
  std::optional<detail::TimerQueue::Due> popDue() {
    std::lock_guard lock(mutex);
    const auto now = clock->now();
    return timers.popDue(now, now);
  }
};

MainQueue::MainQueue(std::shared_ptr<const Clock> clock)
    : state_(std::make_shared<State>(clock ? std::move(clock) : std::make_shared<SteadyClock>())) {}

MainQueue::~MainQueue() {
  // Timers are moved out under the lock and destroyed when this scope ends, so their tasks are
  // destroyed only after the mutex is released.
  detail::TimerQueue dropped;
  {
    std::lock_guard lock(state_->mutex);
    std::swap(dropped, state_->timers);
  }
}

TimePoint MainQueue::now() const { return state_->clock->now(); }

void MainQueue::post(Task task) { state_->post(*state_->clock, std::move(task)); }

Cancellable MainQueue::schedule(Duration after, Task task) {
  return detail::addTimer(state_, *state_->clock, after, Duration::zero(), std::move(task));
}

Cancellable MainQueue::scheduleRepeating(Duration first, Duration interval, Task task) {
  return detail::addTimer(state_, *state_->clock, first, detail::sanitizedInterval(interval), std::move(task));
}

void MainQueue::run() {
  state_->thread = std::this_thread::get_id();
  std::unique_lock lock(state_->mutex);
  state_->run(lock, *state_->clock, state_->stopRequested);
  // Cleared once the loop returns, so one stop() ends only one run().
  state_->stopRequested = false;
}

void MainQueue::stop() {
  // Woken under the lock: run() may return, and the queue be destroyed, as soon as it is released.
  std::lock_guard lock(state_->mutex);
  state_->stopRequested = true;
  state_->wake.notify_all();
}

bool MainQueue::runOnce() {
  state_->thread = std::this_thread::get_id();
  auto due = state_->popDue();
  if (!due) return false;
  (*due->task)();
  return true;
}

std::size_t MainQueue::runUntilIdle() {
  std::size_t count = 0;
  while (runOnce()) ++count;
  return count;
}

std::size_t MainQueue::pendingCount() const {
  std::lock_guard lock(state_->mutex);
  return state_->timers.size();
}

bool MainQueue::isQueueThread() const { return state_->thread.load() == std::this_thread::get_id(); }

MainQueue& mainQueue() {
  static MainQueue* queue = new MainQueue();
  return *queue;
}

Scheduler& mainScheduler() {
  static MainScheduler* scheduler = new MainScheduler(mainQueue());
  return *scheduler;
}

bool isMainThread() { return mainQueue().isQueueThread(); }

}  // namespace tivaro::platform
