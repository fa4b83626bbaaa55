// Rules every repository shares: the base URL read at each call, identifiers checked before
// anything is sent, a body that cannot be encoded, and nothing sent without a subscriber.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "services/api_base_url.hpp"
#include "services/card_repository.hpp"
#include "services/quote_repository.hpp"
#include "services/recipient_repository.hpp"
#include "services/sender_repository.hpp"
#include "services/transfer_repository.hpp"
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

TEST(RepositoryFrame, AnIdentifierThatCouldChangeTheURLFailsAsInvalidWithoutTraffic) {
  testing::SeededPlatform platform;
  RecipientRepository recipients(platform.service);
  SenderRepository sender(platform.service);
  CardRepository cards(platform.service);
  QuoteRepository quotes(platform.service);
  TransferRepository transfers(platform.service, [](auto, auto) { FAIL() << "the host is not asked here"; });
  const RecipientRequest recipient{"MEX", "MXN", "BANK_ACCOUNT", "PERSON", {}};
  const RecipientAccountRequest account{"MEX", "MXN", "BANK_ACCOUNT", {}};
  const RecipientCardAccountRequest card{"MEX", "MXN", "PUSH_TO_CARD", {}};
  const auto failure = [](auto publisher) {
    return publisher.map([](const auto&) { return 0; });
  };

  const std::vector<std::pair<std::string, std::function<APIPublisher<int>()>>> calls = {
      {"recipient id with a blank", [&] { return failure(recipients.updateRecipient("r 1", recipient)); }},
      {"recipient id adding a parameter", [&] { return failure(recipients.createRecipientAccount("a&x=1", account)); }},
      {"recipient id going up", [&] { return failure(recipients.deleteRecipient("..")); }},
      {"recipient id '.'", [&] { return failure(recipients.createRecipientCardAccount(".", card)); }},
      {"account id with a slash", [&] { return failure(recipients.updateRecipientAccount("rcp-1004", account, "a/b")); }},
      {"account id going up", [&] { return failure(recipients.deleteRecipientAccount("rcp-1001", "..")); }},
      {"country code adding a parameter",
       [&] { return failure(recipients.fetchRecipientFields("MEX&x=1", "MXN", "BANK_ACCOUNT")); }},
      {"method with a blank", [&] { return failure(recipients.fetchRecipientAccountFields("MEX", "MXN", "BANK ACCOUNT")); }},
      {"sender account id", [&] { return failure(sender.deleteSenderAccount("a&x=1")); }},
      {"card session id", [&] { return failure(cards.fetchCardSessionStatus("..")); }},
      {"corridor country", [&] { return failure(quotes.fetchCorridors("M X")); }},
      {"quote recipient account", [&] {
         return failure(quotes.fetchQuote("USD", "MXN", "MEX", "SEND_AMOUNT", 100, "BANK_ACCOUNT", "a&x=1"));
       }},
      {"quote currency with a question mark", [&] {
         return failure(quotes.fetchQuote("USD", "MXN?", "MEX", "SEND_AMOUNT", 100, "BANK_ACCOUNT", std::nullopt));
       }},
      {"transfer id", [&] { return failure(transfers.fetchTransfer("r 1")); }},
      {"cancelled transfer id", [&] { return failure(transfers.cancelTransfer("a&x=1", "snd-7c41e2")); }},
      {"transfer-field currency", [&] { return failure(transfers.fetchTransferFields("MEX", "M%58N", "CASH_PICKUP")); }},
      {"loaded sender id", [&] {
         platform.configuration->setSenderId("snd 1");
         return failure(sender.fetchSenderAccounts());
       }},
  };
  for (const auto& [name, call] : calls) {
    SCOPED_TRACE(name);
    const auto result = platform.await(call());
    ASSERT_FALSE(result.hasValue());
    EXPECT_EQ(result.error(), APIFailure::invalidURL());
  }
  EXPECT_EQ(platform.server.requestCount(), 0u);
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
