/*
 * Decides whether the device has a usable default route and reports changes of that verdict on a
 * scheduler. create() opens an rtnetlink socket and an eventfd into a shared State;
 * startNotifier() binds the socket to the link, address and route groups, stores the callbacks and
 * starts a thread running State::run. That thread re-reads /proc/net/route, /proc/net/ipv6_route
 * and the running interfaces, judges them with hasDefaultRoute, schedules a callback only when the
 * verdict changes, then waits on both descriptors for up to kRecheckMs. The destructor sets the
 * stopping flag under the mutex, writes the eventfd to wake the poll, and joins the thread.
 */
#include "services/reachability_monitor.hpp"

#include <ifaddrs.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <thread>
#include <vector>

namespace tivaro {
namespace {

// Re-checked this often even without a kernel notification (a missed message, or a change of the
// API host between loopback and remote).
constexpr int kRecheckMs = 5'000;

constexpr unsigned kRouteUp = 0x0001;      // RTF_UP
constexpr unsigned kRouteReject = 0x0200;  // RTF_REJECT

// Splits on runs of spaces and tabs and drops empty pieces: "  eth0\t0003 " gives {"eth0",
// "0003"}, and a blank line gives no fields, which the callers' size checks then skip.
std::vector<std::string_view> fields(std::string_view line) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    const auto start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) out.push_back(line.substr(start, i - start));
  }
  return out;
}

// Reads bare hexadecimal of either case with no "0x" prefix: "0003" gives 3 and "00C3" gives 195.
// Empty text, more than 16 digits or any other character gives nothing, so the IPv4 header words
// ("Destination", "Flags") fail here and that line is skipped.
std::optional<unsigned long> hex(std::string_view text) {
  if (text.empty() || text.size() > 16) return std::nullopt;
  unsigned long value = 0;
  for (char c : text) {
    int digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else {
      return std::nullopt;
    }
    value = value * 16 + static_cast<unsigned long>(digit);
  }
  return value;
}

// Calls `f` once per line; the last line is passed even without a trailing newline, and a trailing
// newline adds no empty line: "a\nb\n" gives "a" then "b".
template <class F>
void forEachLine(std::string_view text, F&& f) {
  while (!text.empty()) {
    auto end = text.find('\n');
    if (end == std::string_view::npos) end = text.size();
    f(text.substr(0, end));
    text.remove_prefix(std::min(end + 1, text.size()));
  }
}

// A route counts only with the up flag set and the reject flag clear, on an interface other than
// "lo" that is in `running`; with an empty set no route is usable.
bool usable(unsigned long flags, std::string_view interface,
            const std::set<std::string, std::less<>>& running) {
  return (flags & kRouteUp) != 0 && (flags & kRouteReject) == 0 && interface != "lo" &&
         running.find(interface) != running.end();
}

std::optional<std::string> readFile(const char* path) {
  std::ifstream in(path);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// getifaddrs lists one entry per address, so a name can come several times and the set keeps it
// once. If the call fails the set is empty, every route is unusable, and the verdict is
// unreachable unless alwaysReachable says otherwise.
std::set<std::string, std::less<>> runningInterfaces() {
  std::set<std::string, std::less<>> out;
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) return out;
  for (auto* a = list; a != nullptr; a = a->ifa_next) {
    if (a->ifa_name != nullptr && (a->ifa_flags & IFF_UP) != 0 && (a->ifa_flags & IFF_RUNNING) != 0 &&
        (a->ifa_flags & IFF_LOOPBACK) == 0) {
      out.insert(a->ifa_name);
    }
  }
  ::freeifaddrs(list);
  return out;
}

}  // namespace

bool hasDefaultRoute(std::string_view ipv4Routes, std::string_view ipv6Routes,
                     const std::set<std::string, std::less<>>& runningInterfaces) {
  bool found = false;
  // Iface Destination Gateway Flags RefCnt Use Metric Mask ...: hex fields, a header line first.
  forEachLine(ipv4Routes, [&](std::string_view line) {
    const auto f = fields(line);
    if (found || f.size() < 8) return;
    const auto destination = hex(f[1]);
    const auto flags = hex(f[3]);
    const auto mask = hex(f[7]);
    // The IPv4 default route has destination and mask both zero. For example, the line "eth0
    // 00000000 ... 0003 0 0 100 00000000" has flags 3, with the up bit set and the reject bit
    // clear, so it counts if eth0 is running.
    if (destination && flags && mask && *destination == 0 && *mask == 0 && usable(*flags, f[0], runningInterfaces)) {
      found = true;
    }
  });
  // Destination, prefix length, source, source prefix, next hop, metric, refcnt, use, flags, device.
  forEachLine(ipv6Routes, [&](std::string_view line) {
    const auto f = fields(line);
    if (found || f.size() < 10) return;
    const auto prefix = hex(f[1]);
    const auto flags = hex(f[8]);
    // The IPv6 default route has the all-zero destination and prefix length 0; flags are field 8
    // and the device is field 9.
    if (f[0] == std::string_view("00000000000000000000000000000000") && prefix && *prefix == 0 && flags &&
        usable(*flags, f[9], runningInterfaces)) {
      found = true;
    }
  });
  return found;
}

struct LinuxReachabilityMonitor::State {
  platform::Scheduler& scheduler;
  std::function<bool()> alwaysReachable;
  // Both descriptors stay -1 until create() opens them; the destructor closes only the ones that
  // were opened, also when create() gives up halfway.
  int netlinkFd = -1;
  int wakeFd = -1;
  std::thread thread;

