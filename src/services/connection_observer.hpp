#pragma once
// Whether the device can reach the internet, for the request core (network message or platform
// message), the screens' error banners and the controls that disable themselves while offline.
#include <atomic>
#include <memory>

#include "platform/async/published.hpp"
#include "services/reachability_monitor.hpp"

namespace tivaro {

class ConnectionObserver {
 public:
  // The one observer of the process: made on first use over the Linux monitor (a loopback API host
  // counts as reachable) with callbacks on the main queue; never released.
  static ConnectionObserver& shared();

  // Starts `monitor`'s notifications; `reachability` stays empty when the monitor could not be
  // made. When notifications cannot start, prints "Unable to start reachability notifier" and stays
  // connected.
  explicit ConnectionObserver(std::unique_ptr<ReachabilityMonitor> monitor);
  ~ConnectionObserver();
  ConnectionObserver(const ConnectionObserver&) = delete;
  ConnectionObserver& operator=(const ConnectionObserver&) = delete;

  // Main thread: true while the device is reachable; starts true and follows the monitor's
  // callbacks (each one is published, also an unchanged value). Subscribers get the current value
  // first.
  const platform::Published<bool>& isConnected() const;

  // Any thread (the transport's delivery thread): the value last set on the main thread.
  bool isConnectedNow() const;

  const ReachabilityMonitor* reachability() const { return reachability_.get(); }

 private:
  struct State {
    platform::Published<bool> isConnected{true};
    std::atomic<bool> mirror{true};
    void set(bool connected) {
      mirror.store(connected);
      isConnected.set(connected);
    }
  };
  // Callbacks hold the state weakly: one already queued may run after the observer is gone.
  std::shared_ptr<State> state_;
  std::unique_ptr<ReachabilityMonitor> reachability_;
};

}  // namespace tivaro
