/*
 * Checks how the API host and the bearer-token gate follow the deployment settings and the live
 * configuration. The first test changes the environment and the known-customer flag through a
 * ConfigurationScope, and expects each call to return the sandbox, production or second production
 * host. The second test installs one base for all three hosts and checks which target URLs may
 * carry the token. The third tests loopback detection on its own. Each ScopedDeploymentSettings
 * must live through its checks, because apiBaseURL reads whatever hosts are installed at call
 * time.
 */
#include "services/api_base_url.hpp"

#include <gtest/gtest.h>

#include "core/deployment_settings.hpp"
#include "support/configuration_scope.hpp"

namespace tivaro {
namespace {

// Gives the three host fields distinct values, so each expected URL shows which field apiBaseURL
// picked.
DeploymentSettings hosts(std::string sandbox, std::string production, std::string second) {
  DeploymentSettings settings;
  settings.sandboxBaseURL = std::move(sandbox);
  settings.productionBaseURL = std::move(production);
  settings.secondProductionBaseURL = std::move(second);
  return settings;
}

TEST(ApiBaseURL, FollowsEnvironmentAndKnownCustomerAtEveryCall) {
  testing::ConfigurationScope configuration;
  // These hosts stay installed until the test ends. Before the first update, the default
  // configuration already yields the production host p1.
  ScopedDeploymentSettings settings(hosts("https://sb.example", "https://p1.example", "https://p2.example"));
  EXPECT_EQ(apiBaseURL(), "https://p1.example");  // production until the host sets another
  struct Case {
    TivaroEnvironment environment;
    bool knownCustomer;
    std::string expected;
  };
  // Sandbox ignores the known-customer flag. Production switches to the second host only for a
  // known customer. The last row goes back to sandbox, which shows that no earlier choice sticks
  // between calls.
  const Case cases[] = {
      {TivaroEnvironment::sandbox, false, "https://sb.example"},
      {TivaroEnvironment::sandbox, true, "https://sb.example"},
      {TivaroEnvironment::production, false, "https://p1.example"},
      {TivaroEnvironment::production, true, "https://p2.example"},
      {TivaroEnvironment::sandbox, false, "https://sb.example"},
  };
  for (const auto& c : cases) {
    // Both fields change in one update, so the apiBaseURL call that follows sees one consistent
    // state.
    configuration->update([&](ConfigurationSnapshot& s) {
      s.environment = c.environment;
      s.isKnownCustomer = c.knownCustomer;
    });
    EXPECT_EQ(apiBaseURL(), c.expected);
  }
}

TEST(ApiBaseURL, BearerTokenOnlyToTheApiHostOverHttpsOrLoopback) {
  testing::ConfigurationScope configuration;
  struct Case {
    std::string base;
    std::string url;
    bool expected;
  };
  // Host match ignores case and treats an explicit 443 as the https default. These are refused: a
  // host that only starts with the API host, another host, a downgrade to http, another port and
  // userinfo. Plain http is accepted only for loopback bases, where the port must match exactly
  // and an explicit 80 equals an omitted port. An empty URL is refused.
  const Case cases[] = {
      {"https://api.example", "https://api.example/v1/quote?a=1", true},
      {"https://api.example", "https://API.example:443/v1/x", true},
      {"https://api.example", "https://api.example.evil.example/v1/x", false},
      {"https://api.example", "https://other.example/v1/x", false},
      {"https://api.example", "http://api.example/v1/x", false},  // same host, no TLS
      {"https://api.example", "https://api.example:8443/v1/x", false},
      {"https://api.example", "https://user@api.example/v1/x", false},
      {"http://api.example", "http://api.example/v1/x", false},  // a plain-http API host never gets it
      {"http://127.0.0.1:4567", "http://127.0.0.1:4567/v1/x", true},
      {"http://127.0.0.1:4567", "http://127.0.0.1:4568/v1/x", false},
      {"http://localhost:80", "http://localhost/v1/x", true},
      {"http://[::1]:9000", "http://[::1]:9000/events", true},
      {"https://api.example", "", false},
  };
  for (const auto& c : cases) {
    // The same base goes in all three host fields, so the answer does not depend on the
    // environment or the customer flag.
    ScopedDeploymentSettings settings(hosts(c.base, c.base, c.base));
    EXPECT_EQ(mayCarryBearerToken(c.url), c.expected) << c.base << " -> " << c.url;
  }
}

TEST(ApiBaseURL, LoopbackHosts) {
  EXPECT_TRUE(isLoopbackURL("http://127.0.0.1:8080"));
  // Any 127.x.x.x address counts as loopback, not only 127.0.0.1.
  EXPECT_TRUE(isLoopbackURL("http://127.10.0.3/x"));
  EXPECT_TRUE(isLoopbackURL("http://localhost"));
  EXPECT_TRUE(isLoopbackURL("http://[::1]:80/"));
  // The whole host must be loopback; a name that only begins with a loopback address is not.
  EXPECT_FALSE(isLoopbackURL("http://127.0.0.1.example.com"));
  EXPECT_FALSE(isLoopbackURL("http://128.0.0.1"));
  EXPECT_FALSE(isLoopbackURL("https://api.tivaro.example"));
  // Without a scheme the text is not read as a URL, so even a loopback name is rejected.
  EXPECT_FALSE(isLoopbackURL("localhost"));
}

}  // namespace
}  // namespace tivaro
