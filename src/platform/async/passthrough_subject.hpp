#pragma once
// Relays each value sent to the subscribers present at that moment; keeps no value. Main-thread only.
#include <cstddef>
#include <memory>
#include <utility>

#include "platform/async/stream.hpp"
#include "platform/async/subscriber_list.hpp"

namespace tivaro::platform {

template <class T>
class PassthroughSubject {
 public:
  PassthroughSubject() = default;
  PassthroughSubject(const PassthroughSubject&) = delete;
  PassthroughSubject& operator=(const PassthroughSubject&) = delete;

  void send(const T& value) const { subscribers_->notify(value); }

  // Values sent from now on. Safe to keep after the subject is gone.
  Stream<T> publisher() const {
    return Stream<T>([weak = std::weak_ptr<List>(subscribers_)](typename Stream<T>::Handler h) {
      auto list = weak.lock();
      return list ? list->add(std::move(h)) : Cancellable();
    });
  }

  [[nodiscard]] Cancellable sink(typename Stream<T>::Handler onValue) const { return publisher().sink(std::move(onValue)); }
  std::size_t subscriberCount() const { return subscribers_->size(); }

 private:
  using List = detail::SubscriberList<const T&>;
  std::shared_ptr<List> subscribers_ = std::make_shared<List>();
};

}  // namespace tivaro::platform
