/*
 * Keeps observers as shared slots in a mutex-guarded vector. post() copies the slots whose name
 * matches while holding the lock, then calls them after releasing it, so an observer may observe,
 * cancel or post again. Each token holds only weak pointers to the state and its slot.
 */
#include "platform/async/notification_center.hpp"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

namespace tivaro::platform {

struct NotificationCenter::State {
  struct Slot {
    std::string name;
    Observer observer;
    // Cleared by cancellation before the slot is erased. post() checks it before each call, so a
    // slot copied before cancel() is skipped once cancel() has returned on that thread.
    std::atomic<bool> active{true};
  };
  mutable std::mutex mutex;
  std::vector<std::shared_ptr<Slot>> slots;
};

NotificationCenter::NotificationCenter() : state_(std::make_shared<State>()) {}
NotificationCenter::~NotificationCenter() = default;

NotificationCenter& NotificationCenter::defaultCenter() {
  static NotificationCenter* center = new NotificationCenter();
  return *center;
}

void NotificationCenter::post(std::string_view name, std::any payload) const {
  std::vector<std::shared_ptr<State::Slot>> matching;
  {
    std::lock_guard lock(state_->mutex);
    for (const auto& slot : state_->slots) {
      if (slot->name == name) matching.push_back(slot);
    }
  }
  if (matching.empty()) return;
  // The payload is moved once into a single notification that every observer receives by const
  // reference.
  const Notification notification{std::string(name), std::move(payload)};
  for (const auto& slot : matching) {
    if (slot->active.load()) slot->observer(notification);
  }
}

Cancellable NotificationCenter::observe(std::string name, Observer observer) {
  auto slot = std::make_shared<State::Slot>();
  slot->name = std::move(name);
  slot->observer = std::move(observer);
  {
    std::lock_guard lock(state_->mutex);
    state_->slots.push_back(slot);
  }
  // Weak captures mean a token kept after the centre or the slot is gone does nothing and keeps
  // neither alive.
  return Cancellable([weakState = std::weak_ptr<State>(state_), weakSlot = std::weak_ptr<State::Slot>(slot)] {
    auto slot = weakSlot.lock();
    if (!slot) return;
    slot->active.store(false);
    if (auto state = weakState.lock()) {
      std::lock_guard lock(state->mutex);
      std::erase(state->slots, slot);
    }
  });
}

std::size_t NotificationCenter::observerCount(std::string_view name) const {
  std::lock_guard lock(state_->mutex);
  return static_cast<std::size_t>(
      std::count_if(state_->slots.begin(), state_->slots.end(), [&](const auto& s) { return s->name == name; }));
}

}  // namespace tivaro::platform
