#pragma once
// The module as a host embeds it, for the benchmarks of what embedding costs: launched through
// Tivaro::shared() onto a view host, with the module's own registrations, and every request it
// makes (REST API, events, analytics, flags) answered at once in this process by the fake
// platform's handlers: no sockets, no latency. Only the transport differs from a real launch, so
// the module's request core, decoding, logging, analytics and flag clients all run.
//
//   EmbeddedModule module;                       // the process main queue and background pool
//   module.launch();                             // the token is handed over inside the call
//   ... run the main queue until module.showsRootScreen() ...
//   module.close();
#include <time.h>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <utility>

#include "core/deployment_settings.hpp"
#include "flow/dependency_container.hpp"
#include "platform/async/background_scheduler.hpp"
#include "platform/async/main_queue.hpp"
#include "platform/net/http_transport.hpp"
#include "platform/ui/view_host.hpp"
#include "sandbox/platform.hpp"
#include "sandbox/telemetry_routes.hpp"
#include "sdk/service_registrations.hpp"
#include "sdk/tivaro_internals.hpp"
#include "services/analytics.hpp"
#include "services/api_request.hpp"
#include "services/batching_analytics_client.hpp"
#include "services/connection_observer.hpp"
#include "services/flag_manager.hpp"
#include "services/logging_api.hpp"
#include "services/post_app_insight_event_use_case.hpp"
#include "services/remote_feature_flag_client.hpp"
#include "services/tracker_manager.hpp"
#include "tivaro/tivaro.hpp"

namespace tivaro::bench {

// CPU seconds the calling thread (or the whole process) has used.
inline double threadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}
inline double processCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// A transport that hands every request to the fake platform's routes in this process and
// delivers the answer at once. The platform's own work is timed, so that benchmarks can leave it
// out of the module's figures.
class InProcessPlatform final : public platform::HttpTransport {
 public:
  // The module's API, events, analytics and flag hosts; nothing ever connects to it.
  static constexpr const char* kBaseUrl = "http://127.0.0.1:9";

  InProcessPlatform() {
    sandbox::addAnalyticsRoutes(routes);
    sandbox::addFlagRoutes(routes, flags);
    // Seeded transfers keep their status: every refresh of a screen answers the same.
    world->holdClock();
  }

  [[nodiscard]] platform::Cancellable send(platform::HttpRequest request, platform::Scheduler& deliverOn,
                                           platform::HttpCompletion completion) override {
    auto delivery = std::make_shared<platform::HttpDelivery>(deliverOn, std::move(completion));
    if (auto error = platform::checkHttpRequest(request)) {
      delivery->deliver(std::move(*error));
    } else {
      delivery->deliver(answer(request));
    }
    return platform::Cancellable([delivery] { delivery->cancel(); });
  }

  // CPU seconds spent in the platform's handlers so far (on any thread).
  double handlerSeconds() const { return static_cast<double>(handlerNanos_.load()) * 1e-9; }

  sandbox::FlagStore flags;  // before the routes that read it
  sandbox::RouteTable routes;
  std::shared_ptr<sandbox::World> world = sandbox::installPlatform(routes, kBaseUrl);

 private:
  platform::HttpResponse answer(const platform::HttpRequest& request) {
    const double start = threadCpuSeconds();
    const auto scheme = request.url.find("://");
    const auto path = request.url.find('/', scheme == std::string::npos ? 0 : scheme + 3);
    sandbox::Headers headers;
    for (const auto& [name, value] : request.headers) headers.emplace_back(name, value);
    const sandbox::Reply reply = sandbox::answerFrom(
        routes, sandbox::receivedRequest(request.method, path == std::string::npos ? "/" : request.url.substr(path),
                                         std::move(headers), request.body.value_or("")));
    platform::HttpResponse response;
    response.status = reply.status;
    for (const auto& [name, value] : reply.headers) response.headers.add(name, value);
    if (!reply.body.empty() && !response.headers.contains("Content-Type")) {
      response.headers.add("Content-Type", "application/json");
    }
    response.body = reply.body;
    handlerNanos_ += static_cast<long long>((threadCpuSeconds() - start) * 1e9);
    return response;
  }

  std::atomic<long long> handlerNanos_{0};
};

// The host's main scheduler with a look at every task it runs: `afterTask` is called after each
// one, and `beforeTask` before it with the type of the task as it was scheduled (a lambda's type
// names the function that made it).
class ObservedScheduler final : public platform::Scheduler {
 public:
  explicit ObservedScheduler(platform::Scheduler& inner) : inner_(inner) {}

  std::function<void(const std::type_info& task)> beforeTask;
  std::function<void()> afterTask;

  platform::TimePoint now() const override { return inner_.now(); }
  void schedule(Task task) override { inner_.schedule(observed(std::move(task))); }
  platform::Cancellable schedule(platform::Duration after, Task task) override {
    return inner_.schedule(after, observed(std::move(task)));
  }
  platform::Cancellable scheduleRepeating(platform::Duration first, platform::Duration interval, Task task) override {
    return inner_.scheduleRepeating(first, interval, observed(std::move(task)));
  }

 private:
  Task observed(Task task) {
    const std::type_info& type = task.target_type();
    return [this, &type, task = std::move(task)] {
      if (beforeTask) beforeTask(type);
      task();
      if (afterTask) afterTask();
    };
  }
  platform::Scheduler& inner_;
};

