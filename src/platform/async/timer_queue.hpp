#pragma once
// Internal: the deadline-ordered task list shared by MainQueue, BackgroundScheduler and
// TestScheduler. Not thread-safe; the owners lock around it (the first two through TimerLoop).
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "platform/async/cancellable.hpp"
#include "platform/async/clock.hpp"

namespace tivaro::platform::detail {

class TimerQueue {
 public:
  using Task = std::function<void()>;

  struct Due {
    TimePoint deadline;
    std::shared_ptr<Task> task;
  };

  // Adds a task; an interval above zero makes it repeat. Equal deadlines run in the order added.
  std::uint64_t add(TimePoint deadline, Duration interval, Task task);
  // Removes a task (all its future repetitions) and hands it back, so the caller can destroy it
  // after unlocking (its captures may reach back into the owner); null when it is not pending.
  std::shared_ptr<Task> cancel(std::uint64_t id);

  std::optional<TimePoint> nextDeadline() const;
  // Takes out the earliest task due at or before `limit`. A repeating task is put back at once for
  // its next deadline: the first one after `catchUpTo` on its fixed grid (ticks missed while the
  // loop was busy are skipped, not run in a burst), so the task may cancel itself while it runs.
  std::optional<Due> popDue(TimePoint limit, TimePoint catchUpTo);

  std::size_t size() const { return entries_.size(); }

 private:
  struct Key {
    TimePoint deadline;
    std::uint64_t seq;
    bool operator<(const Key& o) const { return deadline < o.deadline || (deadline == o.deadline && seq < o.seq); }
  };
  struct Entry {
    std::uint64_t id;
    Duration interval;
    std::shared_ptr<Task> task;
  };
  std::map<Key, Entry> entries_;
  std::unordered_map<std::uint64_t, Key> keys_;
  std::uint64_t nextSeq_ = 0;
  std::uint64_t nextId_ = 1;
};

// What the main queue and the background scheduler share: a TimerQueue behind a mutex, and the
// condition variable that wakes the thread (or threads) running it.
struct TimerLoop {
  std::mutex mutex;
  std::condition_variable wake;
  TimerQueue timers;

  // Adds a task due at once.
  void post(const Clock& clock, TimerQueue::Task task);
  // Runs due tasks, each outside the lock, until `stop` is true, sleeping until the next deadline
  // (or a wake) in between. `lock` holds `mutex`.
  void run(std::unique_lock<std::mutex>& lock, const Clock& clock, const bool& stop);
};

// Adds a task due `after` from now, repeating when `interval` is above zero; the handle takes it
// out again (and does nothing once the loop is gone).
Cancellable addTimer(const std::shared_ptr<TimerLoop>& loop, const Clock& clock, Duration after, Duration interval,
                     TimerQueue::Task task);

}  // namespace tivaro::platform::detail
