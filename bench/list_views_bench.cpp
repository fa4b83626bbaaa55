// The view layer under long lists: laying out 1,000 real rows again after one changed, a view
// host's render of a long screen with a size listener (so each render is laid out), and a
// picture of a long list against one that fits the screen.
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

Node bodyOf(const std::shared_ptr<platform::View>& view, const std::shared_ptr<platform::Environment>& environment) {
  platform::detail::ViewAccess::setEnvironment(*view, environment);
  return platform::detail::ViewAccess::renderBody(*view);
}

// The layout a render makes after one row changed: the items are built from the new body (the
// rows' own views included) and laid out against the layout of the body before, so what did not
// change keeps its sizes and placement. The two bodies take turns.
void relayout(benchmark::State& state, const std::shared_ptr<platform::View>& view,
              const std::shared_ptr<platform::View>& edited) {
  auto environment = std::make_shared<platform::Environment>();
  const Node bodies[] = {bodyOf(view, environment), bodyOf(edited, environment)};
  auto previous = std::make_unique<platform::LayoutTree>();
  platform::LayoutItem* previousRoot = &previous->build(bodies[1], environment);
  previous->layout(*previousRoot, kScreen);
  std::size_t items = 0;
  std::size_t turn = 0;
  const std::size_t sizes = platform::detail::layoutSizesComputed();
  for (auto _ : state) {
    auto tree = std::make_unique<platform::LayoutTree>();
    platform::LayoutItem& root = tree->build(bodies[turn++ % 2], environment);
    tree->layout(root, kScreen, platform::Alignment::center, std::nullopt, previousRoot);
    items = tree->size();
    tree->releaseInputs();
    previous = std::move(tree);
    previousRoot = &root;
  }
  state.counters["items"] = static_cast<double>(items);
  state.counters["sizes_per_layout"] =
      static_cast<double>(platform::detail::layoutSizesComputed() - sizes) / static_cast<double>(state.iterations());
}

void BM_RelayoutRecipientRows(benchmark::State& state) {
  relayout(state, recipientListView(kRows), recipientListView(kRows, kRows / 2));
}
BENCHMARK(BM_RelayoutRecipientRows)->Unit(benchmark::kMillisecond);
TIVARO_BENCH_TARGET(BM_RelayoutRecipientRows, "re-layout, 1,000 recipient rows (text + flag), one changed", 16, "ms");

void BM_RelayoutTransferHistoryRows(benchmark::State& state) {
  relayout(state, transferHistoryView(kRows), transferHistoryView(kRows, kRows / 2));
}
BENCHMARK(BM_RelayoutTransferHistoryRows)->Unit(benchmark::kMillisecond);
TIVARO_BENCH_TARGET(BM_RelayoutTransferHistoryRows, "re-layout, 1,000 transfer history rows, one changed", 16, "ms");

// For comparison (no target): the same lists laid out from nothing, text measurements warm.
void fullLayout(benchmark::State& state, const std::shared_ptr<platform::View>& view) {
  auto environment = std::make_shared<platform::Environment>();
  const Node body = bodyOf(view, environment);
  {
    platform::LayoutTree warm;
    warm.layout(warm.build(body, environment), kScreen);
  }
  for (auto _ : state) {
    platform::LayoutTree tree;
    tree.layout(tree.build(body, environment), kScreen);
  }
}

void BM_FullLayoutRecipientRows(benchmark::State& state) { fullLayout(state, recipientListView(kRows)); }
BENCHMARK(BM_FullLayoutRecipientRows)->Unit(benchmark::kMillisecond);

void BM_FullLayoutTransferHistoryRows(benchmark::State& state) { fullLayout(state, transferHistoryView(kRows)); }
BENCHMARK(BM_FullLayoutTransferHistoryRows)->Unit(benchmark::kMillisecond);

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