  // Guards `stopping` and both callbacks, which startNotifier() and the destructor write on the
  // caller's thread and report() reads on the monitor thread.
  std::mutex mutex;
  bool stopping = false;
  Callback reachable;
  Callback unreachable;

  State(platform::Scheduler& s, std::function<bool()> always) : scheduler(s), alwaysReachable(std::move(always)) {}

  ~State() {
    if (netlinkFd >= 0) ::close(netlinkFd);
    if (wakeFd >= 0) ::close(wakeFd);
  }

  bool isReachable() const {
    if (alwaysReachable && alwaysReachable()) return true;
    const auto v4 = readFile("/proc/net/route");
    const auto v6 = readFile("/proc/net/ipv6_route");
    // If neither table can be read, the device counts as reachable; if only one can be read, the
    // other is taken as empty text.
    if (!v4 && !v6) return true;
    return hasDefaultRoute(v4.value_or(""), v6.value_or(""), runningInterfaces());
  }

  void report(bool reachableNow) {
    std::lock_guard lock(mutex);
    if (stopping) return;
    auto& callback = reachableNow ? reachable : unreachable;
    // Scheduling under the lock means no callback is queued once the destructor has set
    // `stopping`.
    if (callback) scheduler.schedule(callback);
  }

  // Reads whatever the kernel sent; true when anything arrived.
  bool drain() {
    std::array<char, 8192> buffer{};
    bool any = false;
    for (;;) {
      // MSG_DONTWAIT lets the loop end once the queue is empty instead of blocking. The message
      // contents are never parsed, because run() re-checks the tables anyway.
      const auto n = ::recv(netlinkFd, buffer.data(), buffer.size(), MSG_DONTWAIT);
      if (n > 0) {
        any = true;
        continue;
      }
      // ENOBUFS: the kernel dropped messages; re-checking covers them.
      if (n < 0 && errno == ENOBUFS) {
        any = true;
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      return any;
    }
  }

  void run() {
    std::optional<bool> last;
    for (;;) {
      const bool now = isReachable();
      // `last` is empty on the first pass, so the first verdict is always reported; after that,
      // only changes are.
      if (!last || *last != now) {
        last = now;
        report(now);
      }
      std::array<pollfd, 2> fds{{{netlinkFd, POLLIN, 0}, {wakeFd, POLLIN, 0}}};
      int r;
      do {
        // A timeout (r == 0) falls through to the next pass, so the tables are re-checked every
        // kRecheckMs even with no kernel message.
        r = ::poll(fds.data(), fds.size(), kRecheckMs);
      } while (r < 0 && errno == EINTR);
      // An event on the eventfd, which only the destructor writes, or a poll failure other than
      // EINTR ends the thread.
      if (r < 0 || fds[1].revents != 0) return;
      // A broken netlink socket also ends the thread, and with it all further reports.
      if (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) return;
      // Draining empties the socket, so the next poll waits for new messages instead of firing at
      // once.
      if (fds[0].revents & POLLIN) drain();
    }
  }
};

std::unique_ptr<LinuxReachabilityMonitor> LinuxReachabilityMonitor::create(platform::Scheduler& deliverOn,
                                                                           std::function<bool()> alwaysReachable) {
  auto state = std::make_shared<State>(deliverOn, std::move(alwaysReachable));
  state->netlinkFd = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE);
  if (state->netlinkFd < 0) return nullptr;
  state->wakeFd = ::eventfd(0, EFD_CLOEXEC);
  // Returns null when either descriptor cannot be made; the State is then freed and closes
  // whichever descriptor was opened.
  if (state->wakeFd < 0) return nullptr;
  return std::unique_ptr<LinuxReachabilityMonitor>(new LinuxReachabilityMonitor(std::move(state)));
}

LinuxReachabilityMonitor::LinuxReachabilityMonitor(std::shared_ptr<State> state) : state_(std::move(state)) {}

LinuxReachabilityMonitor::~LinuxReachabilityMonitor() {
  {
    std::lock_guard lock(state_->mutex);
    state_->stopping = true;
  }
  // The eventfd write wakes the thread out of poll at once rather than after up to kRecheckMs.
  const std::uint64_t one = 1;
  [[maybe_unused]] auto written = ::write(state_->wakeFd, &one, sizeof(one));
  if (state_->thread.joinable()) state_->thread.join();
}

bool LinuxReachabilityMonitor::startNotifier(Callback reachable, Callback unreachable) {
  // Notifications start at most once; while a thread exists, later calls return false.
  if (state_->thread.joinable()) return false;
  sockaddr_nl address{};
  address.nl_family = AF_NETLINK;
  address.nl_groups = RTMGRP_LINK | RTMGRP_IPV4_IFADDR | RTMGRP_IPV6_IFADDR | RTMGRP_IPV4_ROUTE | RTMGRP_IPV6_ROUTE;
  // If binding fails, the call returns false before the callbacks are stored.
  if (::bind(state_->netlinkFd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) return false;
  {
    std::lock_guard lock(state_->mutex);
    state_->reachable = std::move(reachable);
    state_->unreachable = std::move(unreachable);
  }
  try {
    // The callbacks are stored before the thread starts, so its first report already finds them.
    // The lambda copies state_, which keeps State alive for as long as the thread runs.
    state_->thread = std::thread([state = state_] { state->run(); });
  } catch (const std::system_error&) {
    return false;
  }
  return true;
}

}  // namespace tivaro
