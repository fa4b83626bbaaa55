/*
 * Tests the sender account record: equality, strict JSON decoding with optional keys written only
 * when present, the accounts wrapper DTO, and the short card label built from the account's
 * fields. The card and field helpers build an account with a fixed id and text fields, and the
 * equality and label tests reuse them.
 */
#include "model/sender_account.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "model/card_session_dto.hpp"
#include "model/loggable_model.hpp"
#include "model/nothing.hpp"
#include "model/sender_terms_status.hpp"

namespace tivaro {
namespace {

using platform::decodeJsonText;

// Compile-time check that each listed sender-side model satisfies LoggableModel, so a change that
// breaks it fails the build rather than a test.
static_assert(LoggableModel<SenderAccount> && LoggableModel<SenderAccountsDTO> && LoggableModel<CardSessionDTO> &&
              LoggableModel<CardStatus> && LoggableModel<SenderTermsStatus> && LoggableModel<AcceptedSenderTerms> &&
              LoggableModel<Nothing>);

SenderAccount card(std::vector<AdditionalField> fields) {
  SenderAccount account;
  account.accountId = "a1";
  account.fields = std::move(fields);
  return account;
}

AdditionalField field(std::string id, DynamicFieldValue value) {
  return {"TEXT", std::move(id), std::nullopt, std::move(value), std::nullopt};
}

TEST(SenderAccount, EqualByAccountIdAlone) {
  SenderAccount a = card({field("CARD_BRAND", DynamicFieldValue::string("Visa"))});
  a.name = "Main card";
  SenderAccount b = card({});
  b.name = "Other";
  // a and b differ in name and fields yet compare equal. After b copies a's name and fields but
  // takes a new id, they differ, so equality looks only at accountId.
  EXPECT_EQ(a, b);
  b.accountId = "a2";
  b.name = a.name;
  b.fields = a.fields;
  EXPECT_NE(a, b);
}

TEST(SenderAccount, DecodesStrictlyAndWritesOnlyPresentKeys) {
  // The input has a null name and an unknown key, extra. Decoding still succeeds, so unknown keys
  // are ignored and null reads as absent.
  auto account = decodeJsonText<SenderAccount>(R"({"accountId": "a1", "fields": [], "name": null, "extra": 1})");
  ASSERT_TRUE(account) << account.error().message();
  EXPECT_EQ(account->name, std::nullopt);
  // The encoding leaves out name and requestId rather than writing null for them.
  EXPECT_EQ(*platform::encodeJson(*account), nlohmann::json::parse(R"({"accountId": "a1", "fields": []})"));
  // Once set, requestId is written like any other present key.
  account->requestId = "r1";
  EXPECT_EQ(*platform::encodeJson(*account),
            nlohmann::json::parse(R"({"accountId": "a1", "fields": [], "requestId": "r1"})"));

  const char* full = R"({"requestId": "r", "accountId": "a1", "name": "Visa", "accountType": "DEBIT",
      "accountHolderId": "h", "currencyIso3Code": "USD", "countryIso3Code": "USA",
      "fields": [{"type": "TEXT", "id": "CARD_BRAND", "value": "Visa"}]})";
  auto decoded = decodeJsonText<SenderAccount>(full);
  ASSERT_TRUE(decoded);
  // Decoding, re-encoding and decoding again must reproduce the full input exactly, so every key
  // survives the round trip.
  auto again = decodeJsonText<SenderAccount>(*platform::encodeJsonText(*decoded));
  ASSERT_TRUE(again);
  EXPECT_EQ(*platform::encodeJson(*again), nlohmann::json::parse(full));

  // Each text must fail. The cases are a missing accountId, missing fields, null fields, a numeric
  // name, and a field object without a value.
  for (const char* text : {R"({"fields": []})", R"({"accountId": "a1"})", R"({"accountId": "a1", "fields": null})",
                           R"({"accountId": "a1", "fields": [], "name": 3})",
                           R"({"accountId": "a1", "fields": [{"type": "TEXT", "id": "X"}]})"}) {
    EXPECT_FALSE(decodeJsonText<SenderAccount>(text)) << text;
  }
}

TEST(SenderAccountsDTO, AccountsAreRequiredButMayBeEmpty) {
  auto none = decodeJsonText<SenderAccountsDTO>(R"({"accounts": []})");
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->accounts.empty());
  auto nested = decodeJsonText<SenderAccountsDTO>(R"({"accounts": [{"accountId": "a1", "fields": [], "requestId": "n"}]})");
  ASSERT_TRUE(nested);
  EXPECT_EQ(nested->accounts.at(0).requestId, "n");  // a nested card keeps its own
  // An empty object fails because accounts is required, and a nested account lacking fields fails
  // the whole wrapper.
  EXPECT_FALSE(decodeJsonText<SenderAccountsDTO>(R"({})"));
  EXPECT_FALSE(decodeJsonText<SenderAccountsDTO>(R"({"accounts": [{"accountId": "a1"}]})"));
}

// The label is the brand text, a space, an asterisk, then the last four characters of the number,
// so "4111111111114242" gives "Visa *4242". A missing brand leaves nothing before the space, and a
// four-character number is shown whole. An integer brand appears as its digits and only the first
// CARD_BRAND counts. A number stored as an integer adds nothing after the asterisk.
TEST(SenderAccount, CardLabel) {
  const auto number = [](std::string digits) {
    return field("PAYMENT_ACCOUNT_NUMBER", DynamicFieldValue::string(std::move(digits)));
  };
  struct Case {
    const char* name;
    std::vector<AdditionalField> fields;
    const char* expected;
  };
  const Case cases[] = {
      {"brand and number", {field("CARD_BRAND", DynamicFieldValue::string("Visa")), number("4111111111114242")},
       "Visa *4242"},
      {"no brand", {number("4111111111114242")}, " *4242"},
      {"no number", {field("CARD_BRAND", DynamicFieldValue::string("Visa"))}, "Visa *"},
      {"short number", {number("4242")}, " *4242"},
      {"numeric brand", {field("CARD_BRAND", DynamicFieldValue::integer(7)), number("12345")}, "7 *2345"},
      {"first brand counts",
       {field("CARD_BRAND", DynamicFieldValue::string("Visa")), field("CARD_BRAND", DynamicFieldValue::string("Amex"))},
       "Visa *"},
      {"number not text", {field("PAYMENT_ACCOUNT_NUMBER", DynamicFieldValue::integer(4111111111114242))}, " *"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(card(c.fields).cardLabel(), c.expected) << c.name;
  }
}

}  // namespace
}  // namespace tivaro
