/*
 * Tests DeploymentSettings: which API host and card-page host is chosen for each environment and
 * known-customer flag, the shape of the default hosts and keys, and that a scoped override of the
 * active settings restores the previous ones. It also checks that knownCustomer matches only the
 * deployment's digest.
 */
#include <gtest/gtest.h>

#include "core/deployment_settings.hpp"
#include "sdk/known_customer.hpp"

namespace tivaro {
namespace {

TEST(DeploymentSettings, HostChoiceByEnvironmentAndKnownCustomer) {
  DeploymentSettings s;
  s.sandboxBaseURL = "https://sb.example";
  s.productionBaseURL = "https://p1.example";
  s.secondProductionBaseURL = "https://p2.example";
  EXPECT_EQ(s.apiBaseURL(TivaroEnvironment::production, false), "https://p1.example");
  // Only production with the known-customer flag switches to the second host; sandbox ignores the
  // flag and stays on its one host.
  EXPECT_EQ(s.apiBaseURL(TivaroEnvironment::production, true), "https://p2.example");
  EXPECT_EQ(s.apiBaseURL(TivaroEnvironment::sandbox, false), "https://sb.example");
  EXPECT_EQ(s.apiBaseURL(TivaroEnvironment::sandbox, true), "https://sb.example");
  // A value outside the enumeration must not fail a request: it counts as production.
  EXPECT_EQ(s.apiBaseURL(static_cast<TivaroEnvironment>(7), false), "https://p1.example");
  EXPECT_EQ(s.senderIdClaimKey(), "https://p1.example/sender_id");

  s.sandboxCardPageBaseURL = "https://cards-sb.example";
  s.productionCardPageBaseURL = "https://cards.example";
  EXPECT_EQ(s.cardPageBaseURL(TivaroEnvironment::sandbox), "https://cards-sb.example");
  EXPECT_EQ(s.cardPageBaseURL(TivaroEnvironment::production), "https://cards.example");
  EXPECT_EQ(s.cardPageBaseURL(static_cast<TivaroEnvironment>(7)), "https://cards.example");
}

TEST(DeploymentSettings, DefaultsAreHttpsHostsAndTheGivenKeys) {
  const DeploymentSettings s;
  for (const auto* url : {&s.sandboxBaseURL, &s.productionBaseURL, &s.secondProductionBaseURL,
                          &s.sandboxCardPageBaseURL, &s.productionCardPageBaseURL}) {
    EXPECT_EQ(url->rfind("https://", 0), 0u) << *url;
    EXPECT_NE(url->back(), '/') << *url;
  }
  EXPECT_EQ(s.eventsApiKey, "C082BC0727593776A2470A3BB55A7A98");
  EXPECT_EQ(s.trackerTokenFor(TivaroEnvironment::production), "3f91c7a0e6b24d58a1f09e7c6b3d52e4");
  EXPECT_EQ(s.trackerTokenFor(TivaroEnvironment::sandbox), "5c0e8b39d2a74f16e93b7a05c8d14f6a");
  const auto sandboxKey = s.flagMobileKey(TivaroEnvironment::sandbox);
  const auto productionKey = s.flagMobileKey(TivaroEnvironment::production);
  // The full key is 40 characters long; only the part after its first four characters is pinned
  // for each environment.
  EXPECT_EQ(sandboxKey.size(), 40u);
  EXPECT_EQ(sandboxKey.substr(4), "7f3b0c92-d58a-4e16-9a0d-62c8f1e4b357");
  EXPECT_EQ(productionKey.substr(4), "0a5d8e21-3c7f-49b2-8e64-f19b7d0c2a58");
  // Only the digest's length, 64 characters, is fixed here.
  EXPECT_EQ(s.knownCustomerDigest.size(), 64u);
}

TEST(DeploymentSettings, ScopedOverrideRestoresPreviousSettings) {
  // Compared as a pointer after the scope ends: the override must hand back the very settings
  // object that was active before it.
  const auto original = deploymentSettings();
  {
    DeploymentSettings local;
    local.sandboxBaseURL = "http://127.0.0.1:8080";
    ScopedDeploymentSettings scope(local);
    EXPECT_EQ(deploymentSettings()->sandboxBaseURL, "http://127.0.0.1:8080");
  }
  EXPECT_EQ(deploymentSettings(), original);
}

TEST(KnownCustomer, OnlyTheDeploymentDigestIsKnown) {
  DeploymentSettings local;
  local.knownCustomerDigest = std::string(64, 'a');
  ScopedDeploymentSettings scope(local);
  // A digest equal to the configured one maps to the customer. A different value, the same letters
  // in upper case or an empty string do not match, so the comparison is exact and case-sensitive.
  EXPECT_EQ(knownCustomer(std::string(64, 'a')), KnownCustomer::OSM_TRELLIS);
  EXPECT_EQ(knownCustomer(std::string(64, 'b')), std::nullopt);
  EXPECT_EQ(knownCustomer(std::string(64, 'A')), std::nullopt);
  EXPECT_EQ(knownCustomer(""), std::nullopt);
}

}  // namespace
}  // namespace tivaro
