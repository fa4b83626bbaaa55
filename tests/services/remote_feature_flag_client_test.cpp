/*
 * Tests the remote feature-flag client against a fake transport and a hand-driven scheduler, so
 * every network answer and every timer step happens only when a test says so. The fixture points
 * the flag endpoint at a test URL. Each test calls start, inspects or completes the queued
 * request, and then drives the scheduler so that answers and timeouts are delivered. Together the
 * tests cover reads falling back to the caller's default, the start callback firing once, failures
 * printing one line with no retry, and a new start dropping the earlier context's values and its
 * pending fetch.
 */
#include "services/remote_feature_flag_client.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/deployment_settings.hpp"
#include "platform/async/test_scheduler.hpp"
#include "platform/data/print.hpp"
#include "platform/net/fake_transport.hpp"

namespace tivaro {
namespace {

using nlohmann::json;

// The request test expects this configuration's mobile key verbatim as the Authorization header.
const FlagClientConfiguration kConfiguration{"mob-11111111-1111-4111-8111-111111111111", true};
// The expected request body shows this context serialized as kind, key, and each attribute as a
// JSON array.
const FlagContext kCustomer{"customer", "customer-123", {{"name", {"Ana"}}}};

// Splices the given JSON text unescaped into a {"flags": ...} envelope with status 200 and a JSON
// content type, so the argument must already be valid JSON.
platform::HttpResponse flagsAnswer(std::string flags) {
  return platform::HttpResponse{200, {{"Content-Type", "application/json"}}, R"({"flags":)" + flags + "}"};
}

class RemoteFlagClient : public ::testing::Test {
 protected:
  // The scoped settings sit in an optional so they can be filled in here. They stay in force for
  // the whole test, and the request URL checked below comes from flagEndpointURL.
  RemoteFlagClient() {
    DeploymentSettings s;
    s.flagEndpointURL = "https://flags.test/evaluate";
    settings.emplace(std::move(s));
  }

  std::optional<ScopedDeploymentSettings> settings;
  platform::TestScheduler scheduler;
  platform::FakeTransport transport;
  // Declared after transport and scheduler, so both are constructed before the client that is
  // built from them.
  RemoteFeatureFlagClient client{transport, scheduler};
};

TEST_F(RemoteFlagClient, StartReturnsAtOnceAndReadsGiveDefaultsUntilTheValuesArrive) {
  EXPECT_FALSE(client.isRunning());
  int completions = 0;
  // One-second start wait; the counter lets tests prove the callback runs exactly once.
  client.start(kConfiguration, kCustomer, platform::Duration(1.0), [&] { ++completions; });

  EXPECT_TRUE(client.isRunning());
  // Start has queued the fetch and returned; nothing answers it until completeNext.
  ASSERT_EQ(transport.pendingCount(), 1u);
  const auto request = transport.request(0);
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.url, "https://flags.test/evaluate");
  EXPECT_EQ(request.headers.value("Authorization"), kConfiguration.mobileKey);
  EXPECT_EQ(json::parse(*request.body), json::parse(R"({"context":{"kind":"customer","key":"customer-123",
                                                    "name":["Ana"]},"autoEnvironmentAttributes":true})"));
  // With no values yet, each read returns whatever default is passed, as both true and false show.
  EXPECT_TRUE(client.boolVariation("home-screen-v-2-sdk", true));
  EXPECT_FALSE(client.boolVariation("home-screen-v-2-sdk", false));

  transport.completeNext(flagsAnswer(R"({"home-screen-v-2-sdk":false,"tivaro-sdk-holiday-banner":true,"odd":"x"})"));
  // The answer is delivered through the scheduler, so its values become visible only after
  // runUntilIdle.
  scheduler.runUntilIdle();
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(client.boolVariation("home-screen-v-2-sdk", true));
  EXPECT_TRUE(client.boolVariation("tivaro-sdk-holiday-banner", false));
  EXPECT_TRUE(client.boolVariation("odd", true));  // not a boolean: the default
  EXPECT_FALSE(client.boolVariation("unknown", false));

