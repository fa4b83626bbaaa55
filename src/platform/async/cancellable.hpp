#pragma once
// A handle on work that can be stopped: a subscription, a timer, an observation. Cancelling runs
// the action once; dropping the handle cancels too, so whoever keeps the handle keeps the work.
// The shared library exports what a host's handles call (the main queue's timers return them).
#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "tivaro/export.hpp"

namespace tivaro::platform {

class CancellableBag;

class [[nodiscard]] Cancellable {
 public:
  Cancellable() noexcept = default;

  // The action runs at most once: on cancel(), on destruction, or when another handle is moved in.
  template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, Cancellable> && std::is_invocable_v<std::decay_t<F>&>)
  explicit Cancellable(F&& onCancel) : action_(std::make_unique<Action<std::decay_t<F>>>(std::forward<F>(onCancel))) {}

  Cancellable(Cancellable&& other) noexcept = default;
  // Cancels what this handle held before taking over the other one (so assigning a new timer
  // to a member replaces the old timer).
  TIVARO_API Cancellable& operator=(Cancellable&& other) noexcept;
  Cancellable(const Cancellable&) = delete;
  Cancellable& operator=(const Cancellable&) = delete;
  ~Cancellable() { cancel(); }

  TIVARO_API void cancel() noexcept;
  // Forgets the action without running it: for work that has finished on its own.
  void release() noexcept { action_.reset(); }
  // True while an action is held (not yet cancelled nor released).
  bool isActive() const noexcept { return action_ != nullptr; }
  // Moves the handle into the bag, which then owns the work.
  void store(CancellableBag& bag) &&;

 private:
  struct ActionBase {
    virtual ~ActionBase() = default;
    virtual void run() = 0;
  };
  template <class F>
  struct Action final : ActionBase {
    explicit Action(F f) : fn(std::move(f)) {}
    void run() override { fn(); }
    F fn;
  };
  std::unique_ptr<ActionBase> action_;
};

// Keeps cancellables for the lifetime of its owner (a view model's subscriptions) and cancels them
// all on destruction. Not thread-safe: owned and used by one thread (the main thread).
class CancellableBag {
 public:
  CancellableBag() = default;
  CancellableBag(CancellableBag&&) noexcept = default;
  CancellableBag& operator=(CancellableBag&& other) noexcept;
  ~CancellableBag() { cancelAll(); }

  void add(Cancellable c) { items_.push_back(std::move(c)); }
  CancellableBag& operator+=(Cancellable c) {
    add(std::move(c));
    return *this;
  }
  void cancelAll() noexcept;
  std::size_t size() const noexcept { return items_.size(); }
  bool empty() const noexcept { return items_.empty(); }

 private:
  std::vector<Cancellable> items_;
};

}  // namespace tivaro::platform
