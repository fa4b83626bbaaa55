#include "platform/async/cancellable.hpp"

namespace tivaro::platform {

Cancellable& Cancellable::operator=(Cancellable&& other) noexcept {
  if (this != &other) {
    cancel();
    action_ = std::move(other.action_);
  }
  return *this;
}

void Cancellable::cancel() noexcept {
  // Taken out first so a re-entrant cancel (the action dropping its own handle) is a no-op.
  if (auto action = std::move(action_)) action->run();
}

void Cancellable::store(CancellableBag& bag) && { bag.add(std::move(*this)); }

CancellableBag& CancellableBag::operator=(CancellableBag&& other) noexcept {
  if (this != &other) {
    cancelAll();
    items_ = std::move(other.items_);
  }
  return *this;
}

void CancellableBag::cancelAll() noexcept {
  // Swapped out first: cancelling may release objects that add to or clear this bag.
  auto items = std::move(items_);
  items_.clear();
  for (auto& item : items) item.cancel();
}

}  // namespace tivaro::platform
