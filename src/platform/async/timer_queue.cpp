#include "platform/async/timer_queue.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace tivaro::platform::detail {

std::uint64_t TimerQueue::add(TimePoint deadline, Duration interval, Task task) {
  const auto id = nextId_++;
  const Key key{deadline, nextSeq_++};
  entries_.emplace(key, Entry{id, interval, std::make_shared<Task>(std::move(task))});
  keys_.emplace(id, key);
  return id;
}

std::shared_ptr<TimerQueue::Task> TimerQueue::cancel(std::uint64_t id) {
  auto it = keys_.find(id);
  if (it == keys_.end()) return nullptr;
  auto node = entries_.extract(it->second);
  keys_.erase(it);
  return std::move(node.mapped().task);
}

std::optional<TimePoint> TimerQueue::nextDeadline() const {
  if (entries_.empty()) return std::nullopt;
  return entries_.begin()->first.deadline;
}

std::optional<TimerQueue::Due> TimerQueue::popDue(TimePoint limit, TimePoint catchUpTo) {
  if (entries_.empty() || limit < entries_.begin()->first.deadline) return std::nullopt;
  auto node = entries_.extract(entries_.begin());
  Due due{node.key().deadline, node.mapped().task};
  const Entry& entry = node.mapped();
  if (entry.interval > Duration::zero()) {
    auto next = due.deadline + entry.interval;
    if (next <= catchUpTo) {
      const double missed = std::floor((catchUpTo - due.deadline) / entry.interval);
      next = due.deadline + entry.interval * (missed + 1);
      if (next <= catchUpTo) next += entry.interval;  // rounding
    }
    node.key() = Key{next, nextSeq_++};
    keys_[entry.id] = node.key();
    entries_.insert(std::move(node));
  } else {
    keys_.erase(entry.id);
  }
  return due;
}

// Wakes under the lock: once the lock is released the task may run and its owner destroy the
// loop, so nothing after the unlock may touch it.
void TimerLoop::post(const Clock& clock, TimerQueue::Task task) {
  std::lock_guard lock(mutex);
  timers.add(clock.now(), Duration::zero(), std::move(task));
  wake.notify_one();
}

void TimerLoop::run(std::unique_lock<std::mutex>& lock, const Clock& clock, const bool& stop) {
  while (!stop) {
    const auto now = clock.now();
    if (auto due = timers.popDue(now, now)) {
      lock.unlock();
      (*due->task)();
      due.reset();  // the task's captures are released outside the lock
      lock.lock();
      continue;
    }
    if (auto next = timers.nextDeadline()) {
      // Bounded wait: a ManualClock does not wake the loop, and huge delays must not overflow.
      const auto wait = std::clamp(*next - now, Duration(0.0001), Duration(60.0));
      wake.wait_for(lock, std::chrono::duration_cast<std::chrono::nanoseconds>(wait));
    } else {
      wake.wait(lock);
    }
  }
}

Cancellable addTimer(const std::shared_ptr<TimerLoop>& loop, const Clock& clock, Duration after, Duration interval,
                     TimerQueue::Task task) {
  // As in post(): the handle's reference is taken and the loop woken before the unlock.
  std::weak_ptr<TimerLoop> weak = loop;
  std::uint64_t id;
  {
    std::lock_guard lock(loop->mutex);
    id = loop->timers.add(clock.now() + std::max(after, Duration::zero()), interval, std::move(task));
    loop->wake.notify_one();
  }
  return Cancellable([weak = std::move(weak), id] {
    if (auto state = weak.lock()) {
      std::shared_ptr<TimerQueue::Task> removed;
      std::lock_guard lock(state->mutex);
      removed = state->timers.cancel(id);
      // `removed` is declared before the lock, so it is destroyed after unlocking.
    }
  });
}

}  // namespace tivaro::platform::detail
