// What the module costs while a screen just sits there: the main queue's wake-ups, by the timer
// that caused each, and the CPU spent, over 60 seconds on the home screen and on a pending
// transfer's status screen (which refreshes every 5 seconds). The platform's virtual-time scheduler
// stands in for the main queue and the background pool (the requests are answered at once by the
// platform in this process), so the 60 seconds pass at once and every task is seen; the CPU is
// that of the tasks run meanwhile. Threads of their own that never wake the main queue (the
// reachability monitor's 5-second re-check) are not in it.
#include <benchmark/benchmark.h>
#include <cxxabi.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "bench_targets.hpp"
#include "embedded_module.hpp"
#include "flow/view_model.hpp"
#include "platform/async/test_scheduler.hpp"

namespace {

using namespace tivaro;
using namespace tivaro::bench;
using platform::byId;

constexpr platform::Duration kIdle{60.0};
constexpr double kCpuTarget = 1.0;  // ms per idle second

// The function that made a task, from the type of its lambda: "TransferSuccessInteractor::
// startRefreshTimer" for a lambda written there (the platform's own wrappers skipped).
std::string madeBy(const std::type_info& type) {
  // A local type's name comes without the mangling prefix.
  const std::string mangled = type.name()[0] == 'Z' ? std::string("_Z") + type.name() : type.name();
  int status = 0;
  char* demangled = abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status);
  const std::string name = status == 0 && demangled ? demangled : "";
  std::free(demangled);
  static const std::regex function(R"(tivaro::((?:[A-Za-z_][A-Za-z0-9_]*::)*[A-Za-z_][A-Za-z0-9_]*)\()");
  for (std::sregex_iterator it(name.begin(), name.end(), function), end; it != end; ++it) {
    const std::string found = (*it)[1];
    if (!found.starts_with("platform::") && !found.starts_with("bench::")) return found;
  }
  // Some lambdas of templates do not demangle: the first class and member function the mangled
  // name spells out stand for them.
  std::vector<std::string> names;
  for (std::size_t i = 0; i < mangled.size();) {
    if (!std::isdigit(static_cast<unsigned char>(mangled[i]))) {
      ++i;
      continue;
    }
    if (i > 0 && (mangled[i - 1] == 'S' || mangled[i - 1] == 'T')) {  // a back reference, not a length
      while (i < mangled.size() && std::isdigit(static_cast<unsigned char>(mangled[i]))) ++i;
      continue;
    }
    std::size_t length = 0;
    while (i < mangled.size() && std::isdigit(static_cast<unsigned char>(mangled[i]))) {
      length = length * 10 + static_cast<std::size_t>(mangled[i++] - '0');
    }
    names.push_back(mangled.substr(i, length));
    i += length;
  }
  for (std::size_t i = 0; i + 1 < names.size(); ++i) {
    if (!names[i].empty() && !names[i + 1].empty() && std::isupper(static_cast<unsigned char>(names[i][0])) &&
        std::islower(static_cast<unsigned char>(names[i + 1][0]))) {
      return names[i] + "::" + names[i + 1];
    }
  }
  return name.empty() ? mangled : name;
}

// The timers the screens and the analytics client specify, by the function that schedules them.
const std::map<std::string, std::string>& specifiedTimers() {
  static const std::map<std::string, std::string> timers = {
      {"TransferSuccessInteractor::startRefreshTimer", "transfer status refresh (every 5 s)"},
      {"BatchingAnalyticsClient::initialize", "analytics flush (every 60 s)"},
  };
  return timers;
}

// The module on virtual time, with every task of its main queue watched.
struct IdleFixture {
  platform::TestScheduler clock;
  ObservedScheduler main{clock};
  ScopedViewModelEnvironment environment{{.ioScheduler = &main, .mainScheduler = &main}};
  EmbeddedModule module{main, main};

  // Wake-ups while counting: each moment of virtual time at which tasks ran, named by the first.
  bool counting = false;
  std::optional<platform::TimePoint> lastWake;
  std::map<std::string, int> wakeUps;

  IdleFixture() {
    main.beforeTask = [this](const std::type_info& task) {
      if (!counting || (lastWake && *lastWake == clock.now())) return;
      lastWake = clock.now();
      ++wakeUps[madeBy(task)];
    };
  }

  // Advances virtual time in small steps until `done` holds (at most `limit`).
  bool runUntil(const std::function<bool()>& done, platform::Duration limit = platform::Duration(30.0)) {
    for (platform::Duration passed{0}; passed <= limit; passed += platform::Duration(0.05)) {
      clock.advance(platform::Duration(0.05));
      platform::mainQueue().runUntilIdle();  // what module code hands the process main queue directly
      if (done()) return true;
    }
    return false;
  }

