// What a host pays each time a sender opens the module: the CPU from Tivaro::launch to the first
// frame that shows the module's home screen, on the real main queue and background pool, with
// the platform answering at once in this process (its handlers' own CPU left out). The first
// launch of a process (fonts, resources, ICU data and appearance made on first use) is timed in
// fresh processes of this program; later launches in this one.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "bench_targets.hpp"
#include "embedded_module.hpp"
#include "support/run_until.hpp"

namespace {

using namespace tivaro;
using namespace tivaro::bench;

// Set in the environment of the fresh processes that each time one first launch.
constexpr const char* kFirstLaunchVariable = "TIVARO_BENCH_FIRST_LAUNCH";
constexpr int kFirstLaunches = 7;

// The module and its host on the process main queue; the host's tasks are watched for the frame.
struct LaunchFixture {
  ObservedScheduler hostScheduler{platform::mainScheduler()};
  EmbeddedModule module{platform::mainScheduler(), platform::backgroundScheduler(), &hostScheduler};
  bool launchedBefore = false;

  // Launches and runs the main queue until a render has put the home screen in the host's frame:
  // the process CPU used meanwhile, less the platform's handlers, in seconds; a negative value
  // when the screen did not show within 20 seconds.
  double launchToFirstFrame() {
    auto& queue = platform::mainQueue();
    std::size_t renders = module.host->renderCount();
    double endCpu = -1;
    hostScheduler.afterTask = [&] {
      if (endCpu >= 0 || module.host->renderCount() == renders) return;
      const double rendered = processCpuSeconds();
      // Looking may render again when the frame is already stale; then that render made it.
      renders = module.host->renderCount();
      const bool shown = module.showsRootScreen();
      const bool renderedAgain = module.host->renderCount() != renders;
      renders = module.host->renderCount();
      if (!shown) return;
      endCpu = renderedAgain ? processCpuSeconds() : rendered;
      queue.stop();
    };
    auto watchdog = queue.schedule(platform::Duration(20.0), [&queue] { queue.stop(); });
    const double handlersBefore = module.platform().handlerSeconds();
    const double startCpu = processCpuSeconds();
    module.launch();
    queue.run();
    hostScheduler.afterTask = nullptr;
    launchedBefore = true;
    if (endCpu < 0) return -1;
    return endCpu - startCpu - (module.platform().handlerSeconds() - handlersBefore);
  }

  // Closes the module and lets its last work (analytics flush, event posts) end.
  bool close() {
    const int dismissed = module.dismissals;
    module.close();
    const bool closed =
        testing::runUntil(platform::mainQueue(), [&] { return module.dismissals > dismissed && !module.isOpen(); });
    testing::runUntil(platform::mainQueue(), [] { return false; }, platform::Duration(0.05));
    return closed;
  }
};

LaunchFixture& fixture() {
  // Never destroyed, as the module's own process-wide state is not.
  static auto* made = new LaunchFixture();
  return *made;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// The path of this program, to start it again.
std::string selfPath() {
  std::array<char, 4096> path{};
  const auto n = readlink("/proc/self/exe", path.data(), path.size() - 1);
  return n > 0 ? std::string(path.data(), static_cast<std::size_t>(n)) : std::string();
}

// One first launch in a fresh process of this program: its CPU in milliseconds, or nothing.
std::optional<double> firstLaunchInFreshProcess() {
  const std::string command = std::string(kFirstLaunchVariable) + "=1 '" + selfPath() + "'";
  FILE* child = popen(command.c_str(), "r");
  if (child == nullptr) return std::nullopt;
  double ms = -1;
  const bool read = std::fscanf(child, "%lf", &ms) == 1;
  const bool ended = pclose(child) == 0;
  if (!read || !ended || ms < 0) return std::nullopt;
  return ms;
}

void BM_FirstLaunchToHomeScreen(benchmark::State& state) {
  std::vector<double> samples;
  for (auto _ : state) {
    for (int i = 0; i < kFirstLaunches; ++i) {
      const auto ms = firstLaunchInFreshProcess();
      if (!ms) {
        state.SkipWithError("a fresh process did not reach the home screen");
        return;
      }
      samples.push_back(*ms);
    }
    state.SetIterationTime(median(samples) / 1e3);
  }
  state.counters["cpu_ms"] = median(samples);
  state.counters["min_ms"] = *std::min_element(samples.begin(), samples.end());
  state.counters["max_ms"] = *std::max_element(samples.begin(), samples.end());
}
BENCHMARK(BM_FirstLaunchToHomeScreen)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
TIVARO_BENCH_COUNTER_TARGET(BM_FirstLaunchToHomeScreen, cpu_ms,
                            "first launch in a process to the home screen, CPU (median of 7)", 40, "ms");

void BM_LaterLaunchToHomeScreen(benchmark::State& state) {
  auto& f = fixture();
  if (!f.launchedBefore) {
    // The process's first launch makes what every later one reuses.
    if (f.launchToFirstFrame() < 0 || !f.close()) {
      state.SkipWithError("the module did not reach the home screen");
      return;
    }
  }
  std::vector<double> samples;
  for (auto _ : state) {
    const double seconds = f.launchToFirstFrame();
    if (seconds < 0) {
      state.SkipWithError("the module did not reach the home screen");
      return;
    }
    samples.push_back(seconds * 1e3);
    state.SetIterationTime(seconds);
    const bool closed = f.close();
    if (!closed) {
      state.SkipWithError("the module did not close");
      return;
    }
  }
  state.counters["cpu_ms"] = median(samples);
  state.counters["renders"] = static_cast<double>(f.module.host->renderCount());
}
BENCHMARK(BM_LaterLaunchToHomeScreen)->Iterations(40)->UseManualTime()->Unit(benchmark::kMillisecond);
TIVARO_BENCH_COUNTER_TARGET(BM_LaterLaunchToHomeScreen, cpu_ms, "later launch to the home screen, CPU (median)", 5,
                            "ms");

}  // namespace

int main(int argc, char** argv) {
  if (std::getenv(kFirstLaunchVariable) != nullptr) {
    const double seconds = fixture().launchToFirstFrame();
    std::printf("%.4f\n", seconds < 0 ? -1.0 : seconds * 1e3);
    std::fflush(stdout);
    // The module's threads and process-wide state are not torn down; nothing is left to do.
    std::_Exit(seconds < 0 ? 1 : 0);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  tivaro::bench::TargetReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
