#pragma once
// The module launched through Tivaro::shared() onto a view host on the real main queue, against
// the seeded fake platform over loopback, with recorded analytics and flags: for tests that walk
// real screens end to end. Bounded waits only.
//
//   testing::LoopbackLaunch module;
//   ASSERT_TRUE(module.launch());
//   module.root()->router()->push(StateStep::transfer(transfer));
//   ASSERT_TRUE(module.runUntil([&] { return module.host->exists(byId("transferStatusBadge")); }));
#include <functional>
#include <memory>
#include <string>

#include "flow/view_model.hpp"
#include "platform/async/main_queue.hpp"
#include "platform/ui/view_host.hpp"
#include "sandbox/platform.hpp"
#include "sandbox/sandbox.hpp"
#include "sdk/container_view.hpp"
#include "sdk/container_view_model.hpp"
#include "sdk/tivaro_internals.hpp"
#include "services/api_request.hpp"
#include "support/configuration_scope.hpp"
#include "support/container_session.hpp"
#include "support/fake_host.hpp"
#include "support/fake_reachability.hpp"
#include "support/recording_logger.hpp"
#include "support/resolver_scope.hpp"
#include "support/run_until.hpp"
#include "support/sandbox_settings.hpp"
#include "tivaro/tivaro.hpp"
#include "ui/module_view_environment.hpp"

namespace tivaro::testing {

class LoopbackLaunch {
 public:
  // {"sub":"client-7@clients"}; the platform accepts it as one it issued.
  static constexpr const char* kToken = "h.eyJzdWIiOiJjbGllbnQtN0BjbGllbnRzIn0.s";

  LoopbackLaunch() {
    world->acceptToken(kToken);
    // The real request core over loopback; analytics, flags and event records are recorded.
    TivaroInternals::setDependencies(Tivaro::shared(), {.logger = logger, .registerServices = [this](Container& c) {
                                                          services.registerInto(c);
                                                          c.registerService<Requestable>([](Resolver&) {
                                                             return std::make_shared<APIRequest>();
                                                           }).inObjectScope(ObjectScope::container);
                                                        }});
    installModuleViewEnvironment(*host);
    queue.runUntilIdle();
  }
  ~LoopbackLaunch() { TivaroInternals::setDependencies(Tivaro::shared(), {}); }
  LoopbackLaunch(const LoopbackLaunch&) = delete;
  LoopbackLaunch& operator=(const LoopbackLaunch&) = delete;

  // Launches and answers the one token request with the test token; false when the launch did not
  // ask for a token exactly once.
  bool start(Tivaro::Action onDismiss = [] {}) {
    Tivaro::shared().launch(host, delegate, {}, std::move(onDismiss));
    return answerToken();
  }
  // The same for a launch onto one transfer's details.
  bool startTransferDetails(const std::string& transferId, Tivaro::Action onDismiss = [] {}) {
    Tivaro::shared().launchTransferDetails(host, delegate, transferId, {}, std::move(onDismiss));
    return answerToken();
  }
  // Starts and waits for the first load to end; false when either did not happen.
  bool launch() {
    return start() && runUntil([this] { return root() && !root()->viewModel()->isLoadingFirstView.get(); });
  }

  std::shared_ptr<ContainerView> root() const { return TivaroInternals::reference(Tivaro::shared()); }

  // Runs the main queue until `done` holds (checked every 10 ms; at most 20 s).
  bool runUntil(const std::function<bool()>& done) { return done() || testing::runUntil(queue, done); }

  ConfigurationScope config;
  ResolverScope resolverScope;
  sandbox::Sandbox server;
  std::shared_ptr<sandbox::World> world = sandbox::installPlatform(server);
  SandboxSettingsScope settings{server};
  FakeConnection connection;
  ScopedViewModelEnvironment environment{
      {.mainScheduler = &platform::mainScheduler(), .connection = &connection.observer}};
  ContainerTestServices services;
  std::shared_ptr<RecordingLogger> logger = std::make_shared<RecordingLogger>();
  platform::MainQueue& queue = platform::mainQueue();
  std::shared_ptr<platform::ViewHost> host = std::make_shared<platform::ViewHost>(platform::mainScheduler());
  std::shared_ptr<FakeDelegate> delegate = std::make_shared<FakeDelegate>();

 private:
  bool answerToken() {
    if (delegate->tokenRequests.size() != 1) return false;
    delegate->tokenRequests[0].success(kToken);
    queue.runUntilIdle();
    return true;
  }
};

}  // namespace tivaro::testing