  bool shows(const std::string& id) { return module.host->exists(byId(id)); }
  bool tap(const std::string& id) {
    auto node = module.host->find(byId(id));
    return node.exists() && node.tap();
  }
};

IdleFixture& fixture() {
  static auto* made = new IdleFixture();  // never destroyed, as the module's process-wide state
  return *made;
}

// Sits on the shown screen for 60 virtual seconds: wake-ups by timer and CPU per idle second.
void idle(benchmark::State& state, const std::set<std::string>& expected) {
  auto& f = fixture();
  for (auto _ : state) {
    f.wakeUps.clear();
    f.lastWake.reset();
    f.counting = true;
    const double handlers = f.module.platform().handlerSeconds();
    const double start = processCpuSeconds();
    f.clock.advance(kIdle);
    const double cpu = processCpuSeconds() - start - (f.module.platform().handlerSeconds() - handlers);
    f.counting = false;
    state.SetIterationTime(cpu);
    const std::size_t stray = platform::mainQueue().runUntilIdle();

    int total = 0;
    bool onlySpecified = stray == 0;
    std::string report;
    for (const auto& [maker, count] : f.wakeUps) {
      total += count;
      const auto named = specifiedTimers().find(maker);
      const bool wanted = named != specifiedTimers().end() && expected.count(maker) > 0;
      onlySpecified = onlySpecified && wanted;
      report += "    " + std::to_string(count) + " x " + (named != specifiedTimers().end() ? named->second : maker) +
                (wanted ? "" : "  <- not a timer of this screen") + "\n";
    }
    const double perSecond = cpu * 1e3 / kIdle.count();
    state.counters["wakeups"] = total;
    state.counters["cpu_ms_per_s"] = perSecond;
    state.counters["unspecified_wakeups"] = onlySpecified ? 0 : 1;
    std::printf("  %d wake-ups in 60 s (%s), %.3f ms CPU per idle second; tasks on the process main queue: %zu\n%s",
                total, onlySpecified ? "only the specified timers" : "NOT only the specified timers", perSecond, stray,
                report.c_str());
  }
}

void BM_IdleHomeScreen(benchmark::State& state) {
  auto& f = fixture();
  f.module.launch();
  if (!f.runUntil([&] { return f.shows("startATransferButton") && f.shows("transferHistoryButton"); })) {
    state.SkipWithError("the home screen did not show");
    return;
  }
  f.runUntil([] { return false; }, platform::Duration(1.0));  // its loads end
  std::printf("home screen:\n");
  idle(state, {"BatchingAnalyticsClient::initialize"});
}
BENCHMARK(BM_IdleHomeScreen)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
TIVARO_BENCH_COUNTER_TARGET(BM_IdleHomeScreen, cpu_ms_per_s, "idle home screen, CPU per second", kCpuTarget, "ms");
TIVARO_BENCH_COUNTER_TARGET(BM_IdleHomeScreen, unspecified_wakeups, "idle home screen, wake-ups of unspecified timers",
                            0, "");

void BM_IdleTransferStatusScreen(benchmark::State& state) {
  auto& f = fixture();
  if (!f.shows("pendingTransfersButton")) {
    f.module.launch();
    if (!f.runUntil([&] { return f.shows("pendingTransfersButton"); })) {
      state.SkipWithError("the home screen did not show");
      return;
    }
  }
  // A pending transfer's status, as the sender opens it from the pending transfers.
  const bool shown = f.runUntil([&] { return f.tap("pendingTransfersButton"); }) &&
                     f.runUntil([&] { return f.tap("transferRow-trf-5006"); }) &&
                     f.runUntil([&] { return f.shows("transferStatusBadge"); });
  if (!shown) {
    state.SkipWithError("the transfer status screen did not show");
    return;
  }
  f.runUntil([] { return false; }, platform::Duration(1.0));
  std::printf("transfer status screen:\n");
  idle(state, {"TransferSuccessInteractor::startRefreshTimer", "BatchingAnalyticsClient::initialize"});
}
BENCHMARK(BM_IdleTransferStatusScreen)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
TIVARO_BENCH_COUNTER_TARGET(BM_IdleTransferStatusScreen, cpu_ms_per_s, "idle transfer status screen, CPU per second",
                            kCpuTarget, "ms");
TIVARO_BENCH_COUNTER_TARGET(BM_IdleTransferStatusScreen, unspecified_wakeups,
                            "idle transfer status screen, wake-ups of unspecified timers", 0, "");

}  // namespace

TIVARO_BENCH_MAIN();
