/*
 * Keeps one published connectivity flag in a shared state that the reachability monitor's
 * callbacks update through weak references; the constructor wires them, and an atomic mirror of
 * the same value serves readers off the main thread.
 */
#include "services/connection_observer.hpp"

#include "platform/async/main_queue.hpp"
#include "platform/data/print.hpp"
#include "services/api_base_url.hpp"

namespace tivaro {

ConnectionObserver& ConnectionObserver::shared() {
  // Allocated with new and never deleted, so no destructor runs for it at process exit.
  static auto* observer = new ConnectionObserver(
      LinuxReachabilityMonitor::create(platform::mainScheduler(), [] { return isLoopbackURL(apiBaseURL()); }));
  return *observer;
}

ConnectionObserver::ConnectionObserver(std::unique_ptr<ReachabilityMonitor> monitor)
    : state_(std::make_shared<State>()), reachability_(std::move(monitor)) {
  // Without a monitor no callback is registered and the flag stays true.
  if (!reachability_) return;
  std::weak_ptr<State> weak = state_;
  const bool started = reachability_->startNotifier(
      [weak] {
        if (auto state = weak.lock()) state->set(true);
      },
      [weak] {
        if (auto state = weak.lock()) state->set(false);
      });
  if (!started) platform::print("Unable to start reachability notifier");
}

// The monitor goes first, so no callback is scheduled after this.
ConnectionObserver::~ConnectionObserver() { reachability_.reset(); }

const platform::Published<bool>& ConnectionObserver::isConnected() const { return state_->isConnected; }

bool ConnectionObserver::isConnectedNow() const { return state_->mirror.load(); }

}  // namespace tivaro
