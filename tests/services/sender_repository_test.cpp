/*
 * Tests the sender repository against a seeded sandbox platform. One table-driven test runs each
 * endpoint in the listed order and checks its method, path, body and a short summary of the
 * decoded answer. The order matters: setSenderTerms turns the pending terms status into accepted
 * for the row after it. A second test shows that the sender id in the accounts path is read from
 * configuration at each call, not when the repository is built.
 */
#include "services/sender_repository.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/seeded_platform.hpp"

namespace tivaro {
namespace {

using Json = nlohmann::json;

// Joins each account's card label with ", " and returns an empty string for no accounts; two cards
// give, for example, "Visa *4242, Mastercard *5454".
std::string cardLabels(const SenderAccountsDTO& list) {
  std::string labels;
  for (const auto& account : list.accounts) labels += (labels.empty() ? "" : ", ") + account.cardLabel();
  return labels;
}

// A card the hosted page saved: a session polled until the platform gives its card id.
std::string savedCardId(sandbox::World& world) {
  // Opens a sender card session and polls until its status carries a card id. The loop has no
  // bound, so it relies on the sandbox assigning one.
  const auto session = world.openCardSession("SENDER")["id"].get<std::string>();
  for (;;) {
    const auto status = *world.pollCardSession(session);
    if (status.contains("cardId")) return status["cardId"];
  }
}

using Row = testing::EndpointRow<SenderRepository>;

TEST(SenderRepository, EveryEndpointSendsItsMethodPathHeadersAndBody) {
  testing::SeededPlatform platform;
  // Terms start unaccepted, so the first terms read gives pending and the later read shows that
  // setSenderTerms took effect.
  platform.world->access([](sandbox::SeedData& data) { data.termsAccepted = false; });
  // Loads the sender id that the accounts path and the create body below expect.
  platform.configuration->applySenderDetails("snd-7c41e2", std::string("APPROVED"), std::string("ACCOUNTFUNDING"));
  SenderRepository repository(platform.service);
  // This card id goes into the CARD_ID field and also appears in the expected request body.
  const auto cardId = savedCardId(*platform.world);
  const SenderCardAccountRequest newCard{"USA", "USD", "CARD", "snd-7c41e2", "Groceries",
                                         {{"TEXT", "CARD_ID", std::nullopt, DynamicFieldValue::string(cardId), std::nullopt}}};

  const auto terms = [](SenderTermsStatus s) { return std::string(s.hasAcceptedAllPolicies ? "accepted" : "pending"); };
  // Rows run in the listed order against one platform state, so a row may depend on the rows
  // before it.
  const std::vector<Row> rows = {
      {"fetchSenderDetails", [](auto& r) { return r.fetchSenderDetails().map([](SenderDetails d) {
         return d.senderId + " " + d.fullName() + " " + d.kycStatus.value_or("?");
       }); },
       {"GET", "/v1/senders/authenticated", std::nullopt}, "snd-7c41e2 Alex Morgan APPROVED"},
      {"fetchSenderTermsStatus", [&](auto& r) { return r.fetchSenderTermsStatus().map(terms); },
       {"GET", "/v1/accept-policies", std::nullopt}, "pending"},
      {"setSenderTerms", [](auto& r) { return r.setSenderTerms().map([](AcceptedSenderTerms t) {
         std::string policies;
         for (const auto& p : t.acceptedPolicies) policies += (policies.empty() ? "" : ",") + p;
         return policies;
       }); },
       {"POST", "/v1/accept-policies", std::nullopt}, "TERMS_OF_SERVICE,PRIVACY_POLICY,E_SIGN_CONSENT"},
      {"fetchSenderTermsStatus again", [&](auto& r) { return r.fetchSenderTermsStatus().map(terms); },
       {"GET", "/v1/accept-policies", std::nullopt}, "accepted"},
      {"fetchSenderAccounts", [](auto& r) { return r.fetchSenderAccounts().map(cardLabels); },
       {"GET", "/v1/accountHolders/snd-7c41e2/accounts", std::nullopt}, "Visa *4242, Mastercard *5454, Maestro *0005, Visa *1117"},
      {"createSenderAccount", [&](auto& r) { return r.createSenderAccount(newCard).map([](SenderAccount a) {
         return *a.name + " " + a.cardLabel();
       }); },
       {"POST", "/v1/accounts",
        Json{{"countryIso3Code", "USA"}, {"currencyIso3Code", "USD"}, {"accountType", "CARD"},
             {"accountHolderId", "snd-7c41e2"}, {"name", "Groceries"},
             {"fields", {{{"type", "TEXT"}, {"id", "CARD_ID"}, {"value", cardId}}}}}},
       "Groceries Visa *5556"},
      {"deleteSenderAccount", [](auto& r) { return r.deleteSenderAccount("sa-3002").map([](Nothing) {
         return std::string("deleted");
       }); },
       {"DELETE", "/v1/accounts/sa-3002", std::nullopt}, "deleted"},
  };

  platform.expectEndpoints(repository, rows);
}

TEST(SenderRepository, AccountsAreListedForTheSenderLoadedAtTheTimeOfTheCall) {
  testing::SeededPlatform platform;
  SenderRepository repository(platform.service);

  // Before the sender details arrive the path has an empty sender id; the platform refuses it.
  const auto early = platform.await(repository.fetchSenderAccounts());
  ASSERT_FALSE(early.hasValue());
  // The empty id produces a double slash in the path, which the sandbox answers with
  // ACCOUNT_HOLDER_NOT_FOUND.
  EXPECT_EQ(early.error().error.code, "ACCOUNT_HOLDER_NOT_FOUND");

  // The same repository is reused without being rebuilt; only configuration changes between the
  // two calls.
  platform.configuration->applySenderDetails("snd-7c41e2", std::nullopt, std::nullopt);
  const auto later = platform.await(repository.fetchSenderAccounts());
  ASSERT_TRUE(later.hasValue());
  EXPECT_EQ(later.value().accounts.size(), 4u);

  const auto requests = platform.server.requests();
  ASSERT_EQ(requests.size(), 2u);
  // The raw targets show an empty segment first and the loaded id second.
  EXPECT_EQ(requests[0].target, "/v1/accountHolders//accounts");
  EXPECT_EQ(requests[1].target, "/v1/accountHolders/snd-7c41e2/accounts");
}

}  // namespace
}  // namespace tivaro
