/*
 * Tests how transfer-method options are ordered and filtered for a quote, and the fixed table of
 * destination defaults behind that order. orderedOption builds one option per method id, quoted,
 * failed or bare. account builds a recipient account with an optional method and wallet provider.
 * keys flattens a result into one string. The wallet tests show a wallet option expanded into one
 * option per provider. Other tests cover matching an option against a recipient account, the
 * membership helpers, and exact lookup in the table.
 */
#include "features/start_transfer/quote_ordering.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "features/start_transfer/destination_defaults.hpp"

namespace tivaro {
namespace {

using Id = TransferType::TransferId;
using Options = std::vector<QuoteByMethod>;

// An option for `destination`: quoted ('q'), failed ('f') or neither ('-').
QuoteByMethod orderedOption(Id id, char kind, const std::string& destination = "MEX") {
  // The method comes from the raw id. A quoted option records its destination and method, and a
  // failed option gets only an error with a message naming the id.
  QuoteByMethod entry;
  entry.method = TransferType(rawValue(id));
  if (kind == 'q') {
    entry.quote = Quote{};
    entry.quote->destinationCountryISO3Code = destination;
    entry.quote->transferMethod = std::string(rawValue(id));
  } else if (kind == 'f') {
    entry.error = APIFailure::failure(APIError{"failed " + std::string(rawValue(id)), {}, {}, {}});
  }
  return entry;
}

RecipientAccount account(std::optional<std::string> method, std::optional<std::string> walletProvider = std::nullopt) {
  RecipientAccount result;
  result.transferMethod = std::move(method);
  // The provider is stored as a MOBILE_WALLET_PROVIDER dropdown field.
  if (walletProvider) {
    result.fields.push_back(AdditionalField{"DROPDOWN", "MOBILE_WALLET_PROVIDER", std::nullopt,
                                            DynamicFieldValue::string(*walletProvider), std::nullopt});
  }
  return result;
}

// The keys in order, a failed option marked with "!", so a test line shows the whole result.
std::string keys(const Options& options) {
  std::string text;
  for (const auto& o : options) {
    if (!text.empty()) text += ' ';
    // A provider option's key is its provider id (for example PH_A), not the method.
    text += o.methodKey() + (o.error ? "!" : "");
  }
  return text;
}

const std::vector<MobileWalletProvider> kProviders{{"PH_A", "Wallet A"}, {"PH_B", "Wallet B"}};

// The cases show the ordering rules. The destination of the input's first quote picks its most
// used method, which moves to the front. Failures go last in input order, and a quoted option
// drops out when a failed option has the same method. A recipient account whose method matches
// leaves that option alone. For an unknown destination the input order stays, and the account is
// ignored.
TEST(QuoteOrdering, OrdersByMostUsedMethodAccountAndFailures) {
  struct Case {
    const char* name;
    Options input;
    std::optional<RecipientAccount> account;
    std::string expected;
  };
  const Case cases[] = {
      {"MEX: most used bank first, failure last",
       {orderedOption(Id::bankTransfer, 'q'), orderedOption(Id::cashPickup, 'q'), orderedOption(Id::pushToCard, 'f')},
       std::nullopt, "BANK_ACCOUNT CASH_PICKUP PUSH_TO_CARD!"},
      {"ARG: cash pickup first",
       {orderedOption(Id::bankTransfer, 'q', "ARG"), orderedOption(Id::cashPickup, 'q', "ARG")},
       std::nullopt, "CASH_PICKUP BANK_ACCOUNT"},
      {"CHL: push to card first",
       {orderedOption(Id::bankTransfer, 'q', "CHL"), orderedOption(Id::pushToCard, 'q', "CHL")},
       std::nullopt, "PUSH_TO_CARD BANK_ACCOUNT"},
      {"a failed most used method stays last",
       {orderedOption(Id::cashPickup, 'q'), orderedOption(Id::bankTransfer, 'f')}, std::nullopt, "CASH_PICKUP BANK_ACCOUNT!"},
      {"no quote at all: the rest, then failures, in input order",
       {orderedOption(Id::pushToCard, 'f'), orderedOption(Id::cashPickup, '-'), orderedOption(Id::bankTransfer, 'f'),
        orderedOption(Id::mobileWallet, '-')},
       std::nullopt, "CASH_PICKUP MOBILE_WALLET PUSH_TO_CARD! BANK_ACCOUNT!"},
      {"unknown destination keeps input order apart from failures, and skips the account move",
       {orderedOption(Id::pushToCard, 'f', "XYZ"), orderedOption(Id::cashPickup, 'q', "XYZ"), orderedOption(Id::mobileWallet, 'q', "XYZ")},
       account("MOBILE_WALLET", "PH_Z"), "CASH_PICKUP MOBILE_WALLET PUSH_TO_CARD!"},
      {"the anchor is the input's first quote even when it leaves the kept list",
       {orderedOption(Id::cashPickup, 'q', "CHL"), orderedOption(Id::cashPickup, 'f', "CHL"), orderedOption(Id::bankTransfer, 'q'),
        orderedOption(Id::pushToCard, 'q')},
       std::nullopt, "PUSH_TO_CARD BANK_ACCOUNT CASH_PICKUP!"},
      {"a quoted option sharing a failed method drops out",
       {orderedOption(Id::cashPickup, 'q'), orderedOption(Id::bankTransfer, 'q'), orderedOption(Id::cashPickup, 'f')}, std::nullopt,
       "BANK_ACCOUNT CASH_PICKUP!"},
      {"account method: that option alone",
       {orderedOption(Id::bankTransfer, 'q'), orderedOption(Id::cashPickup, 'q')}, account("CASH_PICKUP"), "CASH_PICKUP"},
      {"account method matches even a failed option alone",
       {orderedOption(Id::bankTransfer, 'q'), orderedOption(Id::cashPickup, 'f')}, account("CASH_PICKUP"), "CASH_PICKUP!"},
      {"account wallet without a matching provider: a quoted wallet moves first",
       {orderedOption(Id::bankTransfer, 'q'), orderedOption(Id::cashPickup, 'q'), orderedOption(Id::mobileWallet, 'q')},
       account("MOBILE_WALLET", "PH_Z"), "MOBILE_WALLET BANK_ACCOUNT CASH_PICKUP"},
      {"account wallet found without a quote: no move",
       {orderedOption(Id::bankTransfer, 'q'), orderedOption(Id::cashPickup, 'q'), orderedOption(Id::mobileWallet, '-')},
       account("MOBILE_WALLET", "PH_Z"), "BANK_ACCOUNT CASH_PICKUP MOBILE_WALLET"},
      {"empty input", {}, account("CASH_PICKUP"), ""},
  };
  // Each case's name is printed on mismatch, since all cases share one assertion.
  for (const auto& c : cases) {
    EXPECT_EQ(keys(orderQuotes(c.input, c.account)), c.expected) << c.name;
  }
}

TEST(QuoteOrdering, PhilippinesGetOneOptionPerWalletProvider) {
  // For PHL the wallet is expanded into one option per provider. The expanded options come after
  // the bank option and copy the wallet's quote and method.
  const Options input{orderedOption(Id::mobileWallet, 'q', "PHL"), orderedOption(Id::bankTransfer, 'q', "PHL")};

  const Options expanded = orderWalletQuotes(input, std::nullopt, kProviders);
  EXPECT_EQ(keys(expanded), "BANK_ACCOUNT PH_A PH_B");
  ASSERT_EQ(expanded.size(), 3u);
  EXPECT_EQ(expanded[1].provider, (OptionsSet{std::nullopt, "PH_A", "Wallet A"}));
  EXPECT_EQ(expanded[2].method.name, TransferType::TransferName::mobileWallet);
  EXPECT_EQ(expanded[2].quote->destinationCountryISO3Code, "PHL");

  // With no providers the wallet option disappears. An account naming PH_B leaves only that
  // provider's option.
  EXPECT_EQ(keys(orderWalletQuotes(input, std::nullopt, {})), "BANK_ACCOUNT");
  EXPECT_EQ(keys(orderWalletQuotes(input, account("MOBILE_WALLET", "PH_B"), kProviders)), "PH_B");

  // Without a wallet option the list is not ordered at all, failures stay in place.
  const Options noWallet{orderedOption(Id::bankTransfer, 'f', "PHL"), orderedOption(Id::cashPickup, 'q', "PHL")};
  // Without a wallet option the input comes back as it is, so the failure stays first.
  EXPECT_EQ(keys(orderWalletQuotes(noWallet, account("CASH_PICKUP"), kProviders)), "BANK_ACCOUNT! CASH_PICKUP");
  EXPECT_TRUE(orderWalletQuotes({}, std::nullopt, kProviders).empty());

  // A failed wallet fails once per provider.
  const Options failedWallet = walletProviderQuotes(kProviders, orderedOption(Id::mobileWallet, 'f', "PHL"));
  EXPECT_EQ(keys(failedWallet), "PH_A! PH_B!");
}

// A provider option matches on the provider value, even when the account has no method. A bare
// wallet option does not match a provider value. Other methods match only on the exact,
// case-sensitive method string.
TEST(QuoteOrdering, MatchesRecipientAccount) {
  auto walletA = orderedOption(Id::mobileWallet, 'q');
  walletA.provider = OptionsSet{std::nullopt, "PH_A", "Wallet A"};
  EXPECT_TRUE(matchesRecipientAccount(walletA, account("MOBILE_WALLET", "PH_A")));
  EXPECT_TRUE(matchesRecipientAccount(walletA, account(std::nullopt, "PH_A")));
  EXPECT_FALSE(matchesRecipientAccount(walletA, account("MOBILE_WALLET", "PH_B")));
  EXPECT_FALSE(matchesRecipientAccount(orderedOption(Id::mobileWallet, 'q'), account("MOBILE_WALLET", "MOBILE_WALLET")));
  EXPECT_TRUE(matchesRecipientAccount(orderedOption(Id::bankTransfer, 'q'), account("BANK_ACCOUNT")));
  EXPECT_FALSE(matchesRecipientAccount(orderedOption(Id::bankTransfer, 'q'), account(std::nullopt)));
  EXPECT_FALSE(matchesRecipientAccount(orderedOption(Id::bankTransfer, 'q'), account("bank_account")));
}

TEST(QuoteOrdering, MembershipComparesIdsNotNames) {
  auto walletA = orderedOption(Id::mobileWallet, 'q');
  walletA.provider = OptionsSet{std::nullopt, "PH_A", "Wallet A"};
  // A failed option counts as present when a quote with the same method id is in the list. A
  // provider option does not match a bare wallet quote.
  EXPECT_TRUE(containsQuoteForSameMethod(orderedOption(Id::cashPickup, 'f'), {orderedOption(Id::bankTransfer, 'q'), orderedOption(Id::cashPickup, 'q')}));
  EXPECT_FALSE(containsQuoteForSameMethod(walletA, {orderedOption(Id::mobileWallet, 'q')}));
  EXPECT_FALSE(containsQuoteForSameMethod(walletA, {}));

  // The name says bank transfer but the id says cash pickup. It matches "CASH_PICKUP", so
  // membership follows the id.
  const TransferType cash(TransferType::TransferName::bankTransfer, Id::cashPickup);
  EXPECT_TRUE(containsTransferTypeWithId(cash, {TransferType("BANK_ACCOUNT"), TransferType("CASH_PICKUP")}));
  EXPECT_FALSE(containsTransferTypeWithId(TransferType(TransferType::TransferName::cashPickup, Id::bankTransfer),
                                          {TransferType(TransferType::TransferName::bankTransfer, Id::cashPickup)}));
  EXPECT_FALSE(containsTransferTypeWithId(cash, {}));
}

// The table holds 39 rows, from ARG first to VNM last. Lookup is exact, so lower case, empty,
// over-long and absent codes return null. Repeated calls return the same instance.
TEST(DestinationDefaults, HoldsTheFixedTableWithExactLookup) {
  const auto& table = destinationDefaults();
  EXPECT_EQ(table.size(), 39u);
  EXPECT_EQ(table.rows().front().first, "ARG");
  EXPECT_EQ(table.rows().back().first, "VNM");
  struct Row {
    const char* code;
    const char* currency;
    const char* method;
  };
  for (const Row& row : {Row{"MEX", "MXN", "BANK_ACCOUNT"}, Row{"ARG", "ARS", "CASH_PICKUP"},
                         Row{"CHL", "CLP", "PUSH_TO_CARD"}, Row{"PRI", "USD", "PUSH_TO_CARD"}}) {
    const DestinationDefault* found = table.find(row.code);
    ASSERT_NE(found, nullptr) << row.code;
    EXPECT_EQ(*found, (DestinationDefault{{"currency", row.currency}, {"mostUsedMethod", row.method}})) << row.code;
  }
  for (const char* missing : {"PHL", "mex", "", "MEXX"}) EXPECT_EQ(table.find(missing), nullptr) << missing;
  EXPECT_EQ(&destinationDefaults(), &table);
}

}  // namespace
}  // namespace tivaro
