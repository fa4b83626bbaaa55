// A transfer's details and receipt against the seeded fake platform over loopback: launched
// through Tivaro::shared() for one transfer id onto a view host on the real main queue.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "features/home/details_of_transfer_view.hpp"
#include "flow/view_model.hpp"
#include "platform/async/main_queue.hpp"
#include "platform/ui/view_host.hpp"
#include "sandbox/platform.hpp"
#include "sandbox/sandbox.hpp"
#include "sdk/tivaro_internals.hpp"
#include "services/api_request.hpp"
#include "support/configuration_scope.hpp"
#include "support/container_session.hpp"
#include "support/fake_host.hpp"
#include "support/fake_reachability.hpp"
#include "support/recording_logger.hpp"
#include "support/resolver_scope.hpp"
#include "support/sandbox_settings.hpp"
#include "tivaro/tivaro.hpp"
#include "ui/module_view_environment.hpp"

namespace tivaro {
namespace {

using platform::byId;

// {"sub":"client-7@clients"}; the platform accepts it as one it issued.
const std::string kToken = "h.eyJzdWIiOiJjbGllbnQtN0BjbGllbnRzIn0.s";

class TransferDetailsTest : public ::testing::Test {
 protected:
  TransferDetailsTest() {
    world->acceptToken(kToken);
    TivaroInternals::setDependencies(Tivaro::shared(), {.logger = logger, .registerServices = [this](Container& c) {
                                                          services.registerInto(c);
                                                          c.registerService<Requestable>([](Resolver&) {
                                                             return std::make_shared<APIRequest>();
                                                           }).inObjectScope(ObjectScope::container);
                                                        }});
    installModuleViewEnvironment(*host);
    queue.runUntilIdle();
  }
  ~TransferDetailsTest() override { TivaroInternals::setDependencies(Tivaro::shared(), {}); }

  // Launches the module for one transfer and answers the token request.
  void launch(const std::string& transferId) {
    Tivaro::shared().launchTransferDetails(host, delegate, transferId, {}, [this] { ++dismissed; });
    ASSERT_EQ(delegate->tokenRequests.size(), 1u);
    delegate->tokenRequests[0].success(kToken);
    queue.runUntilIdle();
  }

  // Runs the main queue until `done` holds (bounded: real requests).
  bool runUntil(const std::function<bool()>& done) {
    bool timedOut = false;
    auto poll = queue.scheduleRepeating(platform::Duration(0.01), platform::Duration(0.01), [&] {
      if (done()) queue.stop();
    });
    auto timeout = queue.schedule(platform::Duration(20.0), [&] {
      timedOut = true;
      queue.stop();
    });
    queue.run();
    return !timedOut;
  }

  DetailsOfTransferView* details() { return host->topScreen().viewAs<DetailsOfTransferView>(); }

  testing::ConfigurationScope config;
  testing::ResolverScope resolverScope;
  sandbox::Sandbox server;
  std::shared_ptr<sandbox::World> world = sandbox::installPlatform(server);
  testing::SandboxSettingsScope settings{server};
  testing::FakeConnection connection;
  ScopedViewModelEnvironment environment{
      {.mainScheduler = &platform::mainScheduler(), .connection = &connection.observer}};
  testing::ContainerTestServices services;
  std::shared_ptr<testing::RecordingLogger> logger = std::make_shared<testing::RecordingLogger>();
  platform::MainQueue& queue = platform::mainQueue();
  std::shared_ptr<platform::ViewHost> host = std::make_shared<platform::ViewHost>(platform::mainScheduler());
  std::shared_ptr<testing::FakeDelegate> delegate = std::make_shared<testing::FakeDelegate>();
  int dismissed = 0;
};

TEST_F(TransferDetailsTest, ASeededTransferLaunchedByIdShowsItsDetailsAndBackCloses) {
  launch("trf-5004");
  ASSERT_TRUE(runUntil([&] { return host->exists(byId("detailsOfTransferViewReceiptButton")); })) << host->dump();
  ASSERT_NE(details(), nullptr);
  EXPECT_EQ(details()->viewModel()->transfer.get()->transferId, "trf-5004");

  ASSERT_TRUE(host->tap(byId("detailsOfTransferViewBackButton")));
  queue.runUntilIdle();
  EXPECT_EQ(dismissed, 1);
  EXPECT_EQ(host->hostStackDepth(), 0u);
}

}  // namespace
}  // namespace tivaro
