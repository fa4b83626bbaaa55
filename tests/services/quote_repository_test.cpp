/*
 * Tests that QuoteRepository builds corridor and quote GET targets from its arguments and from the
 * host configuration's single-method and provider options. It also checks how the seeded
 * platform's answers decode. The table test installs each row's options, makes one call, and
 * passes the expected target and a text summary of the decoded result to
 * SeededPlatform::expectExchange. The second test checks that a quote keeps the response's request
 * id and quote history id while corridor entries do not, and that an unserved country yields an
 * empty list.
 */
#include "services/quote_repository.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/seeded_platform.hpp"

namespace tivaro {
namespace {

// Joins corridors as "ISO3 METHOD" with commas, in the order returned, so a row's expected answer
// fixes both the contents and the order; an empty list gives "".
std::string methods(const std::vector<Corridor>& corridors) {
  std::string out;
  for (const auto& c : corridors) out += (out.empty() ? "" : ",") + c.destinationCountry.iso3Code + " " + c.transferMethod;
  return out;
}

// Reduces a decoded quote to one comparable line, e.g. "100.50 USD -> 1713.65 MXN, fee 2.99".
std::string priced(const Quote& q) {
  return q.formattedSendAmount() + " USD -> " + q.formattedReceiveAmount(false, true) + ", fee " + q.feeText(false);
}

// The host's launch options the repository reads at each call.
struct Options {
  // The rows show this adds transferMethod to corridor targets only; quote targets keep the method
  // passed to fetchQuote.
  std::optional<TransferMethod> singleMethod;
  // When set, the rows show rsp=<PROVIDER> appended to quote targets, after recipientAccountId
  // when an account is given.
  std::optional<RSP> provider;
};

struct Row {
  std::string operation;
  Options options;
  // Every call is mapped to a string publisher, so rows fetching corridors, counts or quotes
  // compare against one plain expected answer.
  std::function<APIPublisher<std::string>(QuoteRepository&)> call;
  std::string target;
  std::string answer;
};

TEST(QuoteRepository, CorridorAndQuoteURLsFollowTheArgumentsAndTheHostsOptions) {
  testing::SeededPlatform platform;
  QuoteRepository repository(platform.service);
  // One Mexico bank quote by send amount of 10050 minor units (100.50 USD), parameterised only by
  // the recipient account, so the quote rows differ only in options and account.
  const auto quoteMexico = [](std::optional<std::string> account) {
    return [account](QuoteRepository& r) {
      return r.fetchQuote("USD", "MXN", "MEX", "SEND_AMOUNT", 10050, "BANK_ACCOUNT", account).map(priced);
    };
  };

  const std::vector<Row> rows = {
      {"a country's corridors", {}, [](auto& r) { return r.fetchCorridors("PHL").map(methods); },
       "/v1/corridors?dstCountryIso3Code=PHL", "PHL BANK_ACCOUNT,PHL CASH_PICKUP,PHL MOBILE_WALLET"},
      {"all corridors", {}, [](auto& r) { return r.fetchAllCorridors().map([](auto c) { return std::to_string(c.size()); }); },
       "/v1/corridors", "13"},
      {"a country's corridors, single method", {TransferMethod::mobileWallet, std::nullopt},
       [](auto& r) { return r.fetchCorridors("PHL").map(methods); },
       "/v1/corridors?dstCountryIso3Code=PHL&transferMethod=MOBILE_WALLET", "PHL MOBILE_WALLET"},
      {"all corridors, single method", {TransferMethod::mobileWallet, std::nullopt},
       [](auto& r) { return r.fetchAllCorridors().map(methods); }, "/v1/corridors?transferMethod=MOBILE_WALLET",
       "PHL MOBILE_WALLET"},
      {"quote", {}, quoteMexico(std::nullopt),
       "/v1/quote?srcCurrencyIso3Code=USD&dstCurrencyIso3Code=MXN&dstCountryIso3Code=MEX&quoteBy=SEND_AMOUNT"
       "&amount=10050&transferMethod=BANK_ACCOUNT",
       "100.50 USD -> 1713.65 MXN, fee 2.99"},
      {"quote, single method does not enter it", {TransferMethod::cashPickup, std::nullopt}, quoteMexico(std::nullopt),
       "/v1/quote?srcCurrencyIso3Code=USD&dstCurrencyIso3Code=MXN&dstCountryIso3Code=MEX&quoteBy=SEND_AMOUNT"
       "&amount=10050&transferMethod=BANK_ACCOUNT",
       "100.50 USD -> 1713.65 MXN, fee 2.99"},
      {"quote for an account, with a provider", {std::nullopt, RSP::visa}, quoteMexico("acc-1101"),
       "/v1/quote?srcCurrencyIso3Code=USD&dstCurrencyIso3Code=MXN&dstCountryIso3Code=MEX&quoteBy=SEND_AMOUNT"
       "&amount=10050&transferMethod=BANK_ACCOUNT&recipientAccountId=acc-1101&rsp=VISA",
       "100.50 USD -> 1713.65 MXN, fee 2.99"},
      {"quote with a provider only", {std::nullopt, RSP::convera}, quoteMexico(std::nullopt),
       "/v1/quote?srcCurrencyIso3Code=USD&dstCurrencyIso3Code=MXN&dstCountryIso3Code=MEX&quoteBy=SEND_AMOUNT"
       "&amount=10050&transferMethod=BANK_ACCOUNT&rsp=CONVERA",
       "100.50 USD -> 1713.65 MXN, fee 2.99"},
      {"quote by the received amount", {},
       [](auto& r) {
         // Quoted by receive amount, so 500000 is in COP, and the summary shows the platform's
         // computed send side, 127.87 USD.
         return r.fetchQuote("USD", "COP", "COL", "RECEIVE_AMOUNT", 500000, "CASH_PICKUP", std::nullopt).map(priced);
       },
       "/v1/quote?srcCurrencyIso3Code=USD&dstCurrencyIso3Code=COP&dstCountryIso3Code=COL&quoteBy=RECEIVE_AMOUNT"
       "&amount=500000&transferMethod=CASH_PICKUP",
       "127.87 USD -> 500000 COP, fee 3.99"},
  };

  // All rows share one platform and repository, so each row overwrites both options before its
  // call; otherwise a previous row's method or provider would leak into the next target.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.operation);
    platform.configuration->update([&](ConfigurationSnapshot& s) {
      s.singleMethod = row.options.singleMethod;
      s.rsp = row.options.provider;
    });
    // The expected exchange is a GET with no body; ASSERT_NO_FATAL_FAILURE ends the loop at the
    // first row whose exchange fails fatally, with the row label in the trace.
    ASSERT_NO_FATAL_FAILURE(platform.expectExchange(row.call(repository), row.answer, {"GET", row.target, std::nullopt}));
  }
}

TEST(QuoteRepository, AQuoteCarriesTheResponsesRequestIdAndListsDoNot) {
  testing::SeededPlatform platform;
  QuoteRepository repository(platform.service);

  // 2500 minor units with SEND_AMOUNT, i.e. 25.00 USD to Guatemala by cash pickup.
  const auto quote = platform.await(repository.fetchQuote("USD", "GTQ", "GTM", "SEND_AMOUNT", 2500, "CASH_PICKUP", std::nullopt));
  ASSERT_TRUE(quote.hasValue());
  // value_or("") turns a missing request id into a failed prefix check rather than an exception.
  EXPECT_TRUE(quote.value().requestId.value_or("").starts_with("req_"));
  EXPECT_TRUE(quote.value().quoteHistoryId.has_value());

  const auto corridors = platform.await(repository.fetchCorridors("GTM"));
  ASSERT_TRUE(corridors.hasValue());
  // Corridor entries carry no request id, unlike the quote above, even though both come from
  // responses of the same platform.
  for (const auto& corridor : corridors.value()) EXPECT_EQ(corridor.requestId, std::nullopt);

  // A country the platform does not serve has no corridors.
  const auto none = platform.await(repository.fetchCorridors("BRA"));
  ASSERT_TRUE(none.hasValue());
  EXPECT_TRUE(none.value().empty());
}

}  // namespace
}  // namespace tivaro
