/*
 * Checks FlagManager over a recording feature flag client. Before start, every read gives a fixed
 * fallback. start builds a customer context and picks a mobile key from deployment settings and
 * the environment. After that, reads go to the client each time and fall back to a per-flag
 * default for keys it lacks. Missing customer data prints one line and starts nothing, though a
 * client already running keeps answering. FlagContextBuilder's checks on kinds, attributes and
 * keys are tested too.
 */
#include "services/flag_manager.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/deployment_settings.hpp"
#include "platform/data/print.hpp"
#include "support/configuration_scope.hpp"
#include "support/recording_feature_flag_client.hpp"

namespace tivaro {
namespace {

using testing::ConfigurationScope;
using testing::RecordingFeatureFlagClient;

// The mobile key is the prefix joined to the key id of the active environment, as the start test's
// expected keys show.
class FlagManagerTest : public ::testing::Test {
 protected:
  FlagManagerTest() {
    DeploymentSettings s;
    s.flagMobileKeyPrefix = "mob-";
    s.sandboxFlagMobileKeyId = "11111111-1111-4111-8111-111111111111";
    s.productionFlagMobileKeyId = "22222222-2222-4222-8222-222222222222";
    settings.emplace(std::move(s));
  }

  ConfigurationScope config;
  std::optional<ScopedDeploymentSettings> settings;
  std::shared_ptr<RecordingFeatureFlagClient> client = std::make_shared<RecordingFeatureFlagClient>();
  FlagManager flags{client};
};

TEST_F(FlagManagerTest, BeforeAnyStartEveryReadGivesItsSiteFallback) {
  // These values are ignored until start, so reads still give the fallbacks.
  client->values = {{"home-screen-v-2-sdk", false}, {"tivaro-sdk-holiday-banner", true}};  // not consulted
  EXPECT_FALSE(flags.isClientRunning());
  EXPECT_TRUE(flags.value(FlagReads::containerHomeScreen));
  EXPECT_TRUE(flags.value(FlagReads::recipientListHomeScreen));
  EXPECT_FALSE(flags.value(FlagReads::holidayBanner));
}

// After start, values are read from the client on each call: changing client->values here changes
// the results without starting again. With nothing known, recipientListHomeScreen gives false,
// unlike its true fallback before start.
TEST_F(FlagManagerTest, WhileRunningAnUnknownKeyGivesTheSiteDefaultAndAKnownOneItsValue) {
  flags.start("123", "Ana");
  ASSERT_TRUE(flags.isClientRunning());
  EXPECT_TRUE(flags.value(FlagReads::containerHomeScreen));
  EXPECT_FALSE(flags.value(FlagReads::recipientListHomeScreen));
  EXPECT_FALSE(flags.value(FlagReads::holidayBanner));

  client->values = {{"home-screen-v-2-sdk", false}, {"tivaro-sdk-holiday-banner", true}};
  EXPECT_FALSE(flags.value(FlagReads::containerHomeScreen));
  EXPECT_FALSE(flags.value(FlagReads::recipientListHomeScreen));
  EXPECT_TRUE(flags.value(FlagReads::holidayBanner));
}

TEST_F(FlagManagerTest, StartsWithTheCustomerContextAndTheEnvironmentsMobileKey) {
  struct Case {
    TivaroEnvironment environment;
    std::string mobileKey;
  };
  for (const auto& c : {Case{TivaroEnvironment::sandbox, "mob-11111111-1111-4111-8111-111111111111"},
                        Case{TivaroEnvironment::production, "mob-22222222-2222-4222-8222-222222222222"}}) {
    config->setEnvironment(c.environment);
    // The context's key is "customer-" plus the id, the name becomes the "name" attribute, and
    // start waits platform::Duration(1.0).
    flags.start("123", "Ana María");
    const auto& start = client->starts.back();
    EXPECT_EQ(start.configuration, (FlagClientConfiguration{c.mobileKey, true}));
    EXPECT_EQ(start.context, (FlagContext{"customer", "customer-123", {{"name", {"Ana María"}}}}));
    EXPECT_EQ(start.startWait, platform::Duration(1.0));
  }
}

TEST_F(FlagManagerTest, MissingCustomerDataPrintsOneLineAndStartsNothing) {
  struct Case {
    std::optional<std::string> id;
    std::optional<std::string> name;
  };
  // A missing id, a missing name, or both each print the same single line.
  for (const auto& c : {Case{std::nullopt, "Ana"}, Case{"123", std::nullopt}, Case{std::nullopt, std::nullopt}}) {
    platform::PrintCapture printed;
    flags.start(c.id, c.name);
    EXPECT_EQ(printed.lines(),
              std::vector<std::string>{"Failed to initialize the feature flag client: customer data is nil"});
  }
  EXPECT_TRUE(client->starts.empty());
  EXPECT_FALSE(flags.value(FlagReads::holidayBanner));
  EXPECT_TRUE(flags.value(FlagReads::recipientListHomeScreen));  // still the fallback
}

TEST_F(FlagManagerTest, AClientStartedByAnEarlierLaunchKeepsAnswering) {
  flags.start("123", "Ana");
  client->values = {{"tivaro-sdk-holiday-banner", true}};

  // A new manager over the same client: its start prints the missing-data line and adds no start,
  // yet its reads come from the client already running.
  FlagManager nextLaunch{client};
  platform::PrintCapture printed;
  nextLaunch.start("123", std::nullopt);
  EXPECT_EQ(client->starts.size(), 1u);
  EXPECT_EQ(printed.lines().size(), 1u);
  EXPECT_TRUE(nextLaunch.value(FlagReads::holidayBanner));
}

TEST(FlagContextBuilderTest, BuildsOrExplainsWhyNot) {
  FlagContextBuilder customer("customer-42");
  customer.kind("customer");
  EXPECT_TRUE(customer.trySetValue("name", {"Ana"}));
  // "kind" is refused as an attribute name, while "name" is accepted.
  EXPECT_FALSE(customer.trySetValue("kind", {"x"}));
  auto built = customer.build();
  ASSERT_TRUE(built);
  EXPECT_EQ(*built, (FlagContext{"customer", "customer-42", {{"name", {"Ana"}}}}));

  // The empty kind, "multi", "kind" and a kind containing a space all make build() give nothing.
  // So does an empty key.
  for (const std::string kind : {"", "multi", "kind", "cust omer"}) {
    FlagContextBuilder bad("customer-42");
    bad.kind(kind);
    EXPECT_FALSE(bad.build()) << kind;
  }
  EXPECT_FALSE(FlagContextBuilder("").build());
}

}  // namespace
}  // namespace tivaro
