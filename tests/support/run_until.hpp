#pragma once
// Runs a main queue until a condition holds, for tests against real requests: the condition is
// checked every 10 ms and the wait is bounded.
#include <functional>

#include "platform/async/main_queue.hpp"

namespace tivaro::testing {

// False when `limit` passed first.
inline bool runUntil(platform::MainQueue& queue, const std::function<bool()>& done,
                     platform::Duration limit = platform::Duration(20.0)) {
  bool timedOut = false;
  auto poll = queue.scheduleRepeating(platform::Duration(0.01), platform::Duration(0.01), [&] {
    if (done()) queue.stop();
  });
  auto timeout = queue.schedule(limit, [&] {
    timedOut = true;
    queue.stop();
  });
  queue.run();
  return !timedOut;
}

}  // namespace tivaro::testing
