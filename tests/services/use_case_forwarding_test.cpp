// The forwarding use cases, each over its real repository on a scripted service: every one calls
// its own endpoint and hands the repository's failure on exactly as it came.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/immediate_scheduler.hpp"
#include "services/api_base_url.hpp"
#include "services/quote_use_cases.hpp"
#include "services/recipient_use_cases.hpp"
#include "services/sender_use_cases.hpp"
#include "services/transfer_use_cases.hpp"
#include "support/configuration_scope.hpp"
#include "support/scripted_service.hpp"

namespace tivaro {
namespace {

using testing::ScriptedService;

// The failure a synchronous publisher ends with; none when it yields a value.
template <class T>
std::optional<APIFailure> failureOf(const APIPublisher<T>& publisher) {
  // Stays empty when the publisher gives a value, so a success reads as "no failure".
  std::optional<APIFailure> failure;
  // Set only if the callback runs before subscribe returns, which is how the helper detects a
  // publisher that did not answer synchronously.
  bool done = false;
  auto subscription = publisher.subscribe([&](platform::Result<T, APIFailure> result) {
    done = true;
    // The result is moved, so its error is taken out rather than copied.
    if (!result.hasValue()) failure = std::move(result).error();
  });
  // EXPECT rather than ASSERT, so the function still returns. A late publisher yields no failure,
  // and the caller's ASSERT_TRUE(failure) then fails as well.
  EXPECT_TRUE(done) << "the scripted service answers at once";
  return failure;
}

// Every repository shares the one ScriptedService, so each case's request lands in the same sent()
// record and count() can be compared across cases.
class ForwardingUseCases : public ::testing::Test {
 protected:
  testing::ConfigurationScope configuration;
  std::shared_ptr<ScriptedService> service = std::make_shared<ScriptedService>();
  std::shared_ptr<RecipientRepositoryProtocol> recipients = std::make_shared<RecipientRepository>(service);
  std::shared_ptr<SenderRepositoryProtocol> sender = std::make_shared<SenderRepository>(service);
  // The card and country repositories are held by their concrete types; the others are held
  // through protocol types.
  std::shared_ptr<CardRepository> cards = std::make_shared<CardRepository>(service);
  std::shared_ptr<TransferRepositoryProtocol> transfers = std::make_shared<TransferRepository>(service);
  std::shared_ptr<QuoteRepositoryProtocol> quotes = std::make_shared<QuoteRepository>(service);
  std::shared_ptr<CountryRepository> countries = std::make_shared<CountryRepository>(service);
};

TEST_F(ForwardingUseCases, CallTheirEndpointAndPassTheFailureOnUnchanged) {
  // The failure carries a full APIError and a request id, so comparing it for equality later shows
  // that no use case rewrapped or trimmed it.
  const APIFailure refused = APIFailure::failure(
      APIError{"Recipient not found (ABCD1234) (9.0)", "no such recipient", "recipientId", "NOT_FOUND"}, "req-77");
  // Captured by reference; `refused` lives for the whole test, longer than any answer call.
  service->answer = [&](const ScriptedService::Sent&) { return ScriptedService::Answer(refused); };

  struct Case {
    const char* name;
    // Builds a fresh use case, runs it and returns its failure; the table also gives the one
    // request that run must send.
    std::function<std::optional<APIFailure>()> run;
    HTTPMethod method;
    std::string pathAndQuery;
  };
  // The three field fetches share this query. recipientType=PERSON comes from the code, not from
  // the arguments.
  const std::string fieldQuery = "?dstCountryIso3Code=MEX&dstCurrencyIso3Code=MXN&transferMethod=BANK_ACCOUNT&recipientType=PERSON";
  // FetchMobileWalletProvidersUseCase takes no arguments yet sends PHL, PHP and MOBILE_WALLET.
  // FetchCardListUseCase builds its path from the configured sender id.
  const std::vector<Case> cases = {
      {"FetchRecipientListUseCase", [&] { return failureOf(FetchRecipientListUseCase(recipients).execute()); },
       HTTPMethod::GET, "/v1/recipients-with-accounts"},
      {"FetchRecipientFieldsUseCase",
       [&] { return failureOf(FetchRecipientFieldsUseCase(recipients).execute("MEX", "MXN", "BANK_ACCOUNT")); },
       HTTPMethod::GET, "/v1/recipient-fields" + fieldQuery},
      {"FetchRecipientAccountFieldsUseCase",
       [&] { return failureOf(FetchRecipientAccountFieldsUseCase(recipients).execute("MEX", "MXN", "BANK_ACCOUNT")); },
       HTTPMethod::GET, "/v1/recipient-account-fields" + fieldQuery},
      {"FetchMobileWalletProvidersUseCase",
       [&] { return failureOf(FetchMobileWalletProvidersUseCase(recipients).execute()); }, HTTPMethod::GET,
       "/v1/recipient-account-fields?dstCountryIso3Code=PHL&dstCurrencyIso3Code=PHP&transferMethod=MOBILE_WALLET"
       "&recipientType=PERSON"},
      {"CreateRecipientUseCase", [&] { return failureOf(CreateRecipientUseCase(recipients).execute({})); },
       HTTPMethod::POST, "/v1/recipients"},
      {"UpdateRecipientUseCase", [&] { return failureOf(UpdateRecipientUseCase(recipients).execute("r-1", {})); },
       HTTPMethod::PUT, "/v1/recipients/r-1"},
      {"DeleteRecipientUseCase", [&] { return failureOf(DeleteRecipientUseCase(recipients).execute("r-1")); },
       HTTPMethod::DELETE, "/v1/recipients/r-1"},
      {"CreateRecipientAccountUseCase (card)",
       [&] {
         // A card request and a plain account request both go to the same accounts path with POST.
         return failureOf(CreateRecipientAccountUseCase(recipients).execute("r-1", RecipientCardAccountRequest{}));
       },
       HTTPMethod::POST, "/v1/recipients/r-1/accounts"},
      {"CreateRecipientAccountUseCase (account)",
       [&] { return failureOf(CreateRecipientAccountUseCase(recipients).execute("r-1", RecipientAccountRequest{})); },
       HTTPMethod::POST, "/v1/recipients/r-1/accounts"},
      {"UpdateRecipientAccountUseCase",
       [&] { return failureOf(UpdateRecipientAccountUseCase(recipients).execute("r-1", {}, "a-2")); },
       HTTPMethod::PUT, "/v1/recipients/r-1/accounts/a-2"},
      {"DeleteRecipientAccountUseCase",
       [&] { return failureOf(DeleteRecipientAccountUseCase(recipients).execute("r-1", "a-2")); },
       HTTPMethod::DELETE, "/v1/recipients/r-1/accounts/a-2"},
      {"FetchSenderDetailsUseCase", [&] { return failureOf(FetchSenderDetailsUseCase(sender).execute()); },
       HTTPMethod::GET, "/v1/senders/authenticated"},
      {"FetchSenderTermsStatusUseCase", [&] { return failureOf(FetchSenderTermsStatusUseCase(sender).execute()); },
       HTTPMethod::GET, "/v1/accept-policies"},
      {"SetSenderTermsUseCase", [&] { return failureOf(SetSenderTermsUseCase(sender).execute()); },
       HTTPMethod::POST, "/v1/accept-policies"},
      {"FetchCardListUseCase", [&] { return failureOf(FetchCardListUseCase(sender).execute()); }, HTTPMethod::GET,
       "/v1/accountHolders/snd-1/accounts"},
      {"CreateSederAccountUseCase", [&] { return failureOf(CreateSederAccountUseCase(sender).execute({})); },
       HTTPMethod::POST, "/v1/accounts"},
      {"DeleteCardUseCase", [&] { return failureOf(DeleteCardUseCase(sender).execute("sa-1")); },
       HTTPMethod::DELETE, "/v1/accounts/sa-1"},
      {"CreateCardSessionUseCase", [&] { return failureOf(CreateCardSessionUseCase(cards).execute({})); },
       HTTPMethod::POST, "/v1/card-onboarding-sessions"},
      {"FetchTransferFieldsUseCase",
       [&] { return failureOf(FetchTransferFieldsUseCase(transfers).execute("MEX", "MXN", "BANK_ACCOUNT")); },
       HTTPMethod::GET, "/v1/transfer-fields" + fieldQuery},
      {"FetchTransferUseCase.fetchTransfer",
       [&] { return failureOf(FetchTransferUseCase(transfers).fetchTransfer("t-9")); }, HTTPMethod::GET,
       "/v1/transfers/t-9"},
      {"FetchTransferUseCase.fetchTransfers", [&] { return failureOf(FetchTransferUseCase(transfers).fetchTransfers()); },
       HTTPMethod::GET, "/v1/transfers"},
      {"CancelTransferUseCase", [&] { return failureOf(CancelTransferUseCase(transfers).execute("t-9")); },
       HTTPMethod::POST, "/v1/transfers/t-9/cancel"},
      {"FetchCountriesUseCase", [&] { return failureOf(FetchCountriesUseCase(countries).execute()); },
       HTTPMethod::GET, "/v1/countries"},
      {"FetchCorridorsUseCase.fetchCorridors",
       [&] { return failureOf(FetchCorridorsUseCase(quotes).fetchCorridors("GTM")); }, HTTPMethod::GET,
       "/v1/corridors?dstCountryIso3Code=GTM"},
      {"FetchCorridorsUseCase.fetchAllCorridors",
       [&] { return failureOf(FetchCorridorsUseCase(quotes).fetchAllCorridors()); }, HTTPMethod::GET,
       "/v1/corridors"},
      {"FetchQuotesUseCase (corridors)",
       [&] {
         // An immediate scheduler keeps the quote publisher synchronous, so failureOf sees the
         // answer before it returns.
         FetchQuotesUseCase useCase(quotes, platform::immediateScheduler());
         // The one expected request is the GTM corridor lookup: its failure ends the call, since
         // the count check below allows exactly one request.
         return failureOf(useCase.execute(Quote::QuoteType::sendAmount, "100", "GTM"));
       },
       HTTPMethod::GET, "/v1/corridors?dstCountryIso3Code=GTM"},
  };

  // Set before the loop because the card-list path embeds it, as
  // /v1/accountHolders/snd-1/accounts.
  configuration->setSenderId("snd-1");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Counting before and after each run shows that each use case sends exactly one request.
    const auto before = service->count();
    const auto failure = c.run();
    ASSERT_EQ(service->count(), before + 1);
    // A copy of the last request, which is this case's request by the count check above.
    const auto sent = service->sent().back();
    EXPECT_EQ(sent.url, apiBaseURL() + c.pathAndQuery);
    EXPECT_EQ(sent.method, c.method);
    // ASSERT stops before an empty failure would be dereferenced.
    ASSERT_TRUE(failure);
    EXPECT_EQ(*failure, refused);
  }
}

TEST_F(ForwardingUseCases, ListsAreTakenOutOfTheirAnswers) {
  // Answers by URL suffix: the recipient list path gets a recipients body, and any other request,
  // here the card list, gets an accounts body.
  service->answer = [](const ScriptedService::Sent& sent) {
    if (sent.url.ends_with("/recipients-with-accounts")) {
      return ScriptedService::Answer(R"({"recipients": [{"recipientId": "r-1"}, {"recipientId": "r-2"}]})");
    }
    return ScriptedService::Answer(
        R"({"accounts": [{"accountId": "sa-1", "fields": []}, {"accountId": "sa-2", "fields": []}]})");
  };

  std::vector<std::string> recipientIds;
  // The sink receives the list already unwrapped from its "recipients" wrapper.
  auto a = FetchRecipientListUseCase(recipients).execute().sink([&](const std::vector<RecipientData>& list) {
    for (const auto& r : list) recipientIds.push_back(r.recipientId);
  });
  std::vector<std::string> accountIds;
  auto b = FetchCardListUseCase(sender).execute().sink([&](const std::vector<SenderAccount>& list) {
    for (const auto& account : list) accountIds.push_back(account.accountId);
  });

  // The ids come out in the order the answer listed them.
  EXPECT_EQ(recipientIds, (std::vector<std::string>{"r-1", "r-2"}));
  EXPECT_EQ(accountIds, (std::vector<std::string>{"sa-1", "sa-2"}));
}

}  // namespace
}  // namespace tivaro
