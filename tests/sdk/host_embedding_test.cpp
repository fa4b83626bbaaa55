// A host's view of the module: the public headers, a view host and the main queue it drives.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/tivaro_configuration.hpp"
#include "platform/async/main_queue.hpp"
#include "sdk/tivaro_internals.hpp"
#include "support/configuration_scope.hpp"
#include "support/container_session.hpp"
#include "support/fake_reachability.hpp"
#include "support/recording_logger.hpp"
#include "support/resolver_scope.hpp"
#include "tivaro/host_navigation.hpp"
#include "tivaro/tivaro.hpp"
#include "tivaro/tivaro_appearance.hpp"
#include "ui/color_role.hpp"

namespace tivaro {
namespace {

class HostDelegate final : public TivaroDelegate {
 public:
  void onAuthTokenRequestWithSuccess(std::function<void(std::string)> success, std::function<void()>) override {
    success("header.e30.signature");  // claims without the two ids: launches with empty ids
  }
  void onSubmitTransferWithTransferRequest(std::shared_ptr<Tivaro::TransferRequest>,
                                           std::function<void(std::string)> success,
                                           std::function<void(std::string, std::string)>) override {
    success("T-1");
  }
};

class HostEmbedding : public ::testing::Test {
 protected:
  HostEmbedding() {
    // Events are recorded and the platform's answers scripted; everything else is as a host
    // gets it, all on the main queue this thread drives.
    TivaroInternals::setDependencies(
        Tivaro::shared(), {.logger = logger, .registerServices = [s = services](Container& c) { s.registerInto(c); }});
    queue.runUntilIdle();
  }
  ~HostEmbedding() override { TivaroInternals::setDependencies(Tivaro::shared(), {}); }

  testing::ConfigurationScope config;
  testing::ResolverScope resolver;
  testing::ContainerTestServices services;
  testing::FakeConnection connection;
  ScopedViewModelEnvironment environment{
      {&platform::mainScheduler(), &platform::mainScheduler(), &connection.observer}};
  std::shared_ptr<testing::RecordingLogger> logger = std::make_shared<testing::RecordingLogger>();
  platform::MainQueue& queue = platform::mainQueue();
  std::shared_ptr<platform::ViewHost> host = std::make_shared<platform::ViewHost>(platform::mainScheduler());
};

TEST_F(HostEmbedding, NavigationLaunchPushesTheRootOntoTheHost) {
  int dismissed = 0;
  Tivaro::shared().launch(host, std::make_shared<HostDelegate>(), {}, [&] { ++dismissed; });
  EXPECT_EQ(host->hostStackDepth(), 0u);
  queue.runUntilIdle();
  EXPECT_EQ(host->hostStackDepth(), 1u);
  EXPECT_TRUE(host->lastPushAnimated());
  EXPECT_TRUE(host->exists(platform::byId("containerView")));
  EXPECT_NE(host->resolve(ColorRole::primary), platform::Color::clear());  // the module's colours resolve

  // Its first load, then the stack.
  services.answerFirstLoad();
  queue.runUntilIdle();
  EXPECT_TRUE(host->exists(platform::byId("homeScreen")));

  Tivaro::shared().close();
  queue.runUntilIdle();
  EXPECT_EQ(dismissed, 1);
  EXPECT_EQ(host->hostStackDepth(), 0u);  // the module popped itself
  EXPECT_EQ(logger->operationNames(),
            (std::vector<std::string>{"Start Auth", "Start SDK", "SDK Close - External"}));
}

TEST_F(HostEmbedding, OnLoadLaunchHandsTheRootToTheHost) {
  Tivaro::shared().launch([this](platform::Node root) { host->show(root); }, std::make_shared<HostDelegate>());
  EXPECT_FALSE(host->exists(platform::byId("containerView")));
  queue.runUntilIdle();
  EXPECT_TRUE(host->exists(platform::byId("containerView")));
  // The host installed nothing, yet the module's roles draw in the configured colours.
  EXPECT_EQ(host->resolve(ColorRole::primary),
            TivaroConfiguration::shared().appearance()->colors()->primary.color());
}

}  // namespace
}  // namespace tivaro
