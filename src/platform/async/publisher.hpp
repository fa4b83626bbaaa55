#pragma once
// Publisher<T, E>: a cold, single-result asynchronous operation. Nothing runs until a subscription
// starts it; each subscription runs it again. It yields one value and finishes, or fails with one
// E. T is always a value type (an empty record stands for "no result"); T and E must be copyable.
//
//   repository.fetchQuote(query)                       // Publisher<Quote, APIFailure>
//       .map([](Quote q) { return q.rate; })
//       .subscribeOn(io).receiveOn(main)
//       .sink([](double rate) { ... }, [](const Completion<APIFailure>& c) { ... })
//       .store(bag);
//
// Threading: subscribing, completing and cancelling may happen on different threads. A
// subscription delivers at most once; once cancel() has returned, nothing more is delivered to it
// on the thread that cancelled (in particular: cancelling on the main thread a pipeline that
// receives on the main scheduler is race-free). subscribeOn/receiveOn keep a pointer to their
// scheduler, which must outlive the subscription.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/async/cancellable.hpp"
#include "platform/async/result.hpp"
#include "platform/async/scheduler.hpp"

namespace tivaro::platform {

template <class T, class E>
class Publisher;

namespace detail {

// The receiving end of one subscription: delivers at most once, forgets the receiver afterwards
// (so closures captured by a finished subscription are released even while its handle is kept).
template <class T, class E>
class SubscriptionState {
 public:
  using Receiver = std::function<void(Result<T, E>)>;

  explicit SubscriptionState(Receiver receiver) : receiver_(std::move(receiver)) {}

  void complete(Result<T, E> result) {
    auto ended = end(Status::completed);
    if (!ended) return;
    ended->upstream.release();  // the work is done: nothing to cancel
    ended->receiver(std::move(result));
  }

  void cancel() {
    if (auto ended = end(Status::cancelled)) ended->upstream.cancel();
  }

  // Keeps what stops the producer; used at once when the subscription ended meanwhile.
  void attach(Cancellable upstream) {
    bool cancelled;
    {
      std::lock_guard lock(mutex_);
      if (status_ == Status::active) {
        upstream_ = std::move(upstream);
        return;
      }
      cancelled = status_ == Status::cancelled;
    }
    if (cancelled) {
      upstream.cancel();
    } else {
      upstream.release();
    }
  }

  bool isCancelled() const {
    std::lock_guard lock(mutex_);
    return status_ == Status::cancelled;
  }

 private:
  enum class Status { active, completed, cancelled };
  // What an ending hands over, to be used (and destroyed) outside the lock.
  struct Ended {
    Receiver receiver;
    Cancellable upstream;
  };

  // Moves an active subscription to `status`; nothing when it has already ended.
  std::optional<Ended> end(Status status) {
    std::lock_guard lock(mutex_);
    if (status_ != Status::active) return std::nullopt;
    status_ = status;
    return Ended{std::move(receiver_), std::move(upstream_)};
  }

  mutable std::mutex mutex_;
  Status status_ = Status::active;
  Receiver receiver_;
  Cancellable upstream_;
};

// Thread-safe set of cancellables that may be cancelled before all of them are added; one added
// after that is cancelled at once.
class CancelGroup {
 public:
  void add(Cancellable c) {
    {
      std::lock_guard lock(mutex_);
      if (!cancelled_) {
        items_.push_back(std::move(c));
        return;
      }
    }
    c.cancel();
  }
  void cancel() {
    std::vector<Cancellable> items;
    {
      std::lock_guard lock(mutex_);
      if (cancelled_) return;
      cancelled_ = true;
      items.swap(items_);
    }
    for (auto& item : items) item.cancel();
  }
  bool isCancelled() const {
    std::lock_guard lock(mutex_);
    return cancelled_;
  }

