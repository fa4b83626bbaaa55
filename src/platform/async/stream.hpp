#pragma once
// Streams of values over time for UI state (the values of Published, PassthroughSubject and
// CurrentValueSubject). A Stream describes a subscription; sink() starts one and returns the
// handle that keeps it. Streams never fail and never finish (first() just stops after one value).
//
// Threading: streams and the subjects behind them are main-thread objects and take no locks.
// receiveOn() hops values to another scheduler (usually the main one); the operators after it run
// there. debounce() and receiveOn() keep a pointer to their scheduler, which must outlive the
// subscription.
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>

#include "platform/async/cancellable.hpp"
#include "platform/async/scheduler.hpp"

namespace tivaro::platform {

template <class T>
class Stream {
 public:
  static_assert(!std::is_void_v<T> && !std::is_reference_v<T>, "a stream carries values");
  using Output = T;
  using Handler = std::function<void(const T&)>;
  using SubscribeFunction = std::function<Cancellable(Handler)>;

  // `subscribe` starts delivering to the handler and returns what stops it.
  explicit Stream(SubscribeFunction subscribe)
      : subscribe_(std::make_shared<const SubscribeFunction>(std::move(subscribe))) {}

  [[nodiscard]] Cancellable sink(Handler onValue) const { return (*subscribe_)(std::move(onValue)); }

  template <class F>
  auto map(F transform) const {
    using U = std::decay_t<std::invoke_result_t<F&, const T&>>;
    return Stream<U>([up = *this, transform](typename Stream<U>::Handler h) {
      return up.sink([transform, h = std::move(h)](const T& v) mutable { h(transform(v)); });
    });
  }

  template <class P>
  Stream filter(P predicate) const {
    return Stream([up = *this, predicate](Handler h) {
      return up.sink([predicate, h = std::move(h)](const T& v) mutable {
        if (predicate(v)) h(v);
      });
    });
  }

  // Drops a value equal to the previous one delivered to this subscription.
  Stream removeDuplicates() const {
    return Stream([up = *this](Handler h) {
      auto last = std::make_shared<std::optional<T>>();
      return up.sink([last, h = std::move(h)](const T& v) {
        if (last->has_value() && **last == v) return;
        *last = v;
        h(v);
      });
    });
  }

  // Delivers a value once `interval` has passed without a newer one (each value restarts the wait).
  Stream debounce(Duration interval, Scheduler& scheduler) const {
    return Stream([up = *this, interval, sched = &scheduler](Handler h) {
      auto pending = std::make_shared<Cancellable>();
      auto upstream = up.sink([pending, interval, sched, h](const T& v) {
        *pending = sched->schedule(interval, [h, v] { h(v); });
      });
      return Cancellable([upstream = std::move(upstream), pending]() mutable {
        upstream.cancel();
        pending->cancel();
      });
    });
  }

  // Delivers the first value, then stops the subscription.
  Stream first() const {
    return Stream([up = *this](Handler h) {
      struct State {
        bool done = false;
        Cancellable upstream;
      };
      auto state = std::make_shared<State>();
      state->upstream = up.sink([weak = std::weak_ptr<State>(state), h = std::move(h)](const T& v) {
        auto s = weak.lock();
        if (!s || s->done) return;
        s->done = true;
        h(v);
        s->upstream.cancel();
      });
      if (state->done) state->upstream.cancel();  // the value came during sink()
      return Cancellable([state] {
        state->done = true;
        state->upstream.cancel();
      });
    });
  }

  // Delivers each value from a task on `scheduler` (in order); nothing arrives after cancelling
  // on that scheduler's thread.
  Stream receiveOn(Scheduler& scheduler) const {
    return Stream([up = *this, sched = &scheduler](Handler h) {
      auto live = std::make_shared<std::atomic<bool>>(true);
      auto upstream = up.sink([live, sched, h](const T& v) {
        sched->schedule([live, h, v] {
          if (live->load()) h(v);
        });
      });
      return Cancellable([upstream = std::move(upstream), live]() mutable {
        live->store(false);
        upstream.cancel();
      });
    });
  }

 private:
  std::shared_ptr<const SubscribeFunction> subscribe_;
};

namespace detail {
template <class... Ts, std::size_t... I>
Stream<std::tuple<Ts...>> combineLatest(std::index_sequence<I...>, const Stream<Ts>&... streams) {
  using Out = std::tuple<Ts...>;
  return Stream<Out>([... ups = streams](typename Stream<Out>::Handler h) {
    auto latest = std::make_shared<std::tuple<std::optional<Ts>...>>();
    auto emit = [latest, h = std::move(h)] {
      if ((std::get<I>(*latest).has_value() && ...)) h(Out(*std::get<I>(*latest)...));
    };
    CancellableBag bag;
    (bag.add(ups.sink([latest, emit](const Ts& v) {
       std::get<I>(*latest) = v;
       emit();
     })),
     ...);
    return Cancellable([bag = std::move(bag)]() mutable { bag.cancelAll(); });
  });
}
}  // namespace detail

// Delivers a tuple of the latest values once every stream has delivered one, then again on every
// value of any of them.
template <class A, class B>
Stream<std::tuple<A, B>> combineLatest(const Stream<A>& a, const Stream<B>& b) {
  return detail::combineLatest(std::index_sequence_for<A, B>{}, a, b);
}

template <class A, class B, class C>
Stream<std::tuple<A, B, C>> combineLatest(const Stream<A>& a, const Stream<B>& b, const Stream<C>& c) {
  return detail::combineLatest(std::index_sequence_for<A, B, C>{}, a, b, c);
}

}  // namespace tivaro::platform
