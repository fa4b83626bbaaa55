#pragma once
// A current value plus its changes: subscribing delivers the current value at once, then every
// value sent (also one equal to the last). Main-thread only.
#include <cstddef>
#include <memory>
#include <utility>

#include "platform/async/stream.hpp"
#include "platform/async/subscriber_list.hpp"

namespace tivaro::platform {

template <class T>
class CurrentValueSubject {
 public:
  CurrentValueSubject()
    requires std::is_default_constructible_v<T>
      : CurrentValueSubject(T{}) {}
  explicit CurrentValueSubject(T initial) : state_(std::make_shared<State>(std::move(initial))) {}
  CurrentValueSubject(const CurrentValueSubject&) = delete;
  CurrentValueSubject& operator=(const CurrentValueSubject&) = delete;

  const T& value() const { return state_->value; }

  // Stores the value, then delivers it to every subscriber.
  void send(T value) {
    state_->value = std::move(value);
    const T delivered = state_->value;  // stable even if a subscriber sends again
    state_->subscribers.notify(delivered);
  }

  // The current value at once, then each value sent. Safe to keep after the subject is gone
  // (it then delivers nothing more).
  Stream<T> publisher() const {
    return Stream<T>([weak = std::weak_ptr<State>(state_)](typename Stream<T>::Handler h) {
      auto state = weak.lock();
      if (!state) return Cancellable();
      const T current = state->value;
      h(current);
      return state->subscribers.add(std::move(h));
    });
  }

  [[nodiscard]] Cancellable sink(typename Stream<T>::Handler onValue) const { return publisher().sink(std::move(onValue)); }
  std::size_t subscriberCount() const { return state_->subscribers.size(); }

 private:
  struct State {
    explicit State(T v) : value(std::move(v)) {}
    T value;
    detail::SubscriberList<const T&> subscribers;
  };
  std::shared_ptr<State> state_;
};

}  // namespace tivaro::platform
