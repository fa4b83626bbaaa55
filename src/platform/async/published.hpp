#pragma once
// A published property of a view model or other main-thread object: a current value that tells
// its observers about every assignment, also of an equal value (views render again, pipelines run
// again). Main-thread only; no locks.
//
// On set(): willChange fires (the old value still readable), the value is stored, the publisher's
// subscribers receive it, then didChange fires.
#include <cstddef>
#include <utility>

#include "platform/async/change_signal.hpp"
#include "platform/async/current_value_subject.hpp"
#include "platform/async/stream.hpp"

namespace tivaro::platform {

template <class T>
class Published {
 public:
  Published()
    requires std::is_default_constructible_v<T>
  = default;
  explicit Published(T initial) : subject_(std::move(initial)) {}
  Published(const Published&) = delete;
  Published& operator=(const Published&) = delete;

  const T& get() const { return subject_.value(); }

  void set(T value) {
    willChange_.notify();
    subject_.send(std::move(value));
    didChange_.notify();
  }
  Published& operator=(T value) {
    set(std::move(value));
    return *this;
  }

  // The current value at once, then every value assigned.
  Stream<T> publisher() const { return subject_.publisher(); }
  [[nodiscard]] Cancellable sink(typename Stream<T>::Handler onValue) const { return subject_.sink(std::move(onValue)); }

  // Fires before each assignment; the view layer watches it (the value is still the old one).
  ChangeSignal& willChange() const { return willChange_; }
  // Fires after each assignment, once the subscribers have the new value.
  ChangeSignal& didChange() const { return didChange_; }

 private:
  CurrentValueSubject<T> subject_;
  mutable ChangeSignal willChange_;
  mutable ChangeSignal didChange_;
};

}  // namespace tivaro::platform
