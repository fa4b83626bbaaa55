/*
 * Tests ConnectionObserver, which turns a reachability monitor's reachable and unreachable
 * callbacks into an isConnected value stream and an isConnectedNow flag. FakeReachability stands
 * in for the monitor and lets a test flip reachability by hand. The observer starts online and
 * stays online when the monitor cannot start or is absent. hasDefaultRoute is checked against
 * hand-written kernel route table text. LinuxReachabilityMonitor is run on its own thread with a
 * predicate that returns true.
 */
#include "services/connection_observer.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "platform/async/immediate_scheduler.hpp"
#include "platform/data/print.hpp"
#include "support/fake_reachability.hpp"

namespace tivaro {
namespace {

using testing::FakeReachability;

TEST(ConnectionObserver, StartsConnectedThenFollowsTheMonitorAndItsMirror) {
  FakeReachability reachability;
  ConnectionObserver observer(reachability.monitor());
  // Constructing the observer starts the monitor at once.
  ASSERT_TRUE(reachability.started());
  // The value is true before any monitor callback has arrived.
  EXPECT_TRUE(observer.isConnected().get());
  EXPECT_TRUE(observer.isConnectedNow());

  std::vector<bool> seen;
  auto subscription = observer.isConnected().sink([&](bool v) { seen.push_back(v); });
  reachability.setReachable(false);
  EXPECT_FALSE(observer.isConnected().get());
  EXPECT_FALSE(observer.isConnectedNow());
  reachability.setReachable(false);  // an unchanged verdict is published again
  reachability.setReachable(true);
  EXPECT_TRUE(observer.isConnectedNow());
  // The first value is the current true, delivered on subscribing. After it comes one value per
  // setReachable call, repeats included.
  EXPECT_EQ(seen, (std::vector<bool>{true, false, false, true}));
}

TEST(ConnectionObserver, LateSubscriberGetsTheCurrentValueFirst) {
  FakeReachability reachability;
  ConnectionObserver observer(reachability.monitor());
  reachability.setReachable(false);
  std::vector<bool> seen;
  auto subscription = observer.isConnected().sink([&](bool v) { seen.push_back(v); });
  // Only the current false arrives, not the earlier initial true.
  EXPECT_EQ(seen, std::vector<bool>{false});
}

TEST(ConnectionObserver, MonitorThatCannotStartLeavesEveryoneOnline) {
  FakeReachability reachability;
  platform::PrintCapture printed;
  ConnectionObserver observer(reachability.monitor(/*canStart=*/false));
  reachability.setReachable(false);
  // The monitor never started, so the false set above does not reach the observer, which keeps its
  // initial true and prints one line.
  EXPECT_TRUE(observer.isConnected().get());
  EXPECT_TRUE(observer.isConnectedNow());
  EXPECT_EQ(printed.lines(), std::vector<std::string>{"Unable to start reachability notifier"});
}

TEST(ConnectionObserver, WithoutAMonitorStaysOnlineSilently) {
  platform::PrintCapture printed;
  // A null monitor is accepted; no start is attempted, so nothing is printed.
  ConnectionObserver observer(nullptr);
  EXPECT_EQ(observer.reachability(), nullptr);
  EXPECT_TRUE(observer.isConnectedNow());
  EXPECT_TRUE(printed.lines().empty());
}

// /proc/net/route and /proc/net/ipv6_route as the kernel writes them.
constexpr const char* kV4Header = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
constexpr const char* kV4Default = "eth0\t00000000\t0102A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n";
constexpr const char* kV4Subnet = "eth0\t0002A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n";
constexpr const char* kV6Default =
    "00000000000000000000000000000000 00 00000000000000000000000000000000 00 fe800000000000000000000000000001 "
    "00000400 00000001 00000000 00000003     eth0\n";
constexpr const char* kV6RejectOnLo =
    "00000000000000000000000000000000 00 00000000000000000000000000000000 00 00000000000000000000000000000000 "
    "ffffffff 00000001 00000000 00200200       lo\n";

TEST(HasDefaultRoute, ReadsTheKernelRouteTables) {
  // std::less<> makes the set comparator transparent, so lookups can use keys other than
  // std::string without building one.
  const std::set<std::string, std::less<>> eth0{"eth0"};
  const std::set<std::string, std::less<>> none;
  struct Case {
    std::string v4;
    std::string v6;
    const std::set<std::string, std::less<>>* running;
    bool expected;
  };
  const std::string header = kV4Header;
  // Each case pairs IPv4 text, IPv6 text and the set of running interfaces with a verdict. An IPv6
  // default route alone is enough, and empty or malformed text yields false.
  const Case cases[] = {
      {header + kV4Default, "", &eth0, true},
      {header + kV4Default, "", &none, false},  // interface down or not running
      {header + kV4Subnet, "", &eth0, false},   // only a local subnet
      {header, kV6Default, &eth0, true},
      {header, kV6RejectOnLo, &eth0, false},  // the kernel's unreachable default on lo
      {header + "eth0\t00000000\t0102A8C0\t0002\t0\t0\t100\t00000000\t0\t0\t0\n", "", &eth0, false},  // not up
      {"", "", &eth0, false},
      {"garbage\nmore garbage here and there\n", "x y z\n", &eth0, false},
  };
  for (const auto& c : cases) {
    // Streaming the inputs on failure identifies which case broke.
    EXPECT_EQ(hasDefaultRoute(c.v4, c.v6, *c.running), c.expected) << c.v4 << c.v6;
  }
}

TEST(LinuxReachabilityMonitor, ReportsReachableForALoopbackApiHostWithoutARoute) {
  auto monitor = LinuxReachabilityMonitor::create(platform::immediateScheduler(), [] { return true; });
  ASSERT_NE(monitor, nullptr);
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<bool> verdicts;
  // Callbacks run on the monitor's thread, so each one appends under the mutex and wakes the
  // waiting test.
  ASSERT_TRUE(monitor->startNotifier(
      [&] {
        std::lock_guard lock(mutex);
        verdicts.push_back(true);
        changed.notify_all();
      },
      [&] {
        std::lock_guard lock(mutex);
        verdicts.push_back(false);
        changed.notify_all();
      }));
  std::unique_lock lock(mutex);
  // Waits up to ten seconds for the first verdict; the predicate also guards against spurious
  // wakeups.
  ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(10), [&] { return !verdicts.empty(); }));
  EXPECT_EQ(verdicts, std::vector<bool>{true});
  // Releases the lock before reset, so a callback that runs while the monitor stops can still take
  // the mutex instead of blocking the join.
  lock.unlock();
  monitor.reset();  // stops and joins its thread
}

}  // namespace
}  // namespace tivaro
