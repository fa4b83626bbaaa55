/*
 * Keeps timers ordered by deadline in entries_, with the earliest first, while keys_ maps each id
 * to that timer's current key so cancel can find it. add files a task under a fresh sequence
 * number. popDue takes the earliest due entry and files a repeating one again under a later
 * deadline. cancel removes an entry and hands back its task.
 */
#include "platform/timer_queue.hpp"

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
  // The entry is extracted before the id is erased, because it->second is the key that extract
  // needs.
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
      // Skips every tick already missed. With deadline 10, interval 5 and catchUpTo 27, missed is
      // floor(17/5) = 3, so next is 10 + 5*4 = 30, the first tick after catchUpTo.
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

}  // namespace tivaro::platform::detail