 private:
  mutable std::mutex mutex_;
  bool cancelled_ = false;
  std::vector<Cancellable> items_;
};

template <class U, class E2>
Publisher<U, E2> asPublisher(const Publisher<U, E2>&);
// The Publisher type behind a publisher-like type (a Future converts to its Publisher base).
template <class P>
using PublisherOf = decltype(asPublisher(std::declval<P>()));

}  // namespace detail

// Handed to a publisher's body: completes the subscription. Copyable, thread-safe; only the first
// completion counts, and nothing is delivered after the subscriber cancelled.
template <class T, class E>
class Subscriber {
 public:
  void send(T value) const { state_->complete(Result<T, E>::success(std::move(value))); }
  void fail(E error) const { state_->complete(Result<T, E>::failure(std::move(error))); }
  void complete(Result<T, E> result) const { state_->complete(std::move(result)); }
  // Lets long work stop early once nobody wants its result.
  bool isCancelled() const { return state_->isCancelled(); }

 private:
  friend class Publisher<T, E>;
  explicit Subscriber(std::shared_ptr<detail::SubscriptionState<T, E>> state) : state_(std::move(state)) {}
  std::shared_ptr<detail::SubscriptionState<T, E>> state_;
};

template <class T, class E>
class Publisher {
 public:
  static_assert(!std::is_void_v<T> && !std::is_reference_v<T>, "T is a value type (an empty record for none)");
  using Output = T;
  using Failure = E;
  using Receiver = std::function<void(Result<T, E>)>;
  // Starts the work for one subscriber; returns what stops it (an empty Cancellable when nothing
  // can be stopped). It may complete the subscriber before returning.
  using Body = std::function<Cancellable(Subscriber<T, E>)>;

  explicit Publisher(Body body) : body_(std::make_shared<const Body>(std::move(body))) {}
  // A body that cannot be stopped early: `void(Subscriber<T, E>)`.
  template <class F>
    requires(std::is_invocable_v<F&, Subscriber<T, E>> &&
             std::is_void_v<std::invoke_result_t<F&, Subscriber<T, E>>>)
  explicit Publisher(F body)
      : Publisher(Body([body = std::move(body)](Subscriber<T, E> s) mutable {
          body(std::move(s));
          return Cancellable();
        })) {}

  static Publisher just(T value) {
    return Publisher([value = std::move(value)](Subscriber<T, E> s) { s.send(value); });
  }
  static Publisher fail(E error) {
    return Publisher([error = std::move(error)](Subscriber<T, E> s) { s.fail(error); });
  }
  // Builds the publisher to run at each subscription (so the work is made per subscriber).
  template <class F>
  static Publisher deferred(F make) {
    return Publisher(Body([make = std::move(make)](Subscriber<T, E> s) mutable {
      Publisher next = make();
      return next.subscribe([s](Result<T, E> r) { s.complete(std::move(r)); });
    }));
  }

  // Starts one run; the receiver gets its outcome at most once.
  [[nodiscard]] Cancellable subscribe(Receiver receiver) const {
    auto state = std::make_shared<detail::SubscriptionState<T, E>>(std::move(receiver));
    state->attach((*body_)(Subscriber<T, E>(state)));
    return Cancellable([state] { state->cancel(); });
  }

  // onValue, then onCompletion(finished); or onCompletion(failure). Either handler may be empty.
  [[nodiscard]] Cancellable sink(std::function<void(T)> onValue,
                                 std::function<void(const Completion<E>&)> onCompletion = {}) const {
    return subscribe([onValue = std::move(onValue), onCompletion = std::move(onCompletion)](Result<T, E> r) {
      if (r.hasValue()) {
        if (onValue) onValue(std::move(r).value());
        if (onCompletion) onCompletion(Completion<E>::finished());
      } else if (onCompletion) {
        onCompletion(Completion<E>::failure(std::move(r).error()));
      }
    });
  }

  template <class F>
  auto map(F transform) const {
    using U = std::decay_t<std::invoke_result_t<F&, T>>;
    return Publisher<U, E>(typename Publisher<U, E>::Body([up = *this, transform](Subscriber<U, E> s) {
      return up.subscribe([s, transform](Result<T, E> r) mutable {
        if (r.hasValue()) {
          s.send(transform(std::move(r).value()));
        } else {
          s.fail(std::move(r).error());
        }
      });
    }));
  }

