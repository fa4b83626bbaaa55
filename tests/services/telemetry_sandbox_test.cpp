// The analytics and flag clients against the sandbox's services over real loopback HTTP, and the
// sandbox routes' own answers.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "core/deployment_settings.hpp"
#include "platform/async/background_scheduler.hpp"
#include "platform/async/main_queue.hpp"
#include "platform/async/test_scheduler.hpp"
#include "platform/data/print.hpp"
#include "platform/net/curl_transport.hpp"
#include "sandbox/sandbox.hpp"
#include "sandbox/telemetry_routes.hpp"
#include "services/batching_analytics_client.hpp"
#include "services/flag_manager.hpp"
#include "services/remote_feature_flag_client.hpp"
#include "services/tracker_manager.hpp"
#include "support/configuration_scope.hpp"

namespace tivaro {
namespace {

using nlohmann::json;
using testing::ConfigurationScope;

// Real-network check: waits (bounded) until `done` holds.
template <class F>
bool eventually(F done) {
  // Checks up to 500 times, 10 ms apart (about five seconds), then once more so a condition that
  // turns true at the very end still counts.
  for (int i = 0; i < 500; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return done();
}

// Runs a real sandbox server with the analytics and flag routes, and points deployment settings at
// its URLs so the real clients reach it over loopback.
class TelemetrySandbox : public ::testing::Test {
 protected:
  TelemetrySandbox() {
    sandbox::addAnalyticsRoutes(server.routes());
    // flagStore is declared before server, so it is built first and destroyed after the server
    // whose flag routes use it.
    sandbox::addFlagRoutes(server.routes(), flagStore);
    DeploymentSettings s;
    s.analyticsEndpointURL = server.url("/analytics/batch");
    s.flagEndpointURL = server.url("/flags/evaluate");
    settings.emplace(std::move(s));
    // These sender and client ids are what the analytics test expects as distinctId, properties
    // and setOnce.
    config->setEnvironment(TivaroEnvironment::sandbox);
    config->update([](ConfigurationSnapshot& c) {
      c.tokenSenderId = "sender-9";
      c.clientId = "client-3";
    });
  }

  sandbox::FlagStore flagStore;
  sandbox::Sandbox server;
  std::optional<ScopedDeploymentSettings> settings;
  ConfigurationScope config;
};

TEST_F(TelemetrySandbox, TrackerEventsReachTheAnalyticsServiceAndAreAccepted) {
  // Timers run on a test scheduler that is never advanced, while answers go to a main queue the
  // test drains itself.
  platform::TestScheduler timers;
  platform::MainQueue answers;
  platform::MainScheduler deliverOn(answers);
  auto client = std::make_shared<BatchingAnalyticsClient>(platform::CurlTransport::shared(), timers, deliverOn);
  TrackerManager tracker(client);
  platform::PrintCapture printed;

  tracker.setUp();
  tracker.track("Receipt - Viewed");
  // Flushing sends the one queued event without waiting for a batching timer.
  tracker.flushAndReset();

  // Waits up to ten seconds for the batch to arrive at the server.
  ASSERT_TRUE(server.waitForRequests(1, std::chrono::seconds(10)));
  const auto request = server.requests()[0];
  EXPECT_EQ(request.path, "/analytics/batch");
  const auto body = json::parse(request.body);
  // The expected token comes from deployment settings, not from the test.
  EXPECT_EQ(body["token"], deploymentSettings()->devTrackerToken);
  ASSERT_EQ(body["events"].size(), 1u);
  EXPECT_EQ(body["events"][0]["event"], "Receipt - Viewed");
  EXPECT_EQ(body["events"][0]["distinctId"], "sender-9");
  EXPECT_EQ(body["events"][0]["properties"], json({{"sender_id", "sender-9"}, {"client_id", "client-3"}}));
  EXPECT_EQ(body["people"][0]["setOnce"], json({{"sender_id", "sender-9"}, {"client_id", "client-3"}}));

  // The client's answer handling is posted to the main queue. The test waits for it and runs it,
  // so any error print happens before the empty check.
  ASSERT_TRUE(eventually([&] { return answers.pendingCount() > 0; }));
  answers.runUntilIdle();
  EXPECT_TRUE(printed.lines().empty());  // the service accepted the batch
}

TEST_F(TelemetrySandbox, FlagManagerStartsTheRealClientWhichFetchesTheCustomersFlags) {
  flagStore.setFor("customer-123", "tivaro-sdk-holiday-banner", true);
  // Real transport and the background scheduler, so the fetch is answered off the test thread and
  // read by polling.
  RemoteFeatureFlagClient remote(platform::CurlTransport::shared(), platform::backgroundScheduler());
  // A no-op deleter, because remote lives on this stack frame; the manager must not destroy it.
  FlagManager flags(std::shared_ptr<FeatureFlagClient>(&remote, [](FeatureFlagClient*) {}));

  // Passing "123" yields the context key customer-123, as the body check below confirms.
  flags.start("123", "Ana");
  EXPECT_TRUE(flags.isClientRunning());
  // The banner turns true only because the store set it for customer-123.
  ASSERT_TRUE(eventually([&] { return flags.value(FlagReads::holidayBanner); }));
  EXPECT_TRUE(flags.value(FlagReads::containerHomeScreen));
  EXPECT_TRUE(flags.value(FlagReads::recipientListHomeScreen));  // the store serves it on

  const auto request = server.requests()[0];
  EXPECT_EQ(request.header("Authorization"), deploymentSettings()->flagMobileKey(TivaroEnvironment::sandbox));
  EXPECT_EQ(json::parse(request.body)["context"],
            json::parse(R"({"kind":"customer","key":"customer-123","name":["Ana"]})"));
}

// Calls a route handler directly, without HTTP. It looks up the POST route, builds a recorded
// request and passes the matched params; an unknown path gives 404 with an empty body.
sandbox::Reply callRoute(const sandbox::RouteTable& routes, const std::string& path, std::string body,
                         sandbox::Headers headers = {}) {
  const auto match = routes.find("POST", path);
  if (!match) return sandbox::Reply{404, {}, "", {}};
  sandbox::RecordedRequest request;
  request.method = "POST";
  request.path = path;
  request.body = std::move(body);
  request.headers = std::move(headers);
  return match->handler(request, match->params);
}

TEST(TelemetryRoutes, AnalyticsBatchesAreCheckedBeforeTheyAreAccepted) {
  sandbox::RouteTable routes;
  sandbox::addAnalyticsRoutes(routes);
  const std::string token = "5c0e8b39d2a74f16e93b7a05c8d14f6a";
  struct Case {
    std::string body;
    int status;
  };
  // In order: a valid batch, empty events, non-JSON, a missing token, a non-string property value,
  // a people entry with only a distinctId, and an unknown token.
  const std::vector<Case> cases = {
      {R"({"token":")" + token + R"(","events":[{"event":"A","properties":{"k":"v"}}],"people":[]})", 200},
      {R"({"token":")" + token + R"(","events":[]})", 200},
      {"not json", 400},
      {R"({"events":[]})", 400},
      {R"({"token":")" + token + R"(","events":[{"event":"A","properties":{"k":1}}]})", 400},
      {R"({"token":")" + token + R"(","events":[],"people":[{"distinctId":"x"}]})", 400},
      {R"({"token":"NOT-A-TOKEN","events":[]})", 401},
  };
  for (const auto& c : cases) EXPECT_EQ(callRoute(routes, "/analytics/batch", c.body).status, c.status) << c.body;
  // accepted counts the events of the batch; the first case has one.
  EXPECT_EQ(json::parse(callRoute(routes, "/analytics/batch", cases[0].body).body)["accepted"], 1);
}

TEST(TelemetryRoutes, FlagValuesNeedAMobileKeyAndAContext) {
  sandbox::FlagStore store;
  store.setFor("customer-7", "home-screen-v-2-sdk", false);
  sandbox::RouteTable routes;
  sandbox::addFlagRoutes(routes, store);
  const sandbox::Headers key{{"Authorization", "mob-7f3b0c92-d58a-4e16-9a0d-62c8f1e4b357"}};
  const std::string context = R"({"context":{"kind":"customer","key":"customer-7"}})";

  // A missing header and a value that is not a mobile key both give 401. With a key, a body
  // without a context, or a context without a key, gives 400.
  EXPECT_EQ(callRoute(routes, "/flags/evaluate", context).status, 401);
  EXPECT_EQ(callRoute(routes, "/flags/evaluate", context, {{"Authorization", "secret"}}).status, 401);
  EXPECT_EQ(callRoute(routes, "/flags/evaluate", "{}", key).status, 400);
  EXPECT_EQ(callRoute(routes, "/flags/evaluate", R"({"context":{"kind":"customer"}})", key).status, 400);

  const auto seven = callRoute(routes, "/flags/evaluate", context, key);
  EXPECT_EQ(seven.status, 200);
  // customer-7 gets its stored false, and the banner comes back false for it too.
  EXPECT_EQ(json::parse(seven.body),
            json::parse(R"({"flags":{"home-screen-v-2-sdk":false,"tivaro-sdk-holiday-banner":false}})"));
  const auto other =
      callRoute(routes, "/flags/evaluate", R"({"context":{"kind":"customer","key":"customer-8"}})", key);
  // Another customer is not affected by customer-7's value and gets true.
  EXPECT_EQ(json::parse(other.body)["flags"]["home-screen-v-2-sdk"], true);
}

}  // namespace
}  // namespace tivaro
