#include "clock_speed.hpp"

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

namespace demo {

using namespace tivaro::platform;

// A timer set here: its next moment on this clock, held on the base scheduler as the base time
// left until then at the speed in force, and set again there whenever the speed changes.
struct FastForwardScheduler::Timer {
  TimePoint due;
  Duration interval{0};  // zero: once
  Task task;
  Cancellable armed;
};

struct FastForwardScheduler::State : std::enable_shared_from_this<State> {
  explicit State(Scheduler& base) : base(base), baseAnchor(base.now()), anchor(baseAnchor) {}

  TimePoint nowLocked() const { return anchor + (base.now() - baseAnchor) * speed; }

  void arm(const std::shared_ptr<Timer>& timer) {
    const Duration left = std::max(Duration(0), (timer->due - nowLocked()) / speed);
    timer->armed = base.schedule(left, [weak = weak_from_this(), timer = std::weak_ptr<Timer>(timer)] {
      if (auto self = weak.lock()) self->fire(timer);
    });
  }

  void fire(const std::weak_ptr<Timer>& weakTimer) {
    Task task;
    {
      std::lock_guard lock(mutex);
      auto timer = weakTimer.lock();
      const auto it = std::find(timers.begin(), timers.end(), timer);
      if (!timer || it == timers.end()) return;
      // Its base timer has run: forget it rather than cancel it.
      timer->armed.release();
      task = timer->task;
      if (timer->interval > Duration(0)) {
        // Behind its moments (a busy queue), it runs once now rather than once for each missed.
        timer->due = std::max(timer->due + timer->interval, nowLocked());
        arm(timer);
      } else {
        timers.erase(it);
      }
    }
    task();
  }

  void cancel(const std::weak_ptr<Timer>& weakTimer) {
    std::lock_guard lock(mutex);
    auto timer = weakTimer.lock();
    const auto it = std::find(timers.begin(), timers.end(), timer);
    if (!timer || it == timers.end()) return;
    timer->armed.cancel();
    timers.erase(it);
  }

  Scheduler& base;
  mutable std::mutex mutex;  // module code may set a main-queue timer from any thread
  double speed = 1;
  // The moment of the last change of speed, on the base clock and on this one.
  TimePoint baseAnchor;
  TimePoint anchor;
  std::vector<std::shared_ptr<Timer>> timers;
};

FastForwardScheduler::FastForwardScheduler(Scheduler& base) : state_(std::make_shared<State>(base)) {}

FastForwardScheduler::~FastForwardScheduler() {
  std::vector<std::shared_ptr<Timer>> ended;
  {
    std::lock_guard lock(state_->mutex);
    ended.swap(state_->timers);
  }
  for (auto& timer : ended) timer->armed.cancel();
}

void FastForwardScheduler::setSpeed(double factor) {
  std::lock_guard lock(state_->mutex);
  const auto current = state_->nowLocked();
  state_->baseAnchor = state_->base.now();
  state_->anchor = current;
  state_->speed = std::max(1.0, factor);
  for (const auto& timer : state_->timers) state_->arm(timer);
}

double FastForwardScheduler::speed() const {
  std::lock_guard lock(state_->mutex);
  return state_->speed;
}

TimePoint FastForwardScheduler::now() const {
  std::lock_guard lock(state_->mutex);
  return state_->nowLocked();
}

void FastForwardScheduler::schedule(Task task) { state_->base.schedule(std::move(task)); }

Cancellable FastForwardScheduler::schedule(Duration after, Task task) {
  return add(after, Duration(0), std::move(task));
}

Cancellable FastForwardScheduler::scheduleRepeating(Duration first, Duration interval, Task task) {
  return add(first, sanitizedInterval(interval), std::move(task));
}

Cancellable FastForwardScheduler::add(Duration first, Duration interval, Task task) {
  auto timer = std::make_shared<Timer>();
  timer->interval = interval;
  timer->task = std::move(task);
  {
    std::lock_guard lock(state_->mutex);
    timer->due = state_->nowLocked() + std::max(Duration(0), first);
    state_->timers.push_back(timer);
    state_->arm(timer);
  }
  return Cancellable([state = std::weak_ptr<State>(state_), weak = std::weak_ptr<Timer>(timer)] {
    if (auto self = state.lock()) self->cancel(weak);
  });
}

}  // namespace demo