  // Continues with the publisher made from the value; a failure skips it.
  template <class F>
  auto flatMap(F makeNext) const {
    using Next = detail::PublisherOf<std::invoke_result_t<F&, T>>;
    using U = typename Next::Output;
    static_assert(std::is_same_v<typename Next::Failure, E>, "flatMap keeps the failure type");
    return Publisher<U, E>(typename Publisher<U, E>::Body([up = *this, makeNext](Subscriber<U, E> s) {
      return up.subscribeThen([s, makeNext](Result<T, E> r, detail::CancelGroup& inner) mutable {
        if (!r.hasValue()) {
          s.fail(std::move(r).error());
          return;
        }
        if (s.isCancelled()) return;
        Next next = makeNext(std::move(r).value());
        inner.add(next.subscribe([s](Result<U, E> r2) { s.complete(std::move(r2)); }));
      });
    }));
  }

  // Replaces a failure by the publisher made from it (which may fail with another type).
  template <class F>
  auto catchError(F recover) const {
    using Next = detail::PublisherOf<std::invoke_result_t<F&, E>>;
    using E2 = typename Next::Failure;
    static_assert(std::is_same_v<typename Next::Output, T>, "catchError keeps the output type");
    return Publisher<T, E2>(typename Publisher<T, E2>::Body([up = *this, recover](Subscriber<T, E2> s) {
      return up.subscribeThen([s, recover](Result<T, E> r, detail::CancelGroup& inner) mutable {
        if (r.hasValue()) {
          s.send(std::move(r).value());
          return;
        }
        if (s.isCancelled()) return;
        Next next = recover(std::move(r).error());
        inner.add(next.subscribe([s](Result<T, E2> r2) { s.complete(std::move(r2)); }));
      });
    }));
  }

  // The first value: every publisher here has at most one, so this is the publisher itself. Kept
  // so pipelines read as their description does.
  Publisher first() const { return *this; }

  // Starts the work from a task on `scheduler` (nothing starts when cancelled before that).
  Publisher subscribeOn(Scheduler& scheduler) const {
    return Publisher(Body([up = *this, sched = &scheduler](Subscriber<T, E> s) {
      auto work = std::make_shared<detail::CancelGroup>();
      sched->schedule([up, s, work] {
        if (s.isCancelled() || work->isCancelled()) return;
        work->add(up.subscribe([s](Result<T, E> r) { s.complete(std::move(r)); }));
      });
      return Cancellable([work] { work->cancel(); });
    }));
  }

  // Delivers the outcome from a task on `scheduler`.
  Publisher receiveOn(Scheduler& scheduler) const {
    return Publisher(Body([up = *this, sched = &scheduler](Subscriber<T, E> s) {
      return up.subscribe([s, sched](Result<T, E> r) {
        sched->schedule([s, r = std::move(r)]() mutable { s.complete(std::move(r)); });
      });
    }));
  }

 private:
  // Subscribes, handing the outcome to `onOutcome(result, inner)`, which may start a follow-up
  // run into `inner`; cancelling the handle cancels this run and the follow-up alike.
  template <class F>
  Cancellable subscribeThen(F onOutcome) const {
    auto inner = std::make_shared<detail::CancelGroup>();
    auto outer = subscribe([onOutcome = std::move(onOutcome), inner](Result<T, E> r) mutable {
      onOutcome(std::move(r), *inner);
    });
    return Cancellable([outer = std::move(outer), inner]() mutable {
      outer.cancel();
      inner->cancel();
    });
  }

