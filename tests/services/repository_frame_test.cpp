// Rules every repository shares: the base URL read at each call, a body that cannot be encoded,
// and nothing sent without a subscriber (identifiers: repository_identifier_test.cpp).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "services/api_base_url.hpp"
#include "services/recipient_repository.hpp"
#include "services/sender_repository.hpp"
#include "support/seeded_platform.hpp"

namespace tivaro {
namespace {

TEST(RepositoryFrame, EachCallUsesTheHostOfTheEnvironmentInForceThen) {
  testing::SeededPlatform platform;  // the sandbox host
  sandbox::Sandbox production;
  sandbox::Sandbox secondProduction;
  sandbox::installPlatform(production)->acceptToken(testing::kPlatformToken);
  sandbox::installPlatform(secondProduction)->acceptToken(testing::kPlatformToken);
  DeploymentSettings settings;
  settings.sandboxBaseURL = platform.server.baseUrl();
  settings.productionBaseURL = production.baseUrl();
  settings.secondProductionBaseURL = secondProduction.baseUrl();
  ScopedDeploymentSettings hosts(settings);
  SenderRepository repository(platform.service);  // one repository for all three calls

  platform.configuration->setEnvironment(TivaroEnvironment::sandbox);
  platform.configuration->update([](ConfigurationSnapshot& s) { s.isKnownCustomer = true; });  // no effect here
  ASSERT_TRUE(platform.await(repository.fetchSenderTermsStatus()).hasValue());
  platform.configuration->setEnvironment(TivaroEnvironment::production);
  ASSERT_TRUE(platform.await(repository.fetchSenderTermsStatus()).hasValue());
  platform.configuration->update([](ConfigurationSnapshot& s) { s.isKnownCustomer = false; });
  ASSERT_TRUE(platform.await(repository.fetchSenderTermsStatus()).hasValue());

  ASSERT_EQ(platform.server.requestCount(), 1u);
  ASSERT_EQ(secondProduction.requestCount(), 1u);
  ASSERT_EQ(production.requestCount(), 1u);
  // Each host got the token: it is the API host in force for that call.
  EXPECT_TRUE(testing::hasDefaultHeaders(secondProduction.requests()[0]));
  EXPECT_TRUE(testing::hasDefaultHeaders(production.requests()[0]));
}

// A record whose encoding fails (JSON cannot hold a non-finite number).
struct Unencodable {
  void encode(platform::JsonWriter& writer) const { writer.put("amount", std::numeric_limits<double>::infinity()); }
};

TEST(RepositoryFrame, ABodyThatCannotBeEncodedSendsTheSameRequestWithoutOne) {
  testing::SeededPlatform platform;
  EXPECT_FALSE(encodeRequestBody(Unencodable{}).has_value());

  EndpointURL url(apiBaseURL());
  url.path("/v1/recipients/").segment("rcp-1002");
  const auto result = platform.await(
      requestEndpoint<RecipientData>(*platform.service, url, HTTPMethod::PUT, defaultHeaders(),
                                     encodeRequestBody(Unencodable{})));
  // The platform answers what it answers to a request without a body: here, a refusal.
  ASSERT_FALSE(result.hasValue());
  EXPECT_EQ(result.error().error.code, "BAD_REQUEST");
  const auto requests = platform.server.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_TRUE(testing::matches(requests[0], {"PUT", "/v1/recipients/rcp-1002", std::nullopt}));
}

TEST(RepositoryFrame, NothingIsSentUntilSomebodySubscribes) {
  testing::SeededPlatform platform;
  RecipientRepository repository(platform.service);
  {
    auto unused = repository.deleteRecipient("rcp-1001");
  }
  ASSERT_TRUE(platform.await(repository.fetchRecipientList()).hasValue());
  const auto requests = platform.server.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "GET");
}

}  // namespace
}  // namespace tivaro
