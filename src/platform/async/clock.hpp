#pragma once
// Time for the whole module: seconds as double, on a monotonic clock. Module code reads time only
// through a Scheduler (or a Clock handed to it), so tests can run on virtual time.
#include <atomic>
#include <chrono>

namespace tivaro::platform {

using Duration = std::chrono::duration<double>;
using TimePoint = std::chrono::time_point<std::chrono::steady_clock, Duration>;

class Clock {
 public:
  virtual ~Clock() = default;
  virtual TimePoint now() const = 0;
};

// Real monotonic time.
class SteadyClock final : public Clock {
 public:
  TimePoint now() const override;
};

// Virtual time that moves only when told to; starts at TimePoint{} (zero). Thread-safe.
class ManualClock final : public Clock {
 public:
  explicit ManualClock(TimePoint start = TimePoint{}) : seconds_(start.time_since_epoch().count()) {}
  TimePoint now() const override { return TimePoint(Duration(seconds_.load())); }
  void advance(Duration by) { set(now() + by); }
  void set(TimePoint to) { seconds_.store(to.time_since_epoch().count()); }

 private:
  std::atomic<double> seconds_;
};

}  // namespace tivaro::platform
