/*
 * Runs tasks on one thread from a mutex-guarded timer queue, with a condition variable that wakes
 * the loop when post, schedule or stop is called. All state sits in a shared State, so the
 * Cancellable handles from schedule hold only a weak reference and do nothing once the queue is
 * gone. Tasks are driven either by run, which blocks until stop, or by runOnce and runUntilIdle,
 * which execute only what is already due. Both record the calling thread as the queue thread.
 */
#include "platform/main_queue.hpp"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/timer_queue.hpp"

namespace tivaro::platform {

struct MainQueue::State {
  explicit State(std::shared_ptr<const Clock> c) : clock(std::move(c)) {}

  std::shared_ptr<const Clock> clock;
  mutable std::mutex mutex;
  std::condition_variable wake;
  detail::TimerQueue timers;
  bool stopRequested = false;
  std::atomic<std::thread::id> thread{std::this_thread::get_id()};

  Cancellable add(Duration after, Duration interval, Task task, const std::shared_ptr<State>& self) {
    std::uint64_t id;
    {
      std::lock_guard lock(mutex);
      // Negative delays are raised to zero, so such a task is due at once.
      id = timers.add(clock->now() + std::max(after, Duration::zero()), interval, std::move(task));
    }
    wake.notify_one();
    return Cancellable([weak = std::weak_ptr<State>(self), id] {
      if (auto state = weak.lock()) {
        std::shared_ptr<Task> removed;
        std::lock_guard lock(state->mutex);
        removed = state->timers.cancel(id);
        // `removed` is declared before the lock, so it is destroyed after unlocking.
      }
    });
  }

  std::optional<detail::TimerQueue::Due> popDue() {
    std::lock_guard lock(mutex);
    const auto now = clock->now();
    return timers.popDue(now, now);
  }
};

MainQueue::MainQueue(std::shared_ptr<const Clock> clock)
    : state_(std::make_shared<State>(clock ? std::move(clock) : std::make_shared<SteadyClock>())) {}

// Swaps the timers out under the lock so their tasks and captures are destroyed after it is
// released. A capture whose destruction cancels a timer would otherwise lock the same mutex again.
MainQueue::~MainQueue() {
  detail::TimerQueue dropped;
  {
    std::lock_guard lock(state_->mutex);
    std::swap(dropped, state_->timers);
  }
}

TimePoint MainQueue::now() const { return state_->clock->now(); }

void MainQueue::post(Task task) {
  {
    std::lock_guard lock(state_->mutex);
    state_->timers.add(state_->clock->now(), Duration::zero(), std::move(task));
  }
  state_->wake.notify_one();
}

Cancellable MainQueue::schedule(Duration after, Task task) {
  return state_->add(after, Duration::zero(), std::move(task), state_);
}

Cancellable MainQueue::scheduleRepeating(Duration first, Duration interval, Task task) {
  // Intervals under 0.001, zero included, become 0.001. Zero is the interval that post and
  // schedule pass.
  const auto step = interval < Duration(0.001) ? Duration(0.001) : interval;
  return state_->add(first, step, std::move(task), state_);
}

void MainQueue::run() {
  // This thread becomes the one that isQueueThread and isMainThread compare against.
  state_->thread = std::this_thread::get_id();
  std::unique_lock lock(state_->mutex);
  while (!state_->stopRequested) {
    const auto now = state_->clock->now();
    // Only tasks due by the current clock reading run here; later ones are waited for below.
    if (auto due = state_->timers.popDue(now, now)) {
      lock.unlock();
      (*due->task)();
      due.reset();  // the task's captures are released outside the lock
      lock.lock();
      continue;
    }
    if (auto next = state_->timers.nextDeadline()) {
      // Bounded wait: a ManualClock does not wake the queue, and huge delays must not overflow.
      const auto wait = std::clamp(*next - now, Duration(0.0001), Duration(60.0));
      state_->wake.wait_for(lock, std::chrono::duration_cast<std::chrono::nanoseconds>(wait));
    } else {
      // With nothing queued, the loop sleeps until post, schedule or stop notifies it.
      state_->wake.wait(lock);
    }
  }
  // Cleared on exit so a later run call does not return at once.
  state_->stopRequested = false;
}

void MainQueue::stop() {
  {
    std::lock_guard lock(state_->mutex);
    state_->stopRequested = true;
  }
  state_->wake.notify_all();
}

// Runs at most one due task and never waits. False means nothing is due now, even when timers are
// pending for later.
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

// Before any run or runOnce call, this is the thread that first created the queue.
bool MainQueue::isQueueThread() const { return state_->thread.load() == std::this_thread::get_id(); }

MainQueue& mainQueue() {
  // Created on first use and never destroyed.
  static MainQueue* queue = new MainQueue();
  return *queue;
}

Scheduler& mainScheduler() {
  static MainScheduler* scheduler = new MainScheduler(mainQueue());
  return *scheduler;
}

bool isMainThread() { return mainQueue().isQueueThread(); }

}  // namespace tivaro::platform
