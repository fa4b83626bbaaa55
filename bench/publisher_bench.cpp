// Throughput of the publisher and stream primitives every request and screen goes through.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/async/immediate_scheduler.hpp"
#include "platform/async/passthrough_subject.hpp"
#include "platform/async/publisher.hpp"
#include "platform/async/test_scheduler.hpp"

namespace {

using tivaro::platform::Cancellable;
using tivaro::platform::Duration;
using tivaro::platform::PassthroughSubject;
using tivaro::platform::Publisher;
using IntPublisher = Publisher<int, std::string>;

// Each iteration builds a fresh just(1) publisher and subscribes to it, and `sub` leaves scope at
// the end of the iteration, so its teardown is timed too.
void BM_JustSink(benchmark::State& state) {
  int sum = 0;
  for (auto _ : state) {
    auto sub = IntPublisher::just(1).sink([&](int v) { sum += v; });
  }
  // Keeps the additions made by the callbacks from being optimised away.
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_JustSink);

void BM_MapChain(benchmark::State& state) {
  auto p = IntPublisher::just(1);
  // The chain of range(0) maps is built once, before timing, so only subscribing is measured; with
  // Arg 8 the sink would see 1 + 8 = 9.
  for (int64_t i = 0; i < state.range(0); ++i) p = p.map([](int v) { return v + 1; });
  int sum = 0;
  for (auto _ : state) {
    auto sub = p.sink([&](int v) { sum += v; });
  }
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_MapChain)->Arg(1)->Arg(8)->Arg(32);

void BM_FlatMapCatchError(benchmark::State& state) {
  // The 1 becomes a failure "x" and catchError replaces it with just(0), so every subscription
  // takes the error and recovery path and sum stays 0.
  auto p = IntPublisher::just(1)
               .flatMap([](int v) { return v > 0 ? IntPublisher::fail("x") : IntPublisher::just(v); })
               .catchError([](const std::string&) { return IntPublisher::just(0); });
  int sum = 0;
  for (auto _ : state) {
    auto sub = p.sink([&](int v) { sum += v; });
  }
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_FlatMapCatchError);

void BM_Zip3(benchmark::State& state) {
  auto p = tivaro::platform::zip(IntPublisher::just(1), IntPublisher::just(2), IntPublisher::just(3));
  int sum = 0;
  for (auto _ : state) {
    // Only the third element is summed, adding 3 for each tuple delivered.
    auto sub = p.sink([&](std::tuple<int, int, int> t) { sum += std::get<2>(t); });
  }
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_Zip3);

void BM_ZipAll(benchmark::State& state) {
  // Holds range(0) copies of just(1); with Arg 64 each delivered vector holds 64 values.
  std::vector<IntPublisher> list(static_cast<size_t>(state.range(0)), IntPublisher::just(1));
  auto p = tivaro::platform::zipAll(list);
  size_t count = 0;
  for (auto _ : state) {
    auto sub = p.sink([&](std::vector<int> v) { count += v.size(); });
  }
  benchmark::DoNotOptimize(count);
  state.SetItemsProcessed(static_cast<int64_t>(count));
}
BENCHMARK(BM_ZipAll)->Arg(4)->Arg(64);

// The request shape: hop to a background scheduler and back, both on virtual time.
void BM_SubscribeOnReceiveOn(benchmark::State& state) {
  tivaro::platform::TestScheduler scheduler;
  auto p = IntPublisher::just(1).map([](int v) { return v * 2; }).subscribeOn(scheduler).receiveOn(scheduler);
  int sum = 0;
  for (auto _ : state) {
    auto sub = p.sink([&](int v) { sum += v; });
    // Drains the queue so the tasks that subscribeOn and receiveOn schedule run inside the timed
    // iteration.
    scheduler.runUntilIdle();
  }
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_SubscribeOnReceiveOn);

void BM_SubjectFanOut(benchmark::State& state) {
  PassthroughSubject<int> subject;
  std::vector<Cancellable> subs;
  int sum = 0;
  for (int64_t i = 0; i < state.range(0); ++i) {
    // The subscriptions are made before timing, and `subs` holds each Cancellable for the whole
    // run.
    subs.push_back(subject.publisher().map([](int v) { return v + 1; }).removeDuplicates().sink([&](const int& v) {
      sum += v;
    }));
  }
  int n = 0;
  // Sending ++n gives each send a new value, so removeDuplicates lets every one through.
  for (auto _ : state) subject.send(++n);
  benchmark::DoNotOptimize(sum);
  // One item per subscriber per send: 1,000 iterations with Arg 16 count 16,000.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SubjectFanOut)->Arg(1)->Arg(16);

}  // namespace
