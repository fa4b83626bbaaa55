#include "platform/async/clock.hpp"

namespace tivaro::platform {

// Casts the steady clock's reading to seconds as double, matching TimePoint.
TimePoint SteadyClock::now() const {
  return std::chrono::time_point_cast<Duration>(std::chrono::steady_clock::now());
}

}  // namespace tivaro::platform
