/*
 * Tests the quote use cases: QuoteByMethod identity and display names, quoteAmount's parsing of
 * typed text into minor units, and FetchQuotesUseCase's fan-out of one quote request per corridor.
 * The fixture answers corridor requests at once from a JSON list and leaves every quote request
 * pending on a ScriptedService until the test answers it. This lets each test choose the order in
 * which methods finish. A TestScheduler stands in for the main scheduler and must be run before
 * corridors are stored and quote requests go out. Results are reduced to "METHOD quote" or "METHOD
 * error <message>" lines to check order and content.
 */
#include "services/quote_use_cases.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/localization.hpp"
#include "model/transfer_method_display_text.hpp"
#include "platform/async/test_scheduler.hpp"
#include "platform/text/locale.hpp"
#include "support/configuration_scope.hpp"
#include "support/scripted_service.hpp"

namespace tivaro {
namespace {

using nlohmann::json;
using testing::ScriptedService;
using Type = TransferType::TransferId;
using QuoteType = Quote::QuoteType;

// Only the code and decimal places vary; the name is derived from the code and the symbol is
// always "$".
Currency currency(std::string code, std::int64_t places) { return Currency{code + " name", code, "$", places}; }

// Every corridor goes to the Philippines; the method and the source and destination currency lists
// are the only parts these tests vary.
Corridor corridor(std::string method, std::vector<Currency> source, std::vector<Currency> destination) {
  Corridor c;
  c.destinationCountry = Country{std::nullopt, "Philippines", "PHL"};
  c.sourceCurrency = std::move(source);
  c.destinationCurrency = std::move(destination);
  c.transferMethod = std::move(method);
  return c;
}

// Builds an entry for a transfer type; a provider id becomes an OptionsSet whose name is "provider
// <id>", and the entry gets no quote or error.
QuoteByMethod option(Type id, std::optional<std::string> providerId = std::nullopt) {
  QuoteByMethod entry;
  entry.method = TransferType(rawValue(id));
  if (providerId) entry.provider = OptionsSet{std::nullopt, *providerId, "provider " + *providerId};
  return entry;
}

TEST(QuoteByMethod, IsIdentifiedByItsMethodKeyAlone) {
  // The key is the method's raw value, except that a wallet with a provider is keyed by the
  // provider's id; an undefined method gives "".
  EXPECT_EQ(option(Type::bankTransfer).methodKey(), "BANK_ACCOUNT");
  EXPECT_EQ(option(Type::mobileWallet).methodKey(), "MOBILE_WALLET");
  EXPECT_EQ(option(Type::mobileWallet, "PH010198").methodKey(), "PH010198");
  EXPECT_EQ(option(Type::undefined).methodKey(), "");

  // Equality ignores the quote and the error, so a quoted entry and a failed entry for the same
  // method compare equal.
  auto quoted = option(Type::bankTransfer);
  quoted.quote = Quote{};
  quoted.quote->rate = 17.5;
  auto failed = option(Type::bankTransfer);
  failed.error = APIFailure::networkError();
  EXPECT_EQ(quoted, failed);
  // A provider only counts for a wallet.
  EXPECT_EQ(option(Type::cashPickup, "PH010198"), option(Type::cashPickup));
  // Two wallets differ when their provider ids differ, and a wallet with a provider differs from
  // one without.
  EXPECT_NE(option(Type::mobileWallet, "PH010198"), option(Type::mobileWallet, "PH010197"));
  EXPECT_NE(option(Type::mobileWallet, "PH010198"), option(Type::mobileWallet));
  EXPECT_NE(option(Type::bankTransfer), option(Type::cashPickup));
}

TEST(QuoteByMethod, DisplayName) {
  testing::ConfigurationScope configuration;
  EXPECT_EQ(option(Type::bankTransfer).displayName(), localizedString("tvk_bank_transfer"));
  EXPECT_EQ(option(Type::pushToCard).displayName(), localizedString("tvk_push_to_card_label"));
  EXPECT_EQ(option(Type::mobileWallet).displayName(), localizedString("tvk_mobile_wallet"));
  // A provider code that transferMethodDisplayText knows shows its display text rather than the
  // raw code, while an unknown code such as XX_WALLET shows as itself.
  EXPECT_EQ(option(Type::mobileWallet, "PH010198").displayName(), transferMethodDisplayText("PH010198"));
  EXPECT_NE(option(Type::mobileWallet, "PH010198").displayName(), "PH010198");
  EXPECT_EQ(option(Type::mobileWallet, "XX_WALLET").displayName(), "XX_WALLET");
  EXPECT_EQ(option(Type::undefined).displayName(), "");

  // After the switch to Spanish the name still comes from localizedString, and the localization
  // key itself is never shown.
  configuration->setIsSpanish(true);
  EXPECT_EQ(option(Type::cashPickup).displayName(), localizedString("tvk_cash_pickup_label"));
  EXPECT_NE(option(Type::cashPickup).displayName(), "tvk_cash_pickup_label");
}

TEST(QuoteAmount, CountsTheTypedAmountInMinorUnitsOfTheCorridorsCurrency) {
  const Corridor dollarsToPesos = corridor("BANK_ACCOUNT", {currency("USD", 2)}, {currency("COP", 0)});
  const Corridor noCurrencies = corridor("BANK_ACCOUNT", {}, {});
  struct Case {
    const char* locale;
    const char* amount;
    // A reference is enough because both corridors live for the whole test.
    const Corridor& over;
    QuoteType quoteBy;
    std::int64_t expected;
  };
  // Worked cases: both "." and "," act as the decimal mark in either locale ("12,5" gives 1250 in
  // en_US, "100.50" gives 10050 in de_DE). A send amount scales by USD's 2 places and a receive
  // amount by COP's 0 places, so "7.6" rounds to 8. Empty, space-led or non-numeric text gives 0.
  // With no currencies the text is taken unscaled: "100" gives 100 and "-3" gives -3, while
  // "100.5" gives 0.
  const std::vector<Case> cases = {
      {"en_US", "100", dollarsToPesos, QuoteType::sendAmount, 10000},
      {"en_US", "12,5", dollarsToPesos, QuoteType::sendAmount, 1250},
      {"en_US", "100.5", dollarsToPesos, QuoteType::sendAmount, 10050},
      {"en_US", "0.125", dollarsToPesos, QuoteType::sendAmount, 12},  // half to even
      {"en_US", "7", dollarsToPesos, QuoteType::receiveAmount, 7},
      {"en_US", "7.6", dollarsToPesos, QuoteType::receiveAmount, 8},
      {"de_DE", "100.50", dollarsToPesos, QuoteType::sendAmount, 10050},
      {"de_DE", "1234,5", dollarsToPesos, QuoteType::sendAmount, 123450},
      {"en_US", "", dollarsToPesos, QuoteType::sendAmount, 0},
      {"en_US", " 100", dollarsToPesos, QuoteType::sendAmount, 0},
      {"en_US", "abc", dollarsToPesos, QuoteType::sendAmount, 0},
      {"en_US", "100", noCurrencies, QuoteType::sendAmount, 100},
      {"en_US", "100.5", noCurrencies, QuoteType::receiveAmount, 0},
      {"en_US", "-3", noCurrencies, QuoteType::sendAmount, -3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.locale) + " \"" + c.amount + "\"");
    // The locale is set only for this case and restored when the scope ends, so cases cannot
    // affect each other.
    platform::ScopedLocale locale(c.locale);
    EXPECT_EQ(quoteAmount(c.amount, c.over, c.quoteBy), c.expected);
  }
}

// Over a scripted service: corridors answered at once, quote requests answered by the test, in
// the order it chooses; the main scheduler is virtual.
class QuotesInFinishingOrder : public ::testing::Test {
 protected:
  QuotesInFinishingOrder() {
    // corridorList is read when each corridor request arrives, so a test may replace it before
    // calling run. Returning nullopt for anything else leaves quote requests pending until respond
    // is called.
    service->answer = [this](const ScriptedService::Sent& sent) -> std::optional<ScriptedService::Answer> {
      if (sent.url.find("/v1/corridors") != std::string::npos) return corridorList.dump();
      return std::nullopt;
    };
  }

