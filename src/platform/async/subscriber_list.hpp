#pragma once
// Internal: the observer list behind ChangeSignal, subjects and Published. Main-thread only.
// Observers run in the order they subscribed; one that is cancelled while a notification is going
// round is not called after that, and one added meanwhile waits for the next notification.
#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "cancellable.hpp"

namespace tivaro::platform::detail {

template <class... Args>
class SubscriberList {
 public:
  using Handler = std::function<void(Args...)>;

  Cancellable add(Handler handler) {
    auto slot = std::make_shared<Slot>(std::move(handler));
    slots_->push_back(slot);
    return Cancellable([list = std::weak_ptr<Slots>(slots_), weakSlot = std::weak_ptr<Slot>(slot)] {
      auto slot = weakSlot.lock();
      if (!slot) return;
      slot->active = false;
      if (auto slots = list.lock()) std::erase(*slots, slot);
      // `slot` (and the handler's captures) goes last, after the list is consistent again.
    });
  }

  // Arguments are passed to every observer as given; callers pass a stable copy of the value.
  void notify(const std::remove_cvref_t<Args>&... args) const {
    if (slots_->empty()) return;
    const Slots snapshot = *slots_;  // observers may subscribe or cancel while being notified
    for (const auto& slot : snapshot) {
      if (slot->active) slot->handler(args...);
    }
  }

  std::size_t size() const { return slots_->size(); }

 private:
  struct Slot {
    explicit Slot(Handler h) : handler(std::move(h)) {}
    Handler handler;
    bool active = true;
  };
  using Slots = std::vector<std::shared_ptr<Slot>>;
  std::shared_ptr<Slots> slots_ = std::make_shared<Slots>();
};

}  // namespace tivaro::platform::detail
