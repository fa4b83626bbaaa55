// The session's first load against the seeded fake platform over loopback: launched through the
// entry class with a test delegate, the root container's model asks the platform for the terms
// status, the recipients and the sender details, starts the flag client for the sender's
// customer, fills the configuration and the flow state, and sends the terms acceptance.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/tivaro_configuration.hpp"
#include "flow/inject.hpp"
#include "flow/view_model.hpp"
#include "platform/async/background_scheduler.hpp"
#include "platform/async/main_queue.hpp"
#include "platform/net/curl_transport.hpp"
#include "sandbox/platform.hpp"
#include "sandbox/sandbox.hpp"
#include "sandbox/telemetry_routes.hpp"
#include "sdk/container_view_model.hpp"
#include "sdk/service_registrations.hpp"
#include "sdk/tivaro_internals.hpp"
#include "services/remote_feature_flag_client.hpp"
#include "support/configuration_scope.hpp"
#include "support/fake_host.hpp"
#include "support/fake_reachability.hpp"
#include "support/recording_logger.hpp"
#include "support/resolver_scope.hpp"
#include "support/sandbox_settings.hpp"
#include "tivaro/tivaro.hpp"

namespace tivaro {
namespace {

// {"sub":"client-7@clients"}: the module sends it as is; the platform accepts it as one it issued.
const std::string kFirstLoadToken = "h.eyJzdWIiOiJjbGllbnQtN0BjbGllbnRzIn0.s";

DeploymentSettings settingsFor(const sandbox::Sandbox& server) {
  DeploymentSettings settings = testing::sandboxSettings(server);
  settings.flagEndpointURL = server.url("/flags/evaluate");
  return settings;
}

class FirstLoadTest : public ::testing::Test {
 protected:
  FirstLoadTest() {
    sandbox::addFlagRoutes(server.routes(), flagStore);
    world->acceptToken(kFirstLoadToken);
  }

  // Runs the main queue until the model is idle again (bounded: real requests).
  void runUntilLoaded(ContainerViewModel& model) {
    bool timedOut = false;
    auto watch = model.isLoadingFirstView.publisher().sink([&](bool loading) {
      if (!loading) queue.stop();
    });
    auto timeout = queue.schedule(platform::Duration(20.0), [&] {
      timedOut = true;
      queue.stop();
    });
    queue.run();
    ASSERT_FALSE(timedOut) << "the platform did not answer in time";
  }

  // The flag client posts its context from its own thread (bounded wait).
  bool waitForFlagRequest() const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (received("POST", "/flags/evaluate").empty()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      (void)server.waitForRequests(server.requestCount() + 1, std::chrono::milliseconds(100));
    }
    return true;
  }

  // The requests that reached the platform with this method and path.
  std::vector<sandbox::RecordedRequest> received(const std::string& method, const std::string& target) const {
    std::vector<sandbox::RecordedRequest> out;
    for (const auto& r : server.requests()) {
      if (r.method == method && r.target == target) out.push_back(r);
    }
    return out;
  }

  testing::ConfigurationScope config;
  testing::ResolverScope resolverScope;
  sandbox::FlagStore flagStore;  // the server's flag route reads it until the server stops
  sandbox::Sandbox server;
  std::shared_ptr<sandbox::World> world = sandbox::installPlatform(server);
  ScopedDeploymentSettings settings{settingsFor(server)};

  platform::MainQueue queue;
  platform::MainScheduler main{queue};
  testing::FakeConnection connection;
  ScopedViewModelEnvironment environment{{.mainScheduler = &main, .connection = &connection.observer}};
  platform::CurlTransport flagTransport;
  std::shared_ptr<RemoteFeatureFlagClient> flagClient =
      std::make_shared<RemoteFeatureFlagClient>(flagTransport, platform::backgroundScheduler());