  // Both currencies have 2 decimal places; only the transfer method differs between corridors.
  static json corridorJson(const std::string& method) {
    return {{"destinationCountry", {{"name", "Philippines"}, {"iso3Code", "PHL"}}},
            {"sourceCurrency", json::array({{{"name", "US Dollar"}, {"iso3Code", "USD"}, {"symbol", "$"}, {"decimalPlaces", 2}}})},
            {"destinationCurrency",
             json::array({{{"name", "Philippine Peso"}, {"iso3Code", "PHP"}, {"symbol", "P"}, {"decimalPlaces", 2}}})},
            {"transferMethod", method}};
  }

  // Every amount is 10000 USD minor units; the method is echoed back, so the answer can be matched
  // to the method that asked.
  static std::string quoteJson(const std::string& method) {
    const json amount = {{"value", 10000},
                         {"currency", {{"name", "US Dollar"}, {"iso3Code", "USD"}, {"symbol", "$"}, {"decimalPlaces", 2}}}};
    return json{{"sourceCurrencyIso3Code", "USD"}, {"destinationCountryISO3Code", "PHL"},
                {"destinationCurrencyISO3Code", "PHP"}, {"sendAmount", amount}, {"receiveAmount", amount},
                {"rate", 56.1}, {"adjustments", json::array()}, {"totalCost", amount},
                {"disclosures", json::array()}, {"deliverySLA", {{"id", "INSTANT"}, {"name", "Instant"}}},
                {"transferMethod", method}}
        .dump();
  }

