#pragma once
// Future<T, E>: the eager kind of publisher. Its body runs once, at creation, whether or not anybody
// subscribes; the first outcome it reports is kept and replayed to every subscriber, also to one
// that comes after the outcome. A Future is a Publisher, so every operator applies (they do not
// run the body again). Thread-safe.
//
//   Future<std::string, APIFailure>([](Promise<std::string, APIFailure> promise) {
//     host.submit(request, [promise](std::string id) { promise.succeed(id); }, ...);
//   });
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "platform/async/publisher.hpp"

namespace tivaro::platform {

namespace detail {

template <class T, class E>
class FutureState {
 public:
  void resolve(Result<T, E> result) {
    std::vector<std::pair<std::uint64_t, Subscriber<T, E>>> waiting;
    {
      std::lock_guard lock(mutex_);
      if (result_) return;
      result_.emplace(std::move(result));
      waiting.swap(waiting_);
    }
    // result_ never changes again, so it is read without the lock from here on.
    for (auto& [id, subscriber] : waiting) subscriber.complete(*result_);
  }

  Cancellable subscribe(Subscriber<T, E> subscriber, const std::shared_ptr<FutureState>& self) {
    {
      std::lock_guard lock(mutex_);
      if (!result_) {
        const auto id = nextId_++;
        waiting_.emplace_back(id, std::move(subscriber));
        return Cancellable([weak = std::weak_ptr<FutureState>(self), id] {
          if (auto state = weak.lock()) state->forget(id);
        });
      }
    }
    subscriber.complete(*result_);
    return Cancellable();
  }

  bool isResolved() const {
    std::lock_guard lock(mutex_);
    return result_.has_value();
  }

 private:
  void forget(std::uint64_t id) {
    std::optional<Subscriber<T, E>> dropped;  // released after unlocking
    std::lock_guard lock(mutex_);
    for (auto it = waiting_.begin(); it != waiting_.end(); ++it) {
      if (it->first == id) {
        dropped.emplace(std::move(it->second));
        waiting_.erase(it);
        break;
      }
    }
  }

  mutable std::mutex mutex_;
  std::optional<Result<T, E>> result_;
  std::vector<std::pair<std::uint64_t, Subscriber<T, E>>> waiting_;
  std::uint64_t nextId_ = 0;
};

}  // namespace detail

// Reports a Future's outcome. Copyable, callable from any thread; only the first outcome counts.
template <class T, class E>
class Promise {
 public:
  explicit Promise(std::shared_ptr<detail::FutureState<T, E>> state) : state_(std::move(state)) {}
  void operator()(Result<T, E> result) const { state_->resolve(std::move(result)); }
  void succeed(T value) const { state_->resolve(Result<T, E>::success(std::move(value))); }
  void fail(E error) const { state_->resolve(Result<T, E>::failure(std::move(error))); }

 private:
  std::shared_ptr<detail::FutureState<T, E>> state_;
};

template <class T, class E>
class Future : public Publisher<T, E> {
 public:
  // Runs `body(Promise<T, E>)` now, on the calling thread.
  template <class F>
    requires std::is_invocable_v<F&, Promise<T, E>>
  explicit Future(F body) : Future(std::make_shared<detail::FutureState<T, E>>(), std::move(body)) {}

  bool isResolved() const { return state_->isResolved(); }

 private:
  template <class F>
  Future(std::shared_ptr<detail::FutureState<T, E>> state, F body)
      : Publisher<T, E>(typename Publisher<T, E>::Body(
            [state](Subscriber<T, E> s) { return state->subscribe(std::move(s), state); })),
        state_(std::move(state)) {
    body(Promise<T, E>(state_));
  }

  std::shared_ptr<detail::FutureState<T, E>> state_;
};

}  // namespace tivaro::platform
