#pragma once
// Benchmarks with a target: after the usual table, one line per target with its figure
// (milliseconds per iteration, or a counter the run reports) against the target.
//
//   BENCHMARK(BM_Relayout)->Unit(benchmark::kMillisecond);
//   TIVARO_BENCH_TARGET(BM_Relayout, "re-layout of 1,000 rows", 16, "ms");
//   TIVARO_BENCH_COUNTER_TARGET(BM_Heap, after_close_KB, "heap after close", 256, "KB");
//   TIVARO_BENCH_MAIN();
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tivaro::bench {

struct Target {
  std::string label;
  double limit = 0;
  std::string unit;     // "ms": time per iteration, unless `counter` names the figure
  std::string counter;  // the run's counter that holds the figure ("x" targets: "ratio")
};

// By benchmark name, in the order added.
inline std::multimap<std::string, Target>& targets() {
  static std::multimap<std::string, Target> all;
  return all;
}

inline bool addTarget(const std::string& benchmark, Target target) {
  if (target.counter.empty() && target.unit == "x") target.counter = "ratio";
  targets().emplace(benchmark, std::move(target));
  return true;
}

class TargetReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const auto& run : runs) {
      if (run.error_occurred) continue;
      // Aggregates (with repetitions) report under their own names: the median stands for them.
      std::string name = run.run_name.function_name;
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
      const auto [first, last] = targets().equal_range(name);
      for (auto it = first; it != last; ++it) {
        const Target& t = it->second;
        Figure figure;
        figure.target = t;
        if (!t.counter.empty()) {
          const auto c = run.counters.find(t.counter);
          if (c == run.counters.end()) continue;
          figure.value = c->second.value;
        } else {
          figure.value = run.GetAdjustedRealTime() * multiplier(run.time_unit) * 1e3;
          // On a loaded machine the wall time counts waiting for a core; the CPU time does not.
          figure.cpu = run.GetAdjustedCPUTime() * multiplier(run.time_unit) * 1e3;
        }
        figures_[name + "/" + t.label] = figure;
      }
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    if (figures_.empty()) return;
    std::printf("\nTargets:\n");
    for (const auto& [key, f] : figures_) {
      const Target& t = f.target;
      std::printf("  %-58s %8.2f %-2s (target <= %g %s) %s", t.label.c_str(), f.value, t.unit.c_str(), t.limit,
                  t.unit.c_str(), f.value <= t.limit ? "met" : "MISSED");
      if (f.cpu) std::printf("  [cpu %.2f ms: %s]", *f.cpu, *f.cpu <= t.limit ? "met" : "missed");
      std::printf("\n");
    }
    std::fflush(stdout);
  }

 private:
  struct Figure {
    Target target;
    double value = 0;
    std::optional<double> cpu;
  };
  static double multiplier(benchmark::TimeUnit unit) {
    switch (unit) {
      case benchmark::kNanosecond: return 1e-9;
      case benchmark::kMicrosecond: return 1e-6;
      case benchmark::kMillisecond: return 1e-3;
      case benchmark::kSecond: return 1;
    }
    return 1;
  }
  std::map<std::string, Figure> figures_;
};

}  // namespace tivaro::bench

#define TIVARO_BENCH_TARGET(fn, label, limit, unit) \
  static const bool fn##_target = ::tivaro::bench::addTarget(#fn, {label, limit, unit, {}})

// A target on the counter `counter` of `fn`'s run; a benchmark may have several.
#define TIVARO_BENCH_COUNTER_TARGET(fn, counter, label, limit, unit) \
  static const bool fn##_##counter##_target = ::tivaro::bench::addTarget(#fn, {label, limit, unit, #counter})

#define TIVARO_BENCH_MAIN()                                             \
  int main(int argc, char** argv) {                                     \
    benchmark::Initialize(&argc, argv);                                 \
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;   \
    ::tivaro::bench::TargetReporter reporter;                           \
    benchmark::RunSpecifiedBenchmarks(&reporter);                       \
    benchmark::Shutdown();                                              \
    return 0;                                                           \
  }