  // Equal arguments give equal failures, which the all-fail test relies on when it compares the
  // result with refused("wallet").
  static APIFailure refused(const std::string& what) {
    return APIFailure::failure(APIError{what + " unavailable", std::nullopt, "transferMethod", "CORRIDOR_NOT_AVAILABLE"},
                               "req-" + what);
  }

  // Index of the quote request for `method` among all requests sent.
  std::size_t requestFor(const std::string& method) const {
    // The first request whose URL ends in the method wins; this relies on transferMethod being the
    // last query key and throws out_of_range if no quote was sent for it.
    const auto sent = service->sent();
    for (std::size_t i = 0; i < sent.size(); ++i) {
      if (sent[i].url.ends_with("transferMethod=" + method)) return i;
    }
    throw std::out_of_range("no quote request for " + method);
  }

  std::optional<platform::Result<std::vector<QuoteByMethod>, APIFailure>> run(
      const std::vector<std::pair<std::string, ScriptedService::Answer>>& answersInOrder) {
    std::optional<platform::Result<std::vector<QuoteByMethod>, APIFailure>> result;
    // execute is subscribed with the text "100" by send amount; the subscription must outlive the
    // answers below, or the result would never arrive.
    auto subscription = useCase.execute(QuoteType::sendAmount, "100", "PHL").subscribe([&](auto r) { result = std::move(r); });
    // Before the scheduler runs, no corridors may be stored, which shows that storing is deferred
    // to the main scheduler.
    EXPECT_TRUE(useCase.corridors().empty()) << "stored only on the main scheduler";
    scheduler.runUntilIdle();
    EXPECT_EQ(useCase.corridors().size(), corridorList.size());
    // One corridor request plus one quote per answered method, all sent before any quote is
    // answered; this assumes each test answers every corridor's method.
    EXPECT_EQ(service->count(), 1 + answersInOrder.size()) << "all quote requests go out together";
    for (const auto& [method, answer] : answersInOrder) {
      // Checked before each answer, so the use case must emit nothing until the last pending quote
      // is answered.
      EXPECT_FALSE(result) << "nothing before the last answer";
      service->respond(requestFor(method), answer);
    }
    return result;
  }

