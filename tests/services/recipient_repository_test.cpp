/*
 * Tests RecipientRepository against the seeded platform. The first test makes one call per
 * endpoint in order on a single platform, and expectEndpoints checks each row's HTTP method,
 * target, JSON body and a string summary of the decoded response. The second test checks that a
 * schema query with an empty transfer method still writes every query key. It also checks that the
 * platform's refusal decodes into a failure holding its first error record and the response's
 * request id.
 */
#include "services/recipient_repository.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/seeded_platform.hpp"

namespace tivaro {
namespace {

using Json = nlohmann::json;

// A TEXT field with a string value; the other slots are nullopt, and the expected bodies show only
// type, id and value serialised.
AdditionalField text(std::string id, std::string value) {
  return {"TEXT", std::move(id), std::nullopt, DynamicFieldValue::string(std::move(value)), std::nullopt};
}

// Comma-joined field set ids in schema order, so the expected answer fixes order as well as
// content.
std::string setIds(const GetRecipientFields& schema) {
  std::string ids;
  for (const auto& set : schema.fieldSets) ids += (ids.empty() ? "" : ",") + set.fieldSetId;
  return ids;
}

// Each row calls one operation against the seeded platform; the rows run in order on one world.
using RecipientRow = testing::EndpointRow<RecipientRepository>;

TEST(RecipientRepository, EveryEndpointSendsItsMethodPathQueryHeadersAndBody) {
  testing::SeededPlatform platform;
  RecipientRepository repository(platform.service);

  const RecipientRequest newRecipient{"MEX", "MXN", "BANK_ACCOUNT", "PERSON",
                                      {text("FIRST_NAME", "Lucía"), text("LAST_NAME", "Hernández")}};
  // Expected body for newRecipient: fields are serialised in request order, and recipient requests
  // carry userType while account requests such as bankJson do not.
  const Json newRecipientJson = {{"dstCountryIso3Code", "MEX"}, {"dstCurrencyIso3Code", "MXN"},
                                 {"transferMethod", "BANK_ACCOUNT"}, {"userType", "PERSON"},
                                 {"fields", {{{"type", "TEXT"}, {"id", "FIRST_NAME"}, {"value", "Lucía"}},
                                             {{"type", "TEXT"}, {"id", "LAST_NAME"}, {"value", "Hernández"}}}}};
  const RecipientCardAccountRequest card{"MEX", "MXN", "PUSH_TO_CARD", {text("CARD_ID", "card-77")}};
  const RecipientAccountRequest bank{"GTM", "GTQ", "BANK_ACCOUNT",
                                     {text("BANK", "BANRURAL"), text("BANK_ACCOUNT_NUMBER", "3210098765")}};
  const Json bankJson = {{"dstCountryIso3Code", "GTM"}, {"dstCurrencyIso3Code", "GTQ"},
                         {"transferMethod", "BANK_ACCOUNT"},
                         {"fields", {{{"type", "TEXT"}, {"id", "BANK"}, {"value", "BANRURAL"}},
                                     {{"type", "TEXT"}, {"id", "BANK_ACCOUNT_NUMBER"}, {"value", "3210098765"}}}}};
  const RecipientRequest renamed{"COL", "COP", "BANK_ACCOUNT", "PERSON",
                                 {text("FIRST_NAME", "Camila"), text("LAST_NAME", "Restrepo")}};
  const RecipientAccountRequest wallet{"PHL", "PHP", "BANK_ACCOUNT", {text("BANK_ACCOUNT_NUMBER", "0099887766")}};

  const std::vector<RecipientRow> rows = {
      {"fetchRecipientList", [](auto& r) { return r.fetchRecipientList().map([](RecipientListDTO list) {
         // Every recipient's recipientAccounts is dereferenced, so the seeded list must give each
         // recipient a list; the expected totals are 5 recipients and 9 accounts.
         std::size_t accounts = 0;
         for (const auto& recipient : list.recipients) accounts += recipient.recipientAccounts->size();
         return std::to_string(list.recipients.size()) + " recipients, " + std::to_string(accounts) + " accounts";
       }); },
       {"GET", "/v1/recipients-with-accounts", std::nullopt}, "5 recipients, 9 accounts"},
      {"fetchRecipientFields", [](auto& r) { return r.fetchRecipientFields("MEX", "MXN", "BANK_ACCOUNT").map(setIds); },
       {"GET", "/v1/recipient-fields?dstCountryIso3Code=MEX&dstCurrencyIso3Code=MXN&transferMethod=BANK_ACCOUNT&recipientType=PERSON",
        std::nullopt},
       "PERSONAL_DETAILS,CONTACT_DETAILS"},
      {"fetchRecipientAccountFields",
       [](auto& r) { return r.fetchRecipientAccountFields("PHL", "PHP", "MOBILE_WALLET").map(setIds); },
       {"GET",
        "/v1/recipient-account-fields?dstCountryIso3Code=PHL&dstCurrencyIso3Code=PHP&transferMethod=MOBILE_WALLET&recipientType=PERSON",
        std::nullopt},
       "MOBILE_WALLET_DETAILS"},
      {"createRecipient", [&](auto& r) { return r.createRecipient(newRecipient).map([](RecipientData d) {
         // The summary is the decoded recipient's fullName, expected to read "Lucía Hernández" for
         // the names sent.
         return d.fullName();
       }); },
       {"POST", "/v1/recipients", newRecipientJson}, "Lucía Hernández"},
      {"createRecipientCardAccount", [&](auto& r) { return r.createRecipientCardAccount("rcp-1001", card).map([](RecipientAccount a) {
         // The card account endpoint shares the accounts path with createRecipientAccount; the row
         // checks that the decoded account reports PUSH_TO_CARD.
         return *a.transferMethod;
       }); },
       {"POST", "/v1/recipients/rcp-1001/accounts",
        Json{{"dstCountryIso3Code", "MEX"}, {"dstCurrencyIso3Code", "MXN"}, {"transferMethod", "PUSH_TO_CARD"},
             {"fields", {{{"type", "TEXT"}, {"id", "CARD_ID"}, {"value", "card-77"}}}}}},
       "PUSH_TO_CARD"},
      {"createRecipientAccount", [&](auto& r) { return r.createRecipientAccount("rcp-1002", bank).map([](RecipientAccount a) {
         return *a.accountNumber;
       }); },
       {"POST", "/v1/recipients/rcp-1002/accounts", bankJson}, "3210098765"},
      {"updateRecipient", [&](auto& r) { return r.updateRecipient("rcp-1003", renamed).map([](RecipientData d) {
         // The response keeps the id from the path, rcp-1003, alongside the new names.
         return d.recipientId + " " + d.fullName();
       }); },
       {"PUT", "/v1/recipients/rcp-1003",
        Json{{"dstCountryIso3Code", "COL"}, {"dstCurrencyIso3Code", "COP"}, {"transferMethod", "BANK_ACCOUNT"},
             {"userType", "PERSON"},
             {"fields", {{{"type", "TEXT"}, {"id", "FIRST_NAME"}, {"value", "Camila"}},
                         {{"type", "TEXT"}, {"id", "LAST_NAME"}, {"value", "Restrepo"}}}}}},
       "rcp-1003 Camila Restrepo"},
      {"updateRecipientAccount", [&](auto& r) {
         return r.updateRecipientAccount("rcp-1004", wallet, "acc-1402").map([](RecipientAccount a) {
           return *a.recipientAccountId + " " + *a.accountNumber;
         }); },
       {"PUT", "/v1/recipients/rcp-1004/accounts/acc-1402",
        Json{{"dstCountryIso3Code", "PHL"}, {"dstCurrencyIso3Code", "PHP"}, {"transferMethod", "BANK_ACCOUNT"},
             {"fields", {{{"type", "TEXT"}, {"id", "BANK_ACCOUNT_NUMBER"}, {"value", "0099887766"}}}}}},
       "acc-1402 0099887766"},
      {"deleteRecipient", [](auto& r) { return r.deleteRecipient("rcp-1005").map([](Nothing n) {
         // A delete decodes to Nothing carrying only the response's request id; any id starting
         // with "req_" maps to a fixed string, so the expected answer does not depend on the id's
         // value.
         return n.requestId->starts_with("req_") ? std::string("request id only") : *n.requestId;
       }); },
       {"DELETE", "/v1/recipients/rcp-1005", std::nullopt}, "request id only"},
      {"deleteRecipientAccount", [](auto& r) { return r.deleteRecipientAccount("rcp-1001", "acc-1102").map([](Nothing) {
         return std::string("deleted");
       }); },
       {"DELETE", "/v1/recipients/rcp-1001/accounts/acc-1102", std::nullopt}, "deleted"},
  };

  // Rows run in order against the same seeded world, so later rows see the recipients and accounts
  // that earlier rows created, updated or deleted.
  platform.expectEndpoints(repository, rows);
}

TEST(RecipientRepository, SchemaQueriesWriteEveryKeyEvenWhenEmpty) {
  testing::SeededPlatform platform;
  RecipientRepository repository(platform.service);

  // The platform refuses an unknown corridor; what matters here is the URL it was asked.
  const auto refused = platform.await(repository.fetchRecipientFields("MEX", "MXN", ""));
  EXPECT_FALSE(refused.hasValue());
  ASSERT_EQ(platform.server.requestCount(), 1u);
  // The empty key still appears as "transferMethod=", followed by the fixed recipientType.
  EXPECT_EQ(platform.server.requests()[0].target,
            "/v1/recipient-fields?dstCountryIso3Code=MEX&dstCurrencyIso3Code=MXN&transferMethod=&recipientType=PERSON");
  // A refusal carries the platform's first error record with the response's request id.
  EXPECT_TRUE(refused.error().error.message.starts_with("This delivery method is not available"));
  EXPECT_EQ(refused.error().error.code, "CORRIDOR_NOT_AVAILABLE");
  EXPECT_TRUE(refused.error().request.value_or("").starts_with("req_"));
}

}  // namespace
}  // namespace tivaro