  std::shared_ptr<testing::RecordingLogger> logger = std::make_shared<testing::RecordingLogger>();
  std::unique_ptr<Tivaro> tivaro = TivaroInternals::make(
      {.logger = logger,
       .mainScheduler = &main,
       .registerServices = [client = flagClient](Container& container) {
         registerServiceGroups(container);
         // The module's flag manager over a client of this test's own (the process-wide one
         // would stay started for every later test).
         container.registerService<FlagManager>([client](Resolver&) { return std::make_shared<FlagManager>(client); })
             .inObjectScope(ObjectScope::container);
       }});
};

TEST_F(FirstLoadTest, LoadsTheSenderFromThePlatformAndAcceptsPendingTerms) {
  world->access([](sandbox::SeedData& data) { data.termsAccepted = false; });
  const auto recipientCount = world->access([](const sandbox::SeedData& data) { return data.recipients.size(); });
  ASSERT_GT(recipientCount, 0u);

  auto delegate = std::make_shared<testing::FakeDelegate>();
  std::vector<platform::Node> shown;
  tivaro->launch([&](platform::Node view) { shown.push_back(std::move(view)); }, delegate);
  ASSERT_EQ(delegate->tokenRequests.size(), 1u);
  delegate->tokenRequests[0].success(kFirstLoadToken);
  queue.runUntilIdle();
  ASSERT_EQ(shown.size(), 1u);

  // What the root container does when it first appears.
  auto model = Inject<ContainerViewModel>().wrappedValue();
  model->loadFirstView();
  runUntilLoaded(*model);

  EXPECT_EQ(model->error.get(), std::nullopt);
  EXPECT_FALSE(model->isEmptyRecipientList.get());
  EXPECT_TRUE(model->isTermsPending.get());

  const auto configuration = TivaroConfiguration::shared().snapshot();
  EXPECT_EQ(configuration->senderId, "snd-7c41e2");
  EXPECT_EQ(configuration->kycStatus, "APPROVED");
  EXPECT_TRUE(configuration->accountFunding);

  const auto flow = Inject<TivaroFlowState>().wrappedValue();
  EXPECT_EQ(flow, model->appState());
  ASSERT_TRUE(flow->recipientList.has_value());
  EXPECT_EQ(flow->recipientList->size(), recipientCount);
  EXPECT_EQ(flow->recipientList->front().recipientId, "rcp-1001");
  EXPECT_TRUE(flow->isAFTFlow);
  EXPECT_FALSE(flow->isNewSenderFlow);

  for (const char* target : {"/v1/accept-policies", "/v1/recipients-with-accounts", "/v1/senders/authenticated"}) {
    SCOPED_TRACE(target);
    const auto requests = received("GET", target);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].header("Authorization"), "Bearer " + kFirstLoadToken);
  }

  // The flag client was started for the sender's customer.
  EXPECT_TRUE(model->flagManager()->isClientRunning());
  ASSERT_TRUE(waitForFlagRequest());
  const auto flagRequests = received("POST", "/flags/evaluate");
  ASSERT_EQ(flagRequests.size(), 1u);
  const auto body = nlohmann::json::parse(flagRequests[0].body);
  EXPECT_EQ(body["context"]["key"], "customer-cus-northwind");
  EXPECT_EQ(body["context"]["name"], nlohmann::json::array({"Northwind Credit Union"}));

  // The sender accepts: the platform records it and the sheet goes.
  model->acceptTerms();
  EXPECT_TRUE(model->isLoadingFirstView.get());
  runUntilLoaded(*model);
  EXPECT_FALSE(model->isTermsPending.get());
  EXPECT_EQ(model->error.get(), std::nullopt);
  EXPECT_EQ(received("POST", "/v1/accept-policies").size(), 1u);
  EXPECT_TRUE(world->access([](const sandbox::SeedData& data) { return data.termsAccepted; }));

  // The token reaches no event.
  for (const auto& event : logger->events()) EXPECT_EQ(event.outcome.details().find(kFirstLoadToken), std::string::npos);
}

}  // namespace
}  // namespace tivaro