  testing::ConfigurationScope configuration;
  platform::TestScheduler scheduler;
  std::shared_ptr<ScriptedService> service = std::make_shared<ScriptedService>();
  json corridorList = json::array(
      {corridorJson("BANK_ACCOUNT"), corridorJson("CASH_PICKUP"), corridorJson("MOBILE_WALLET")});
  // Declared after the scheduler, service and corridorList, so members initialise in that order
  // and those exist before the use case is built.
  FetchQuotesUseCase useCase{std::make_shared<QuoteRepository>(service), scheduler};
};

// "METHOD quote" or "METHOD error <message>", in list order.
std::vector<std::string> describe(const std::vector<QuoteByMethod>& entries) {
  std::vector<std::string> out;
  for (const auto& e : entries) {
    // Both parts may appear on one line; an entry with neither yields just its method key.
    out.push_back(e.methodKey() + (e.quote ? " quote" : "") + (e.error ? " error " + e.error->error.message : ""));
  }
  return out;
}

// The three methods are answered cash, wallet, bank, and the list keeps that finishing order with
// the failures still in place.
TEST_F(QuotesInFinishingOrder, FailedMethodsStayInTheListInTheOrderTheyFinished) {
  const auto result = run({{"CASH_PICKUP", refused("cash")},
                           {"MOBILE_WALLET", quoteJson("MOBILE_WALLET")},
                           {"BANK_ACCOUNT", refused("bank")}});
  ASSERT_TRUE(result && result->hasValue());
  EXPECT_EQ(describe(result->value()),
            (std::vector<std::string>{"CASH_PICKUP error cash unavailable", "MOBILE_WALLET quote",
                                      "BANK_ACCOUNT error bank unavailable"}));
  // The wallet corridor was quoted without a provider, so its entry has none.
  EXPECT_FALSE(result->value()[1].provider);
}

// With all three refused, the overall failure is the wallet's, the first to finish, not the first
// corridor in the list.
TEST_F(QuotesInFinishingOrder, WhenEveryMethodFailsTheFirstToFinishGivesTheFailure) {
  const auto result = run({{"MOBILE_WALLET", refused("wallet")},
                           {"BANK_ACCOUNT", refused("bank")},
                           {"CASH_PICKUP", refused("cash")}});
  ASSERT_TRUE(result && !result->hasValue());
  EXPECT_EQ(result->error(), refused("wallet"));
}

// A quote for an unknown method is enough to make the call succeed despite the bank refusal, but
// that method is not listed.
TEST_F(QuotesInFinishingOrder, AnUnknownMethodCountsForTheCheckButIsLeftOut) {
  corridorList = json::array({corridorJson("BANK_ACCOUNT"), corridorJson("CRYPTO_WALLET")});
  const auto result = run({{"BANK_ACCOUNT", refused("bank")}, {"CRYPTO_WALLET", quoteJson("CRYPTO_WALLET")}});
  ASSERT_TRUE(result && result->hasValue());
  EXPECT_EQ(describe(result->value()), (std::vector<std::string>{"BANK_ACCOUNT error bank unavailable"}));

  // Alone, its quote still makes the call succeed, with nothing to show.
  corridorList = json::array({corridorJson("CRYPTO_WALLET")});
  // A new use case is used because run's request-count check would now include the requests
  // already sent; the service and scheduler are shared.
  FetchQuotesUseCase fresh(std::make_shared<QuoteRepository>(service), scheduler);
  std::optional<platform::Result<std::vector<QuoteByMethod>, APIFailure>> alone;
  auto subscription = fresh.execute(QuoteType::sendAmount, "100", "PHL").subscribe([&](auto r) { alone = std::move(r); });
  scheduler.runUntilIdle();
  // After the scheduler runs, the last request sent is this run's only quote request.
  service->respond(service->count() - 1, quoteJson("CRYPTO_WALLET"));
  ASSERT_TRUE(alone && alone->hasValue());
  EXPECT_TRUE(alone->value().empty());
}

}  // namespace
}  // namespace tivaro
