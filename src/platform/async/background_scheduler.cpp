/*
 * Runs a fixed pool of worker threads over one shared timer loop. Each worker locks the loop's
 * mutex and runs the loop until stopping is set, while the schedule calls post tasks or add timers
 * to the same State. The destructor sets stopping and empties the queue under the lock, wakes
 * every worker and joins them all.
 */
#include "platform/async/background_scheduler.hpp"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/async/timer_queue.hpp"

namespace tivaro::platform {

struct BackgroundScheduler::State : detail::TimerLoop {
  SteadyClock clock;
  bool stopping = false;
  std::vector<std::thread> workers;

  void work() {
    std::unique_lock lock(mutex);
    run(lock, clock, stopping);
  }
};

BackgroundScheduler::BackgroundScheduler(std::size_t threads) : state_(std::make_shared<State>()) {
  // A request for zero threads is raised to one, so scheduled tasks always have a worker to run
  // them.
  const auto count = std::max<std::size_t>(threads, 1);
  state_->workers.reserve(count);
  // Workers hold a raw State pointer; the destructor joins them before this scheduler's state_ is
  // released.
  for (std::size_t i = 0; i < count; ++i) state_->workers.emplace_back([state = state_.get()] { state->work(); });
}

BackgroundScheduler::~BackgroundScheduler() {
  detail::TimerQueue dropped;
  {
    std::lock_guard lock(state_->mutex);
    state_->stopping = true;
    // Pending timers are moved into a local, so their tasks are destroyed at the end of the
    // destructor, outside the lock and after the workers have joined.
    std::swap(dropped, state_->timers);
  }
  state_->wake.notify_all();
  for (auto& worker : state_->workers) worker.join();
}

TimePoint BackgroundScheduler::now() const { return state_->clock.now(); }

void BackgroundScheduler::schedule(Task task) { state_->post(state_->clock, std::move(task)); }

Cancellable BackgroundScheduler::schedule(Duration after, Task task) {
  return detail::addTimer(state_, state_->clock, after, Duration::zero(), std::move(task));
}

Cancellable BackgroundScheduler::scheduleRepeating(Duration first, Duration interval, Task task) {
  return detail::addTimer(state_, state_->clock, first, sanitizedInterval(interval), std::move(task));
}

bool BackgroundScheduler::isWorkerThread() const {
  const auto self = std::this_thread::get_id();
  return std::any_of(state_->workers.begin(), state_->workers.end(),
                     [&](const std::thread& t) { return t.get_id() == self; });
}

BackgroundScheduler& backgroundScheduler() {
  // Allocated with two workers on first call and never deleted.
  static BackgroundScheduler* scheduler = new BackgroundScheduler(2);
  return *scheduler;
}

}  // namespace tivaro::platform
