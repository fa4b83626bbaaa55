#pragma once
// Named notifications within the process ("INTERACTION" on user activity). Observers run
// synchronously on the posting thread, in the order they registered. The payload is a std::any
// (empty when the poster sends none); observers any_cast it to the type the poster documents.
// Thread-safe.
#include <any>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/async/cancellable.hpp"

namespace tivaro::platform {

struct Notification {
  std::string name;
  std::any payload;
};

class NotificationCenter {
 public:
  using Observer = std::function<void(const Notification&)>;

  NotificationCenter();
  ~NotificationCenter();
  NotificationCenter(const NotificationCenter&) = delete;
  NotificationCenter& operator=(const NotificationCenter&) = delete;

  // The process-wide centre (never destroyed).
  static NotificationCenter& defaultCenter();

  void post(std::string_view name, std::any payload = {}) const;
  // The observer runs for every post of `name` until the token is cancelled or dropped; keep the
  // token for as long as you observe (for the life of the process: keep it in a static or
  // a long-lived owner). Once cancel() has returned on a thread, that thread sees no more calls.
  [[nodiscard]] Cancellable observe(std::string name, Observer observer);

  std::size_t observerCount(std::string_view name) const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace tivaro::platform
