// Requests that go out together must take about as long as one: the quote fan-out (one quote per
// corridor) and the first load (terms, recipients and sender at once), against the fake platform
// over loopback with a fixed answer latency, each as a ratio to one request.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "platform/async/background_scheduler.hpp"
#include "platform/async/main_queue.hpp"
#include "platform/async/publisher.hpp"
#include "platform/net/curl_transport.hpp"
#include "sandbox/platform.hpp"
#include "sandbox/sandbox.hpp"
#include "services/api_request.hpp"
#include "services/quote_repository.hpp"
#include "services/quote_use_cases.hpp"
#include "services/recipient_repository.hpp"
#include "services/recipient_use_cases.hpp"
#include "services/sender_repository.hpp"
#include "services/sender_use_cases.hpp"
#include "support/configuration_scope.hpp"
#include "support/fake_reachability.hpp"
#include "support/recording_logger.hpp"
#include "support/sandbox_settings.hpp"

namespace {

using namespace tivaro;
using Clock = std::chrono::steady_clock;

// Every route answers after this delay, so one request takes at least 40 ms, and three sent one
// after another would take at least 120 ms, a ratio near 3 against the 1.5 target.
constexpr auto kLatency = std::chrono::milliseconds(40);
constexpr double kTarget = 1.5;
constexpr const char* kToken = "bench-token-5e1d";

// The seeded platform on loopback, answering after kLatency, with the module pointed at it.
struct Platform {
  // The server accepts the same token that the configuration sends, and its latency is set before
  // any timed request.
  Platform() {
    world->acceptToken(kToken);
    configuration->setToken(kToken);
    sandbox::Switches switches;
    switches.latency = kLatency;
    server.setSwitches(switches);
  }

  // Members are built in declaration order: world, settings and service each take members declared
  // above them, so moving one up would hand over an unbuilt object.
  testing::ConfigurationScope configuration;
  sandbox::Sandbox server;
  std::shared_ptr<sandbox::World> world = sandbox::installPlatform(server);
  testing::SandboxSettingsScope settings{server};
  testing::FakeConnection connection;
  platform::CurlTransport transport;
  std::shared_ptr<APIRequest> service = std::make_shared<APIRequest>(
      transport, connection.observer, std::make_shared<testing::RecordingLogger>(), platform::backgroundScheduler());
  // Outcomes are delivered through `main` onto this queue, which time() runs on the calling thread
  // until the subscriber or the watchdog stops it.
  platform::MainQueue queue;
  platform::MainScheduler main{queue};

  // Seconds until the publisher's outcome reached the main queue; throws on a failure.
  template <class T>
  double time(const APIPublisher<T>& publisher) {
    std::optional<platform::Result<T, APIFailure>> outcome;
    // The clock starts before subscribing, so the figure spans everything up to the result's
    // arrival on the main queue, latency included.
    const auto start = Clock::now();
    auto subscription = publisher.receiveOn(main).subscribe([&](platform::Result<T, APIFailure> result) {
      outcome = std::move(result);
      queue.stop();
    });
    // After 20 seconds this stops the queue, so a lost answer ends in the exception below instead
    // of leaving run() blocked.
    auto watchdog = queue.schedule(platform::Duration(std::chrono::seconds(20)), [this] { queue.stop(); });
    // If the outcome was already set during subscribe, nothing is left to wait for, and running
    // the queue would only block until the watchdog.
    if (!outcome) queue.run();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (!outcome) throw std::runtime_error("no answer in time");
    if (!outcome->hasValue()) throw std::runtime_error(outcome->error().error.message);
    return seconds;
  }
};

// Sorts a copy; with the 9 iterations below the index is 9 / 2 = 4, the fifth of nine, so one slow
// outlier does not move it.
double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void report(benchmark::State& state, const char* what, const std::vector<double>& one,
            const std::vector<double>& together, std::size_t requests) {
  // The ratio compares medians: for example, 46 ms together over 42 ms alone gives 1.10, within
  // 1.5. The counter carries that ratio into the benchmark's table.
  const double ratio = median(together) / median(one);
  state.counters["x_one_request"] = ratio;
  std::printf("%s (%zu requests, %lld ms latency): %.0f ms, %.2fx one request's %.0f ms (target <= %.1fx) %s\n", what,
              requests, static_cast<long long>(kLatency.count()), median(together) * 1e3, ratio, median(one) * 1e3,
              kTarget, ratio <= kTarget ? "OK" : "OVER");
}

void BM_QuoteFanOutVsOneQuote(benchmark::State& state) {
  Platform platform;
  auto repository = std::make_shared<QuoteRepository>(platform.service);
  FetchQuotesUseCase useCase(repository, platform.main);
  platform.time(useCase.execute(Quote::QuoteType::sendAmount, "100", "PHL"));  // keeps the corridors
  const std::size_t corridors = useCase.corridors().size();
  std::vector<double> one;
  std::vector<double> fanOut;
  for (auto _ : state) {
    // Each iteration times one quote and then the fan-out, so both series are measured in turn
    // under the same conditions.
    one.push_back(platform.time(repository->fetchQuote("USD", "PHP", "PHL", "SEND_AMOUNT", 10000, "BANK_ACCOUNT",
                                                       std::nullopt)));
    fanOut.push_back(platform.time(useCase.execute(Quote::QuoteType::sendAmount, "100", "PHL")));
    // With manual time the table shows the fan-out's seconds, not the loop's wall time, which also
    // includes the baseline.
    state.SetIterationTime(fanOut.back());
  }
  report(state, "quote fan-out", one, fanOut, corridors);
}
// A fixed odd count keeps the median an actual sample, and UseManualTime is what makes
// SetIterationTime count.
BENCHMARK(BM_QuoteFanOutVsOneQuote)->Iterations(9)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_FirstLoadVsOneRequest(benchmark::State& state) {
  Platform platform;
  auto sender = std::make_shared<SenderRepository>(platform.service);
  auto recipients = std::make_shared<RecipientRepository>(platform.service);
  FetchSenderTermsStatusUseCase terms(sender);
  FetchRecipientListUseCase list(recipients);
  FetchSenderDetailsUseCase details(sender);
  std::vector<double> one;
  std::vector<double> firstLoad;
  for (auto _ : state) {
    // The baseline is one of the three requests, sent alone.
    one.push_back(platform.time(details.execute()));
    // As the container's first load makes them: all three at once, on the I/O scheduler.
    firstLoad.push_back(platform.time(platform::zip(terms.execute(), list.execute(), details.execute())
                                          .subscribeOn(platform::backgroundScheduler())));
    state.SetIterationTime(firstLoad.back());
  }
  // 3 is the number of publishers zipped above.
  report(state, "first load", one, firstLoad, 3);
}
BENCHMARK(BM_FirstLoadVsOneRequest)->Iterations(9)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
