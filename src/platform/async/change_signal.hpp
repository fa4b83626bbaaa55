#pragma once
// A signal without a value: "something changed" (or "is about to change"). The view layer watches
// these to know when to render again. Main-thread only.
#include <cstddef>
#include <functional>

#include "cancellable.hpp"
#include "subscriber_list.hpp"

namespace tivaro::platform {

class ChangeSignal {
 public:
  // The observer runs on every notify() until the handle is cancelled or dropped.
  Cancellable observe(std::function<void()> observer) { return observers_.add(std::move(observer)); }
  void notify() const { observers_.notify(); }
  std::size_t observerCount() const { return observers_.size(); }

 private:
  detail::SubscriberList<> observers_;
};

}  // namespace tivaro::platform
