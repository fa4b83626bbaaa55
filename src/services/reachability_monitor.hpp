#pragma once
// Watches whether the device can reach the internet. The connection observer republishes the
// verdict; a monitor only reports it.
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "platform/async/scheduler.hpp"

namespace tivaro {

class ReachabilityMonitor {
 public:
  using Callback = std::function<void()>;

  virtual ~ReachabilityMonitor() = default;

  // Starts notifications: `reachable` or `unreachable` runs with the first verdict and then at
  // every change, on the scheduler the monitor was made with. False when notifications cannot
  // start (no callback follows then).
  virtual bool startNotifier(Callback reachable, Callback unreachable) = 0;
};

// The Linux monitor: a thread listens to the kernel's link, address and route changes on an
// rtnetlink socket and re-checks after each burst (and every few seconds, as a safety net). The
// device counts as reachable while a default route (IPv4 or IPv6) leaves through an interface that
// is up and running, or while `alwaysReachable` answers true (a loopback API host needs no route).
// Unknown state (the route tables cannot be read) counts as reachable.
class LinuxReachabilityMonitor final : public ReachabilityMonitor {
 public:
  // Nothing when the netlink socket cannot be opened. `deliverOn` must outlive the monitor.
  static std::unique_ptr<LinuxReachabilityMonitor> create(platform::Scheduler& deliverOn,
                                                          std::function<bool()> alwaysReachable);
  // Stops and joins the thread; no callback is scheduled once it returns.
  ~LinuxReachabilityMonitor() override;
  LinuxReachabilityMonitor(const LinuxReachabilityMonitor&) = delete;
  LinuxReachabilityMonitor& operator=(const LinuxReachabilityMonitor&) = delete;

  bool startNotifier(Callback reachable, Callback unreachable) override;

 private:
  struct State;
  explicit LinuxReachabilityMonitor(std::shared_ptr<State> state);
  std::shared_ptr<State> state_;
};

// The rule on the kernel's route tables in their /proc text form (/proc/net/route and
// /proc/net/ipv6_route): a default route that is up, not a reject route, and leaves through one of
// `runningInterfaces` (never the loopback interface).
bool hasDefaultRoute(std::string_view ipv4Routes, std::string_view ipv6Routes,
                     const std::set<std::string, std::less<>>& runningInterfaces);

}  // namespace tivaro
