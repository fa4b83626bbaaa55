// The view layer under long lists: laying out 1,000 real rows again, a view host's render of a
// long screen with a size listener (so each render is laid out), and a picture of a long list
// against one that fits the screen.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "bench_targets.hpp"
#include "list_fixtures.hpp"
#include "platform/ui/layout.hpp"
#include "platform/ui/view_access.hpp"

namespace {

using namespace tivaro;
using namespace tivaro::bench;
using platform::Node;

const platform::Rect kScreen{0, 0, 390, 844};

// A new layout of the screen's rendered content, as each render makes: the items are built from
// the body (the rows' own views included) and laid out at the screen size. Text measurements
// are warm after the first pass, as they are on a screen that is rendered again.
void relayout(benchmark::State& state, const std::shared_ptr<platform::View>& view) {
  auto environment = std::make_shared<platform::Environment>();
  platform::detail::ViewAccess::setEnvironment(*view, environment);
  const Node body = platform::detail::ViewAccess::renderBody(*view);
  std::size_t items = 0;
  {
    platform::LayoutTree warm;
    warm.layout(warm.build(body, environment), kScreen);
  }
  for (auto _ : state) {
    platform::LayoutTree tree;
    platform::LayoutItem& root = tree.build(body, environment);
    tree.layout(root, kScreen);
    items = tree.size();
  }
  state.counters["items"] = static_cast<double>(items);
}

void BM_RelayoutRecipientRows(benchmark::State& state) { relayout(state, recipientListView(kRows)); }
BENCHMARK(BM_RelayoutRecipientRows)->Unit(benchmark::kMillisecond);
TIVARO_BENCH_TARGET(BM_RelayoutRecipientRows, "re-layout, 1,000 recipient rows (text + flag)", 16, "ms");

void BM_RelayoutTransferHistoryRows(benchmark::State& state) { relayout(state, transferHistoryView(kRows)); }
BENCHMARK(BM_RelayoutTransferHistoryRows)->Unit(benchmark::kMillisecond);
TIVARO_BENCH_TARGET(BM_RelayoutTransferHistoryRows, "re-layout, 1,000 transfer history rows", 16, "ms");

// A render that something asked for: the screen's bodies again, and its layout for the size
// listener on it.
void hostRender(benchmark::State& state, const std::shared_ptr<platform::View>& view) {
  Host h;
  int sizes = 0;
  h.host.show(Node(view).onSizeChange([&](platform::Size) { ++sizes; }));
  h.host.render();
  h.host.setNeedsRender();
  h.host.render();
  for (auto _ : state) {
    h.host.setNeedsRender();
    h.host.render();
  }
  state.counters["renders"] = static_cast<double>(h.host.renderCount());
  benchmark::DoNotOptimize(sizes);
}

void BM_HostRenderRecipientList(benchmark::State& state) { hostRender(state, recipientListView(kRows)); }
BENCHMARK(BM_HostRenderRecipientList)->Unit(benchmark::kMillisecond);
TIVARO_BENCH_TARGET(BM_HostRenderRecipientList, "view-host render, 1,000 recipients, size listener", 16, "ms");

void BM_HostRenderTransferHistory(benchmark::State& state) { hostRender(state, transferHistoryView(kRows)); }
BENCHMARK(BM_HostRenderTransferHistory)->Unit(benchmark::kMillisecond);
TIVARO_BENCH_TARGET(BM_HostRenderTransferHistory, "view-host render, 1,000 transfers, size listener", 16, "ms");

// Screen pictures @2x of a 1,000-row country list and of one that fits the screen, side by side.
void BM_SnapshotLongCountryList(benchmark::State& state) {
  Host longList;
  Host oneScreen;
  longList.host.show(countryList(kRows));
  oneScreen.host.show(countryList(20));
  // Both shown and laid out once: what is timed is taking the picture.
  longList.host.snapshot(2);
  oneScreen.host.snapshot(2);
  using Clock = std::chrono::steady_clock;
  Clock::duration longTime{};
  Clock::duration shortTime{};
  for (auto _ : state) {
    auto start = Clock::now();
    auto a = longList.host.snapshot(2);
    auto middle = Clock::now();
    auto b = oneScreen.host.snapshot(2);
    auto end = Clock::now();
    benchmark::DoNotOptimize(a);
    benchmark::DoNotOptimize(b);
    longTime += middle - start;
    shortTime += end - middle;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["long_ms"] = std::chrono::duration<double, std::milli>(longTime).count() / n;
  state.counters["screen_ms"] = std::chrono::duration<double, std::milli>(shortTime).count() / n;
  state.counters["ratio"] = shortTime.count() > 0 ? static_cast<double>(longTime.count()) / shortTime.count() : 0;
}
BENCHMARK(BM_SnapshotLongCountryList)->Unit(benchmark::kMillisecond);
TIVARO_BENCH_TARGET(BM_SnapshotLongCountryList, "snapshot @2x, 1,000-row country list vs one screen", 2, "x");

}  // namespace

TIVARO_BENCH_MAIN();
