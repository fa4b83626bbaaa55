/*
 * Tests handleTokenSuccess, which stores a launch token, its client and sender-id claims and the
 * optional RSP and transfer method in the shared configuration. It also sets a known-customer flag
 * and logs one startAuth success event. Each test installs deployment settings whose
 * knownCustomerDigest is the SHA-256 hex of one client id. The flag is true only when the token's
 * client id hashes to that digest, and apiBaseURL reads it to pick a production host.
 * ConfigurationScope and RecordingLogger give each test a fresh configuration and event list.
 */
#include <gtest/gtest.h>

#include "core/crypto.hpp"
#include "core/deployment_settings.hpp"
#include "sdk/token_success.hpp"
#include "support/configuration_scope.hpp"
#include "support/recording_logger.hpp"

namespace tivaro {
namespace {

// {"sub":"client-7@clients", "https://api.tivaro.example/sender_id":"S-100"}
const std::string kClient7Token =
    "h.eyJzdWIiOiJjbGllbnQtN0BjbGllbnRzIiwiaHR0cHM6Ly9hcGkudGl2YXJvLmV4YW1wbGUvc2VuZGVyX2lkIjoiUy0xMDAifQ.s";

// Builds settings with three hosts and a digest that marks only clientId as known, so any other id
// passed here leaves the token's client unknown.
DeploymentSettings settingsKnowing(const std::string& clientId) {
  DeploymentSettings s;
  s.sandboxBaseURL = "https://sandbox.api.tivaro.example";
  s.productionBaseURL = "https://api.tivaro.example";
  s.secondProductionBaseURL = "https://api2.tivaro.example";
  s.knownCustomerDigest = Crypto::sha256Hex(clientId);
  return s;
}

class TokenSuccessTest : public ::testing::Test {
 protected:
  testing::ConfigurationScope config;
  testing::RecordingLogger logger;
};

TEST_F(TokenSuccessTest, StoresTokenClaimsAndLaunchValuesThenLogsStartAuth) {
  // The digest belongs to another client, so client-7 must come out unknown.
  ScopedDeploymentSettings settings(settingsKnowing("someone-else"));
  handleTokenSuccess(kClient7Token, RSP::moneygram, TransferMethod::cashPickup, logger);
  const auto s = config->snapshot();
  EXPECT_EQ(s->token, kClient7Token);
  EXPECT_EQ(s->clientId, "client-7");
  EXPECT_EQ(s->tokenSenderId, "S-100");
  EXPECT_EQ(s->rsp, RSP::moneygram);
  EXPECT_EQ(s->singleMethod, TransferMethod::cashPickup);
  EXPECT_FALSE(s->isKnownCustomer);
  ASSERT_EQ(logger.events().size(), 1u);
  EXPECT_EQ(logger.events()[0],
            (testing::RecordingLogger::Event{EventOperation::startAuth, EventOutcome::success(), std::nullopt}));
}

TEST_F(TokenSuccessTest, UnreadableTokenLaunchesWithEmptyIds) {
  // A readable token of a known client runs first, so the loop shows that each bad token clears
  // the flag and the earlier launch values.
  ScopedDeploymentSettings settings(settingsKnowing("client-7"));
  handleTokenSuccess(kClient7Token, RSP::visa, TransferMethod::pushToCard, logger);
  ASSERT_TRUE(config->isKnownCustomer());
  // Covers empty text, too few and too many dot-separated parts, and middle parts that cannot be
  // read as claims.
  for (const std::string bad : {"", "a.b", "a.b.c.d", "a.!!!!.c", "a.aGVsbG8.c"}) {
    handleTokenSuccess(bad, std::nullopt, std::nullopt, logger);
    const auto s = config->snapshot();
    EXPECT_EQ(s->token, bad);
    EXPECT_EQ(s->clientId, std::optional<std::string>(""));
    EXPECT_EQ(s->tokenSenderId, std::optional<std::string>(""));
    EXPECT_EQ(s->rsp, std::nullopt);  // absent launch values overwrite earlier ones
    EXPECT_EQ(s->singleMethod, std::nullopt);
    EXPECT_FALSE(s->isKnownCustomer);
  }
  // The first call plus five bad tokens: a token that cannot be read still logs its startAuth
  // event.
  EXPECT_EQ(logger.events().size(), 6u);
}

TEST_F(TokenSuccessTest, KnownCustomerSelectsTheSecondProductionHostOnly) {
  ScopedDeploymentSettings settings(settingsKnowing("client-7"));
  handleTokenSuccess(kClient7Token, std::nullopt, std::nullopt, logger);
  ASSERT_TRUE(config->isKnownCustomer());
  const auto hosts = deploymentSettings();
  // Re-evaluated on each call, so later changes to the environment or the flag show up.
  auto base = [&] { return hosts->apiBaseURL(config->environment(), config->isKnownCustomer()); };
  // In the starting environment a known customer gets secondProductionBaseURL.
  EXPECT_EQ(base(), "https://api2.tivaro.example");
  config->setEnvironment(TivaroEnvironment::sandbox);
  // Sandbox ignores the known-customer flag.
  EXPECT_EQ(base(), "https://sandbox.api.tivaro.example");
  config->setEnvironment(TivaroEnvironment::production);

  // The next token of an unknown client goes back to the first production host.
  ScopedDeploymentSettings other(settingsKnowing("another-client"));
  // The same token is checked again against the new digest, so the earlier true is not kept.
  handleTokenSuccess(kClient7Token, std::nullopt, std::nullopt, logger);
  EXPECT_FALSE(config->isKnownCustomer());
  EXPECT_EQ(base(), "https://api.tivaro.example");
}

// Pins the format knownCustomerDigest must match: lower-case hex of the text's bytes.
TEST(Crypto, Sha256HexIsLowerCaseHexOfUtf8Bytes) {
  EXPECT_EQ(Crypto::sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(Crypto::sha256Hex("client-7"), "d2a753150e076f9b1b6400118d79d5f41c2617bba6df1064d4c41991fb92d7a9");
}

}  // namespace
}  // namespace tivaro
