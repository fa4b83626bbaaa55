/*
 * Runs tasks on a fixed pool of worker threads that share one deadline-ordered TimerQueue behind a
 * mutex. The schedule calls add an entry and signal the condition variable. Each worker pops due
 * tasks in work(), runs them with the lock released, and otherwise sleeps until the earliest
 * deadline or a signal. The destructor sets stopping, drops pending tasks and joins the workers.
 */
#include "platform/background_scheduler.hpp"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/timer_queue.hpp"

namespace tivaro::platform {

struct BackgroundScheduler::State {
  SteadyClock clock;
  std::mutex mutex;
  std::condition_variable wake;
  detail::TimerQueue timers;
  bool stopping = false;
  std::vector<std::thread> workers;

  void work() {
    std::unique_lock lock(mutex);
    while (!stopping) {
      const auto now = clock.now();
      // limit and catchUpTo are both the current time, so a repeating timer that fell behind
      // resumes at its next grid tick after now instead of running each missed tick.
      if (auto due = timers.popDue(now, now)) {
        lock.unlock();
        (*due->task)();
        due.reset();  // captures are released outside the lock
        lock.lock();
        continue;
      }
      if (auto next = timers.nextDeadline()) {
        // The wait is clamped to between 0.1 ms and 60 s, so a far deadline still re-checks the
        // clock and a past one does not turn into a zero-length wait.
        const auto wait = std::clamp(*next - now, Duration(0.0001), Duration(60.0));
        wake.wait_for(lock, std::chrono::duration_cast<std::chrono::nanoseconds>(wait));
      } else {
        wake.wait(lock);
      }
    }
  }

  Cancellable add(Duration after, Duration interval, Task task, const std::shared_ptr<State>& self) {
    std::uint64_t id;
    {
      std::lock_guard lock(mutex);
      id = timers.add(clock.now() + std::max(after, Duration::zero()), interval, std::move(task));
    }
    wake.notify_one();
    return Cancellable([weak = std::weak_ptr<State>(self), id] {
      if (auto state = weak.lock()) {
        // `removed` is declared before the guard, so the cancelled task and its captures are
        // destroyed after the mutex is released.
        std::shared_ptr<Task> removed;
        std::lock_guard lock(state->mutex);
        removed = state->timers.cancel(id);
      }
    });
  }
};

BackgroundScheduler::BackgroundScheduler(std::size_t threads) : state_(std::make_shared<State>()) {
  // A request for zero threads is raised to one, so scheduled work always has a worker.
  const auto count = std::max<std::size_t>(threads, 1);
  state_->workers.reserve(count);
  // Each worker gets a raw State pointer; it stays valid because the destructor joins every worker
  // before state_ is released.
  for (std::size_t i = 0; i < count; ++i) state_->workers.emplace_back([state = state_.get()] { state->work(); });
}

BackgroundScheduler::~BackgroundScheduler() {
  detail::TimerQueue dropped;
  {
    std::lock_guard lock(state_->mutex);
    state_->stopping = true;
    // Pending tasks are swapped out under the lock and destroyed with `dropped` after the workers
    // have joined, so their captures never run under the mutex.
    std::swap(dropped, state_->timers);
  }
  state_->wake.notify_all();
  for (auto& worker : state_->workers) worker.join();
}

TimePoint BackgroundScheduler::now() const { return state_->clock.now(); }

void BackgroundScheduler::schedule(Task task) {
  {
    std::lock_guard lock(state_->mutex);
    state_->timers.add(state_->clock.now(), Duration::zero(), std::move(task));
  }
  state_->wake.notify_one();
}

Cancellable BackgroundScheduler::schedule(Duration after, Task task) {
  return state_->add(after, Duration::zero(), std::move(task), state_);
}

Cancellable BackgroundScheduler::scheduleRepeating(Duration first, Duration interval, Task task) {
  return state_->add(first, sanitizedInterval(interval), std::move(task), state_);
}

bool BackgroundScheduler::isWorkerThread() const {
  const auto self = std::this_thread::get_id();
  return std::any_of(state_->workers.begin(), state_->workers.end(),
                     [&](const std::thread& t) { return t.get_id() == self; });
}

BackgroundScheduler& backgroundScheduler() {
  // Created on first use with two workers and never deleted, so its threads keep running until the
  // process exits.
  static BackgroundScheduler* scheduler = new BackgroundScheduler(2);
  return *scheduler;
}

}  // namespace tivaro::platform
