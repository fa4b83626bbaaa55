#pragma once
// A switchable reachability monitor for tests, and a connection observer over it. Switching calls
// the observer's callbacks at once on the calling thread (the test's main thread).
#include <memory>
#include <mutex>

#include "services/connection_observer.hpp"
#include "services/reachability_monitor.hpp"

namespace tivaro::testing {

class FakeReachability {
 public:
  // A monitor bound to this switch. With `canStart` false its start fails.
  std::unique_ptr<ReachabilityMonitor> monitor(bool canStart = true) {
    return std::make_unique<Monitor>(state_, canStart);
  }

  // Reports a verdict to the started monitor (nothing happens before a start).
  void setReachable(bool reachable) {
    ReachabilityMonitor::Callback callback;
    {
      std::lock_guard lock(state_->mutex);
      callback = reachable ? state_->reachable : state_->unreachable;
    }
    if (callback) callback();
  }

  bool started() const {
    std::lock_guard lock(state_->mutex);
    return state_->started;
  }

 private:
  struct State {
    mutable std::mutex mutex;
    bool started = false;
    ReachabilityMonitor::Callback reachable;
    ReachabilityMonitor::Callback unreachable;
  };

  class Monitor final : public ReachabilityMonitor {
   public:
    Monitor(std::shared_ptr<State> state, bool canStart) : state_(std::move(state)), canStart_(canStart) {}
    ~Monitor() override {
      std::lock_guard lock(state_->mutex);
      state_->reachable = nullptr;
      state_->unreachable = nullptr;
    }
    bool startNotifier(Callback reachable, Callback unreachable) override {
      if (!canStart_) return false;
      std::lock_guard lock(state_->mutex);
      state_->started = true;
      state_->reachable = std::move(reachable);
      state_->unreachable = std::move(unreachable);
      return true;
    }

   private:
    std::shared_ptr<State> state_;
    bool canStart_;
  };

  std::shared_ptr<State> state_ = std::make_shared<State>();
};

// An observer that is online until the test switches it.
struct FakeConnection {
  FakeReachability reachability;
  ConnectionObserver observer{reachability.monitor()};

  void goOffline() { reachability.setReachable(false); }
  void goOnline() { reachability.setReachable(true); }
};

}  // namespace tivaro::testing
