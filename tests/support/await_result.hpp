#pragma once
// Waits (bounded) for a publisher that completes on another thread, for tests over real loopback
// HTTP. Gives nothing when the time runs out.
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/async/publisher.hpp"

namespace tivaro::testing {

template <class T, class E>
std::optional<platform::Result<T, E>> awaitResult(const platform::Publisher<T, E>& publisher,
                                                  std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
  struct Slot {
    std::mutex mutex;
    std::condition_variable done;
    std::optional<platform::Result<T, E>> result;
  };
  auto slot = std::make_shared<Slot>();
  auto subscription = publisher.subscribe([slot](platform::Result<T, E> r) {
    std::lock_guard lock(slot->mutex);
    slot->result.emplace(std::move(r));
    slot->done.notify_all();
  });
  std::unique_lock lock(slot->mutex);
  slot->done.wait_for(lock, timeout, [&] { return slot->result.has_value(); });
  auto out = std::move(slot->result);
  lock.unlock();
  subscription.cancel();
  return out;
}

}  // namespace tivaro::testing