  // Advancing well past the one-second timeout after the answer already completed the wait.
  scheduler.advance(platform::Duration(5));
  EXPECT_EQ(completions, 1);  // the start wait does not complete a second time
}

TEST_F(RemoteFlagClient, TheStartWaitCompletesWhenTheAnswerIsLate) {
  int completions = 0;
  client.start(kConfiguration, kCustomer, platform::Duration(1.0), [&] { ++completions; });
  // 0.999 s stops just short of the one-second wait; the next 0.001 s reaches it exactly.
  scheduler.advance(platform::Duration(0.999));
  EXPECT_EQ(completions, 0);
  scheduler.advance(platform::Duration(0.001));
  EXPECT_EQ(completions, 1);

  transport.completeNext(flagsAnswer(R"({"tivaro-sdk-holiday-banner":true})"));
  scheduler.runUntilIdle();
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(client.boolVariation("tivaro-sdk-holiday-banner", false));  // late values still land
}

TEST_F(RemoteFlagClient, AFailedFetchIsPrintedOnceKeepsTheDefaultsAndIsNotRetried) {
  struct Case {
    platform::HttpResult answer;
    std::string line;
  };
  const std::vector<Case> cases = {
      {platform::HttpError{platform::HttpErrorKind::cannotConnect, "Could not connect to the server."},
       "Error on FEATURE FLAGS: Could not connect to the server."},
      {platform::HttpResponse{401, {}, R"({"message":"Invalid mobile key"})"}, "Error on FEATURE FLAGS: status 401"},
      {platform::HttpResponse{200, {}, "<html>"}, "Error on FEATURE FLAGS: unreadable answer"},
  };
  for (const auto& c : cases) {
    platform::FakeTransport failing;
    // answerAll gives every request the same answer, so a retry would show up as a second request.
    failing.answerAll(c.answer);
    platform::TestScheduler work;
    RemoteFeatureFlagClient failingClient{failing, work};
    platform::PrintCapture printed;
    failingClient.start(kConfiguration, kCustomer, platform::Duration(1.0), [] {});
    // 600 seconds of scheduler time leaves room for any retry timer to fire; the count must still
    // be one.
    work.advance(platform::Duration(600));
    EXPECT_EQ(failing.requestCount(), 1u);
    EXPECT_EQ(printed.lines(), std::vector<std::string>{c.line});
    // After a failure the client still reports running, and reads keep the caller's default.
    EXPECT_TRUE(failingClient.isRunning());
    EXPECT_TRUE(failingClient.boolVariation("home-screen-v-2-sdk", true));
  }
}

TEST_F(RemoteFlagClient, ANewStartForgetsTheEarlierContextsValuesAndItsLateAnswer) {
  client.start(kConfiguration, kCustomer, platform::Duration(1.0), [] {});
  transport.completeNext(flagsAnswer(R"({"tivaro-sdk-holiday-banner":true})"));
  scheduler.runUntilIdle();
  ASSERT_TRUE(client.boolVariation("tivaro-sdk-holiday-banner", false));

  const FlagContext other{"customer", "customer-456", {{"name", {"Bo"}}}};
  // Starting with another context clears the earlier values at once, before its own fetch is
  // answered.
  client.start(kConfiguration, other, platform::Duration(1.0), [] {});
  EXPECT_FALSE(client.boolVariation("tivaro-sdk-holiday-banner", false));
  client.start(kConfiguration, kCustomer, platform::Duration(1.0), [] {});
  // Request 1 is the second start's fetch, cancelled by the third start.
  EXPECT_TRUE(transport.isCancelled(1));  // the second start's fetch was abandoned

  // Only the third fetch's values apply; the banner set under the first start does not come back
  // for the same context.
  transport.complete(2, flagsAnswer(R"({"home-screen-v-2-sdk":false})"));
  scheduler.runUntilIdle();
  EXPECT_FALSE(client.boolVariation("home-screen-v-2-sdk", true));
  EXPECT_FALSE(client.boolVariation("tivaro-sdk-holiday-banner", false));
}

}  // namespace
}  // namespace tivaro
