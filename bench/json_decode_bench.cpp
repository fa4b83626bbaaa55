// Strict decoding of a long transfer list against a bare nlohmann parse of the same text that keeps
// its tree, side by side in one run: time and peak heap of each.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "heap_counter.hpp"
#include "model/transfers.hpp"
#include "platform/data/json.hpp"
#include "sandbox/seed_data.hpp"

namespace {

using tivaro::Transfers;
using tivaro::bench::liveBytes;
using tivaro::bench::peakBytes;
using tivaro::platform::Json;

// Used three ways: the number of list entries built, every pagination field, and the count a
// decode must return to pass.
constexpr std::size_t kTransfers = 10000;
// This and the memory target only choose the OK or OVER in the printout; a result over either does
// not fail the benchmark.
constexpr double kTimeTarget = 1.5;
constexpr double kMemoryTarget = 1.2;

// The seeded transfers repeated under fresh ids, as the transfer list answers them.
const std::string& transferListText() {
  // Built once per process on the first call; the benchmark calls this before its loop, so
  // building the text is never timed.
  static const std::string text = [] {
    const auto seed = tivaro::sandbox::defaultSeed();
    Json list = Json::array();
    for (std::size_t i = 0; i < kTransfers; ++i) {
      // Cycles through the seed transfers, so there must be at least one. With 4 seeds, entry 9999
      // copies seed 3.
      Json transfer = seed.transfers[i % seed.transfers.size()];
      // Ids run from trf-100000 to trf-109999, so each one is distinct and all have the same
      // length.
      transfer["transferId"] = "trf-" + std::to_string(100000 + i);
      list.push_back(std::move(transfer));
    }
    return Json{{"transfers", std::move(list)},
                {"pagination", {{"offset", 0}, {"limit", kTransfers}, {"count", kTransfers}, {"total", kTransfers}}}}
        .dump();
  }();
  return text;
}

struct Sample {
  double seconds = 0;
  std::size_t peak = 0;
};

// Runs `work` and measures it; what it returns is freed afterwards, outside the measurement.
template <class Work>
Sample measure(Work work) {
  // Resetting the peak to the current live bytes makes the peak minus `before` equal to this
  // work's own high-water growth.
  const std::size_t before = liveBytes.load();
  peakBytes.store(before);
  const auto start = std::chrono::steady_clock::now();
  // The result lives on in `kept` past `end`, so freeing it falls outside the timed span and the
  // peak reading.
  auto kept = work();
  const auto end = std::chrono::steady_clock::now();
  Sample sample{std::chrono::duration<double>(end - start).count(), peakBytes.load() - before};
  benchmark::DoNotOptimize(kept);
  return sample;
}

// Takes the upper middle of the sorted values. With 7 values this is index 3. The vector must not
// be empty.
double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void BM_TransferListDecodeVsRawParse(benchmark::State& state) {
  const std::string& text = transferListText();
  std::vector<double> timeRatios;
  std::vector<double> memoryRatios;
  Sample raw;
  Sample decoded;
  for (auto _ : state) {
    raw = measure([&] { return Json::parse(text); });
    decoded = measure([&] {
      auto result = tivaro::platform::decodeJsonText<Transfers>(text);
      // The error is recorded, but the result is still returned and the ratios below are still
      // pushed.
      if (!result || result->transfers.size() != kTransfers) state.SkipWithError("the list did not decode");
      return result;
    });
    timeRatios.push_back(decoded.seconds / raw.seconds);
    memoryRatios.push_back(static_cast<double>(decoded.peak) / static_cast<double>(raw.peak));
    // The reported time is the decode alone, while the raw parse is only the baseline for the
    // ratios.
    state.SetIterationTime(decoded.seconds);
  }
  const double time = median(timeRatios);
  const double memory = median(memoryRatios);
  state.counters["time_x_raw"] = time;
  state.counters["peak_x_raw"] = memory;
  state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
  // The ratios are medians, but the MiB figures come from the last iteration's samples.
  std::printf("decode of %zu transfers (%.1f MB): %.2fx a raw parse (target <= %.1fx) %s; peak %.0f MiB, %.2fx the "
              "raw parse's %.0f MiB (target <= %.1fx) %s\n",
              kTransfers, static_cast<double>(text.size()) / 1e6, time, kTimeTarget,
              time <= kTimeTarget ? "OK" : "OVER", static_cast<double>(decoded.peak) / (1 << 20), memory,
              static_cast<double>(raw.peak) / (1 << 20), kMemoryTarget, memory <= kMemoryTarget ? "OK" : "OVER");
}
BENCHMARK(BM_TransferListDecodeVsRawParse)->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
