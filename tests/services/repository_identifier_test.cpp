// Every repository checks the identifiers it puts into a URL before anything is sent.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "services/card_repository.hpp"
#include "services/quote_repository.hpp"
#include "services/recipient_repository.hpp"
#include "services/sender_repository.hpp"
#include "services/transfer_repository.hpp"
#include "support/seeded_platform.hpp"

namespace tivaro {
namespace {

// Each call below puts one bad identifier or segment into a URL. Every call must fail with
// APIFailure::invalidURL, and the sandbox server must see no request at all.
TEST(RepositoryIdentifiers, AnIdentifierThatCouldChangeTheURLFailsAsInvalidWithoutTraffic) {
  testing::SeededPlatform platform;
  RecipientRepository recipients(platform.service);
  SenderRepository sender(platform.service);
  CardRepository cards(platform.service);
  QuoteRepository quotes(platform.service);
  // The submitter fails the test if it is reached, since none of these calls should get as far as
  // the host.
  TransferRepository transfers(platform.service, [](auto, auto) { FAIL() << "the host is not asked here"; });
  const RecipientRequest recipient{"MEX", "MXN", "BANK_ACCOUNT", "PERSON", {}};
  const RecipientAccountRequest account{"MEX", "MXN", "BANK_ACCOUNT", {}};
  const RecipientCardAccountRequest card{"MEX", "MXN", "PUSH_TO_CARD", {}};
  // Maps any publisher's value to 0, so calls with different result types fit one
  // APIPublisher<int> list; the map never runs when the call fails.
  const auto failure = [](auto publisher) {
    return publisher.map([](const auto&) { return 0; });
  };

  // The bad inputs include a blank, an ampersand that would add a query parameter, "." and ".."
  // that would change the path level, a slash, a question mark, and a percent sign.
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
         // Only the final argument, the recipient account, is malformed; all the other arguments
         // are well formed.
         return failure(quotes.fetchQuote("USD", "MXN", "MEX", "SEND_AMOUNT", 100, "BANK_ACCOUNT", "a&x=1"));
       }},
      {"quote currency with a question mark", [&] {
         // Here the destination currency carries the question mark, and no recipient account is
         // given.
         return failure(quotes.fetchQuote("USD", "MXN?", "MEX", "SEND_AMOUNT", 100, "BANK_ACCOUNT", std::nullopt));
       }},
      {"transfer id", [&] { return failure(transfers.fetchTransfer("r 1")); }},
      {"cancelled transfer id", [&] { return failure(transfers.cancelTransfer("a&x=1", "snd-7c41e2")); }},
      {"transfer-field currency", [&] { return failure(transfers.fetchTransferFields("MEX", "M%58N", "CASH_PICKUP")); }},
      {"loaded sender id", [&] {
         // The sender id is read from configuration when the call is made, so setting a
         // blank-containing id just before the call is enough to make it fail.
         platform.configuration->setSenderId("snd 1");
         return failure(sender.fetchSenderAccounts());
       }},
  };
  for (const auto& [name, call] : calls) {
    // Names the failing case in any assertion message inside this iteration.
    SCOPED_TRACE(name);
    const auto result = platform.await(call());
    ASSERT_FALSE(result.hasValue());
    EXPECT_EQ(result.error(), APIFailure::invalidURL());
  }
  // Checked once after all cases: a stray request from any one of them would make the count
  // nonzero.
  EXPECT_EQ(platform.server.requestCount(), 0u);
}

}  // namespace
}  // namespace tivaro