  std::shared_ptr<const Body> body_;
};

namespace detail {

template <class E, class... Ts>
struct ZipState {
  std::mutex mutex;
  std::tuple<std::optional<Ts>...> values;
  std::size_t remaining = sizeof...(Ts);
  bool done = false;
};

template <std::size_t I, class E, class U, class... Ts>
void zipOne(const Publisher<U, E>& up, const Subscriber<std::tuple<Ts...>, E>& s,
            const std::shared_ptr<ZipState<E, Ts...>>& state, const std::shared_ptr<CancelGroup>& group) {
  using Out = std::tuple<Ts...>;
  if (group->isCancelled()) return;  // an earlier one failed at once: the rest never start
  group->add(up.subscribe([s, state, group](Result<U, E> r) {
    std::optional<Out> all;
    {
      std::lock_guard lock(state->mutex);
      if (state->done) return;
      if (r.hasValue()) {
        std::get<I>(state->values) = std::move(r).value();
        if (--state->remaining > 0) return;
        all = std::apply([](auto&... v) { return Out(std::move(*v)...); }, state->values);
      }
      state->done = true;
    }
    if (all) {
      s.send(std::move(*all));
    } else {
      s.fail(std::move(r).error());
      group->cancel();
    }
  }));
}

template <class E, class... Ts, std::size_t... I>
Publisher<std::tuple<Ts...>, E> zip(std::index_sequence<I...>, const Publisher<Ts, E>&... publishers) {
  using Out = std::tuple<Ts...>;
  return Publisher<Out, E>(typename Publisher<Out, E>::Body([... ups = publishers](Subscriber<Out, E> s) {
    auto state = std::make_shared<ZipState<E, Ts...>>();
    auto group = std::make_shared<CancelGroup>();
    (zipOne<I>(ups, s, state, group), ...);
    return Cancellable([group] { group->cancel(); });
  }));
}

template <class T, class E>
Publisher<std::vector<T>, E> collect(std::vector<Publisher<T, E>> publishers, bool inListOrder) {
  using Out = std::vector<T>;
  return Publisher<Out, E>(typename Publisher<Out, E>::Body([publishers, inListOrder](Subscriber<Out, E> s) {
    if (publishers.empty()) {
      s.send(Out{});
      return Cancellable();
    }
    struct State {
      std::mutex mutex;
      std::vector<std::optional<T>> byIndex;
      Out arrived;
      std::size_t remaining = 0;
      bool done = false;
    };
    auto state = std::make_shared<State>();
    state->remaining = publishers.size();
    if (inListOrder) state->byIndex.resize(publishers.size());
    auto group = std::make_shared<CancelGroup>();
    for (std::size_t i = 0; i < publishers.size() && !group->isCancelled(); ++i) {
      group->add(publishers[i].subscribe([s, state, group, i, inListOrder](Result<T, E> r) {
        std::optional<Out> all;
        {
          std::lock_guard lock(state->mutex);
          if (state->done) return;
          if (r.hasValue()) {
            if (inListOrder) {
              state->byIndex[i] = std::move(r).value();
            } else {
              state->arrived.push_back(std::move(r).value());
            }
            if (--state->remaining > 0) return;
            if (inListOrder) {
              all.emplace();
              all->reserve(state->byIndex.size());
              for (auto& v : state->byIndex) all->push_back(std::move(*v));
            } else {
              all = std::move(state->arrived);
            }
          }
          state->done = true;
        }
        if (all) {
          s.send(std::move(*all));
        } else {
          s.fail(std::move(r).error());
          group->cancel();
        }
      }));
    }
    return Cancellable([group] { group->cancel(); });
  }));
}

}  // namespace detail

// Both values once both have arrived; fails with the first failure (and cancels the other).
template <class A, class B, class E>
Publisher<std::tuple<A, B>, E> zip(const Publisher<A, E>& a, const Publisher<B, E>& b) {
  return detail::zip(std::index_sequence_for<A, B>{}, a, b);
}

template <class A, class B, class C, class E>
Publisher<std::tuple<A, B, C>, E> zip(const Publisher<A, E>& a, const Publisher<B, E>& b, const Publisher<C, E>& c) {
  return detail::zip(std::index_sequence_for<A, B, C>{}, a, b, c);
}

// Every value, in list order, once all have arrived (an empty list gives an empty list at once);
// fails with the first failure and cancels the rest.
template <class T, class E>
Publisher<std::vector<T>, E> zipAll(std::vector<Publisher<T, E>> publishers) {
  return detail::collect(std::move(publishers), true);
}

// Every value in the order they arrive. A failure fails the whole (and cancels the rest), so
// callers that want per-item failures turn them into values with catchError first.
template <class T, class E>
Publisher<std::vector<T>, E> collectInCompletionOrder(std::vector<Publisher<T, E>> publishers) {
  return detail::collect(std::move(publishers), false);
}

}  // namespace tivaro::platform
