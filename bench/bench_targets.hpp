#pragma once
// Benchmarks with a target: after the usual table, one line per benchmark that has one, with its
// figure (milliseconds per iteration, or the "ratio" counter it reports) against the target.
//
//   BENCHMARK(BM_Relayout)->Unit(benchmark::kMillisecond);
//   TIVARO_BENCH_TARGET(BM_Relayout, "re-layout of 1,000 rows", 16, "ms");
//   TIVARO_BENCH_MAIN();
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace tivaro::bench {

struct Target {
  std::string label;
  double limit = 0;
  std::string unit;  // "ms": time per iteration; "x": the run's "ratio" counter
};

inline std::map<std::string, Target>& targets() {
  static std::map<std::string, Target> all;
  return all;
}

inline bool addTarget(const std::string& benchmark, Target target) {
  targets()[benchmark] = std::move(target);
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
      const auto it = targets().find(name);
      if (it == targets().end()) continue;
      double value = 0;
      if (it->second.unit == "x") {
        const auto c = run.counters.find("ratio");
        if (c == run.counters.end()) continue;
        value = c->second.value;
      } else {
        value = run.GetAdjustedRealTime() * multiplier(run.time_unit) * 1e3;
        cpu_[name] = run.GetAdjustedCPUTime() * multiplier(run.time_unit) * 1e3;
      }
      figures_[name] = value;
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    if (figures_.empty()) return;
    std::printf("\nTargets:\n");
    for (const auto& [name, value] : figures_) {
      const Target& t = targets()[name];
      std::printf("  %-58s %8.2f %-2s (target <= %g %s) %s", t.label.c_str(), value, t.unit.c_str(), t.limit,
                  t.unit.c_str(), value <= t.limit ? "met" : "MISSED");
      // On a loaded machine the wall time counts waiting for a core; the CPU time does not.
      if (const auto c = cpu_.find(name); c != cpu_.end()) {
        std::printf("  [cpu %.2f ms: %s]", c->second, c->second <= t.limit ? "met" : "missed");
      }
      std::printf("\n");
    }
    std::fflush(stdout);
  }

 private:
  static double multiplier(benchmark::TimeUnit unit) {
    switch (unit) {
      case benchmark::kNanosecond: return 1e-9;
      case benchmark::kMicrosecond: return 1e-6;
      case benchmark::kMillisecond: return 1e-3;
      case benchmark::kSecond: return 1;
    }
    return 1;
  }
  std::map<std::string, double> figures_;
  std::map<std::string, double> cpu_;
};

}  // namespace tivaro::bench

#define TIVARO_BENCH_TARGET(fn, label, limit, unit) \
  static const bool fn##_target = ::tivaro::bench::addTarget(#fn, {label, limit, unit})

#define TIVARO_BENCH_MAIN()                                             \
  int main(int argc, char** argv) {                                     \
    benchmark::Initialize(&argc, argv);                                 \
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;   \
    ::tivaro::bench::TargetReporter reporter;                           \
    benchmark::RunSpecifiedBenchmarks(&reporter);                       \
    benchmark::Shutdown();                                              \
    return 0;                                                           \
  }