// Hands over the sender's token inside the token request, as a host that already has one does.
class ImmediateTokenDelegate final : public TivaroDelegate {
 public:
  explicit ImmediateTokenDelegate(std::string token) : token_(std::move(token)) {}
  void onAuthTokenRequestWithSuccess(std::function<void(std::string)> success, std::function<void()>) override {
    success(token_);
  }
  void onSubmitTransferWithTransferRequest(std::shared_ptr<Tivaro::TransferRequest>, std::function<void(std::string)>,
                                           std::function<void(std::string, std::string)> failure) override {
    failure("This host does not submit transfers", "NOT_SUBMITTED");
  }

 private:
  std::string token_;
};

class EmbeddedModule {
 public:
  // `main` runs the screens and the entry class, `background` the requests (a real launch uses
  // the process main queue and the background pool). `hostScheduler` is the view host's (default:
  // `main`). All must outlive this object.
  explicit EmbeddedModule(platform::Scheduler& main = platform::mainScheduler(),
                          platform::Scheduler& background = platform::backgroundScheduler(),
                          platform::Scheduler* hostScheduler = nullptr)
      : background_(background),
        settings_(inProcessSettings()),
        tracker_(std::make_shared<TrackerManager>(
            std::make_shared<BatchingAnalyticsClient>(platform_, main, background))),
        flagClient_(std::make_shared<RemoteFeatureFlagClient>(platform_, background)),
        host(std::make_shared<platform::ViewHost>(hostScheduler ? *hostScheduler : main)) {
    const std::string senderId =
        platform_.world->access([](const sandbox::SeedData& data) { return data.sender.value("senderId", ""); });
    delegate_ = std::make_shared<ImmediateTokenDelegate>(
        platform_.world->issueSenderToken(sandbox::kSandboxClientId, senderId));
    Tivaro::shared().setEnvironment(TivaroEnvironment::sandbox);
    TivaroInternals::setDependencies(
        Tivaro::shared(), {.logger = std::make_shared<LoggingAPI>(platform_, background),
                           .mainScheduler = &main,
                           .registerServices = [this](Container& container) { registerServices(container); }});
  }
  ~EmbeddedModule() { TivaroInternals::setDependencies(Tivaro::shared(), {}); }
  EmbeddedModule(const EmbeddedModule&) = delete;
  EmbeddedModule& operator=(const EmbeddedModule&) = delete;

  // Launches onto the view host; the root view arrives on a later main-queue turn.
  void launch() {
    Tivaro::shared().launch(host, delegate_, {}, [this] { ++dismissals; });
  }
  // Asks the module to close (on the next main-queue turn); `dismissals` counts the closes.
  void close() { Tivaro::shared().close(); }

  // The module's home screen is in the host's latest frame.
  bool showsRootScreen() const { return host->exists(platform::byId("homeScreen")); }
  // The module's root view is on the host's stack.
  bool isOpen() const { return host->hostStackDepth() > 0; }

  InProcessPlatform& platform() { return platform_; }

 private:
  static DeploymentSettings inProcessSettings() {
    DeploymentSettings settings;
    const std::string base = InProcessPlatform::kBaseUrl;
    settings.sandboxBaseURL = base;
    settings.productionBaseURL = base;
    settings.secondProductionBaseURL = base;
    settings.sandboxCardPageBaseURL = base;
    settings.productionCardPageBaseURL = base;
    settings.analyticsEndpointURL = base + "/analytics/batch";
    settings.flagEndpointURL = base + "/flags/evaluate";
    return settings;
  }

  // The module's registrations, with its network clients built over the in-process transport
  // (each one as the module makes it, one per launch or one per process).
  void registerServices(Container& container) {
    registerServiceGroups(container);
    container
        .registerService<Logger>([this](Resolver&) { return std::make_shared<LoggingAPI>(platform_, background_); })
        .inObjectScope(ObjectScope::container);
    container
        .registerService<Requestable>([this](Resolver&) {
          auto request = std::make_shared<APIRequest>(platform_, ConnectionObserver::shared(),
                                                      std::make_shared<LoggingAPI>(platform_, background_),
                                                      background_);
          request->requestTimeOut = 30;
          return request;
        })
        .inObjectScope(ObjectScope::container);
    container.registerService<FlagManager>([this](Resolver&) { return std::make_shared<FlagManager>(flagClient_); })
        .inObjectScope(ObjectScope::container);
    container
        .registerService<Analytics>([this](Resolver& r) {
          return std::make_shared<Analytics>(r.resolve<PostAppInsightEventUseCase>(), tracker_);
        })
        .inObjectScope(ObjectScope::container);
  }

  platform::Scheduler& background_;
  InProcessPlatform platform_;
  ScopedDeploymentSettings settings_;
  std::shared_ptr<TrackerManager> tracker_;
  std::shared_ptr<RemoteFeatureFlagClient> flagClient_;
  std::shared_ptr<ImmediateTokenDelegate> delegate_;

 public:
  // Last: it goes first, before the platform its screens' requests reach.
  std::shared_ptr<platform::ViewHost> host;
  int dismissals = 0;
};

}  // namespace tivaro::bench
