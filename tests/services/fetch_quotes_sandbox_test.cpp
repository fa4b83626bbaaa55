// FetchQuotesUseCase against the fake platform over loopback: what it asks for, how often, and
// what it makes of the answers. The use case's main scheduler is a main queue the test drives.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/localization.hpp"
#include "platform/async/main_queue.hpp"
#include "services/quote_use_cases.hpp"
#include "support/seeded_platform.hpp"

namespace tivaro {
namespace {

using QuoteType = Quote::QuoteType;
using QuotesOutcome = platform::Result<std::vector<QuoteByMethod>, APIFailure>;

// One fixture per test. A single use case lives across every call in a test, so the corridors it
// keeps from one call are what the next call sees.
class FetchQuotesOnTheFakePlatform : public ::testing::Test {
 protected:
  // Runs the main queue until the call ends (bounded: real requests are on the way).
  QuotesOutcome call(QuoteType quoteBy, std::string amount, std::string country,
               std::optional<std::string> accountId = std::nullopt, std::optional<std::string> method = std::nullopt) {
    std::optional<QuotesOutcome> outcome;
    auto subscription = useCase.execute(quoteBy, std::move(amount), std::move(country), std::move(accountId), std::move(method))
                            .receiveOn(main)
                            .subscribe([&](QuotesOutcome o) {
                              outcome = std::move(o);
                              // Stopping the queue makes run() return as soon as the outcome is
                              // delivered on the main scheduler.
                              queue.stop();
                            });
    // If no outcome arrives, the watchdog stops the queue after platform::Duration(20), and the
    // throw below then fails the test instead of leaving it hanging.
    auto watchdog = queue.schedule(platform::Duration(20), [this] { queue.stop(); });
    // Skips running the queue when the outcome was already stored during subscribe.
    if (!outcome) queue.run();
    if (!outcome) throw std::runtime_error("no outcome in time");
    return std::move(*outcome);
  }

  // The request targets (path and query as sent) since the last look.
  std::vector<std::string> takeTargets() {
    std::vector<std::string> targets;
    for (const auto& request : fake.server.requests()) {
      // Every request the use case makes, for corridors or quotes, must carry the default headers.
      EXPECT_TRUE(testing::hasDefaultHeaders(request)) << request.target;
      targets.push_back(request.target);
    }
    // Clearing the log lets each call's checks see only the requests made by that call.
    fake.server.clearRequests();
    return targets;
  }

  static std::vector<std::string> sortedTexts(std::vector<std::string> list) {
    std::sort(list.begin(), list.end());
    return list;
  }

  static std::vector<std::string> quotedMethods(const std::vector<QuoteByMethod>& entries) {
    std::vector<std::string> out;
    for (const auto& entry : entries) out.push_back(entry.methodKey());
    return out;
  }

  // The fixed part of every quote target for the PHL corridors with USD as the source currency;
  // the tail adds the side, the amount in minor units, the method and any account id.
  static std::string quoteTarget(const std::string& tail) {
    return "/v1/quote?srcCurrencyIso3Code=USD&dstCurrencyIso3Code=PHP&dstCountryIso3Code=PHL&" + tail;
  }

  testing::SeededPlatform fake;
  platform::MainQueue queue;
  platform::MainScheduler main{queue};
  // Declared after fake and main, so both already exist when members are initialised in
  // declaration order.
  FetchQuotesUseCase useCase{std::make_shared<QuoteRepository>(fake.service), main};
};

TEST_F(FetchQuotesOnTheFakePlatform, QuotesEveryCorridorOnceAndKeepsTheCorridorsForTheCountry) {
  // The first call for a country asks for its corridors and then one quote per method. Quotes may
  // finish in any order, which is why texts are sorted before comparing.
  auto first = call(QuoteType::sendAmount, "100", "PHL");
  ASSERT_TRUE(first.hasValue()) << first.error().error.message;
  EXPECT_EQ(sortedTexts(quotedMethods(first.value())), (std::vector<std::string>{"BANK_ACCOUNT", "CASH_PICKUP", "MOBILE_WALLET"}));
  for (const auto& entry : first.value()) {
    ASSERT_TRUE(entry.quote);
    EXPECT_FALSE(entry.error);
    EXPECT_FALSE(entry.provider);
    EXPECT_EQ(entry.quote->transferMethod, entry.methodKey());
    EXPECT_EQ(entry.quote->sendAmount.value, 10000);
  }
  auto targets = takeTargets();
  ASSERT_EQ(targets.size(), 4u);
  EXPECT_EQ(targets[0], "/v1/corridors?dstCountryIso3Code=PHL");
  // "100" is sent as 10000 minor units, two places.
  const std::string by = "quoteBy=SEND_AMOUNT&amount=10000&transferMethod=";
  EXPECT_EQ(sortedTexts({targets.begin() + 1, targets.end()}),
            (std::vector<std::string>{quoteTarget(by + "BANK_ACCOUNT"), quoteTarget(by + "CASH_PICKUP"),
                                      quoteTarget(by + "MOBILE_WALLET")}));

  // Same country, another amount and side: the kept corridors serve.
  auto second = call(QuoteType::receiveAmount, "2500,5", "PHL");
  ASSERT_TRUE(second.hasValue());
  const std::string receive = "quoteBy=RECEIVE_AMOUNT&amount=250050&transferMethod=";
  EXPECT_EQ(sortedTexts(takeTargets()),
            (std::vector<std::string>{quoteTarget(receive + "BANK_ACCOUNT"), quoteTarget(receive + "CASH_PICKUP"),
                                      quoteTarget(receive + "MOBILE_WALLET")}));

  // Another country asks for its corridors and replaces the kept ones.
  auto third = call(QuoteType::sendAmount, "100", "COL");
  ASSERT_TRUE(third.hasValue());
  targets = takeTargets();
  // One corridors request plus one quote for each of COL's two corridors.
  ASSERT_EQ(targets.size(), 3u);
  EXPECT_EQ(targets[0], "/v1/corridors?dstCountryIso3Code=COL");
  ASSERT_EQ(useCase.corridors().size(), 2u);
  EXPECT_EQ(useCase.corridors()[0].destinationCountry.iso3Code, "COL");
}

TEST_F(FetchQuotesOnTheFakePlatform, OneMethodForARecipientAccount) {
  // With an account and a method, only that method is quoted and the account id is added to its
  // query.
  auto result = call(QuoteType::sendAmount, "75", "PHL", "acc-1401", "MOBILE_WALLET");
  ASSERT_TRUE(result.hasValue()) << result.error().error.message;
  EXPECT_EQ(quotedMethods(result.value()), (std::vector<std::string>{"MOBILE_WALLET"}));
  EXPECT_EQ(takeTargets(),
            (std::vector<std::string>{"/v1/corridors?dstCountryIso3Code=PHL",
                                      quoteTarget("quoteBy=SEND_AMOUNT&amount=7500&transferMethod=MOBILE_WALLET"
                                                  "&recipientAccountId=acc-1401")}));
  EXPECT_EQ(useCase.corridors().size(), 3u) << "the kept list is not filtered";

  // A method the country does not offer: no quote request at all.
  auto none = call(QuoteType::sendAmount, "75", "PHL", std::nullopt, "PUSH_TO_CARD");
  ASSERT_FALSE(none.hasValue());
  EXPECT_EQ(none.error(), noDeliveryMethodRetrieved());
  EXPECT_TRUE(takeTargets().empty());
}

TEST_F(FetchQuotesOnTheFakePlatform, FailedMethodsAreEntriesAndOnlyAllFailingFailsTheCall) {
  ASSERT_TRUE(call(QuoteType::sendAmount, "100", "PHL").hasValue());
  takeTargets();

  // The platform stops offering cash pickup after the corridors were kept.
  fake.world->access([](sandbox::SeedData& data) {
    // The use case still holds the earlier corridors, so it keeps asking for cash pickup and that
    // quote now fails on the platform.
    std::erase_if(data.corridors, [](const auto& c) { return c.countryIso3Code == "PHL" && c.transferMethod == "CASH_PICKUP"; });
  });
  // A method that fails becomes an entry holding the error and the request it came from; the call
  // as a whole still succeeds.
  auto mixed = call(QuoteType::sendAmount, "100", "PHL");
  ASSERT_TRUE(mixed.hasValue());
  ASSERT_EQ(mixed.value().size(), 3u);
  for (const auto& entry : mixed.value()) {
    SCOPED_TRACE(entry.methodKey());
    const bool cash = entry.methodKey() == "CASH_PICKUP";
    EXPECT_EQ(entry.quote.has_value(), !cash);
    ASSERT_EQ(entry.error.has_value(), cash);
    if (cash) {
      EXPECT_EQ(entry.error->error.code, "CORRIDOR_NOT_AVAILABLE");
      EXPECT_TRUE(entry.error->request && !entry.error->request->empty());
    }
  }
  EXPECT_EQ(takeTargets().size(), 3u);

  fake.world->access([](sandbox::SeedData& data) {
    std::erase_if(data.corridors, [](const auto& c) { return c.countryIso3Code == "PHL"; });
  });
  // Once all three methods fail, the call fails, carrying a method error's code and message.
  auto failed = call(QuoteType::sendAmount, "100", "PHL");
  ASSERT_FALSE(failed.hasValue());
  EXPECT_EQ(failed.error().error.code, "CORRIDOR_NOT_AVAILABLE");
  EXPECT_TRUE(failed.error().error.message.starts_with("This delivery method is not available for the selected country"));
  EXPECT_EQ(takeTargets().size(), 3u) << "still the kept corridors, one request each";
}

TEST_F(FetchQuotesOnTheFakePlatform, AFailedCorridorRequestFailsTheCallAndIsAskedAgainNextTime) {
  // The scripted 503 supplies both the message and the code that the failed call reports.
  fake.server.script("GET", "/v1/corridors",
                sandbox::Reply{503, {}, R"({"message": "Corridors are down", "code": "UNAVAILABLE"})"});
  auto failed = call(QuoteType::sendAmount, "100", "MEX");
  ASSERT_FALSE(failed.hasValue());
  EXPECT_TRUE(failed.error().error.message.starts_with("Corridors are down"));
  EXPECT_EQ(failed.error().error.code, "UNAVAILABLE");
  EXPECT_EQ(takeTargets(), (std::vector<std::string>{"/v1/corridors?dstCountryIso3Code=MEX"}));

  fake.server.clearScripts();
  // A failed corridors fetch is not kept, so this call asks for corridors again: one request plus
  // three quotes.
  ASSERT_TRUE(call(QuoteType::sendAmount, "100", "MEX").hasValue());
  EXPECT_EQ(takeTargets().size(), 4u);
}

TEST_F(FetchQuotesOnTheFakePlatform, NoCorridorFailsAndEmptiesTheKeptList) {
  ASSERT_TRUE(call(QuoteType::sendAmount, "100", "PHL").hasValue());
  ASSERT_FALSE(useCase.corridors().empty());
  takeTargets();

  // The platform offers no corridors for USA. The call fails with a locally built error that has
  // no description, field id or request, and the kept list is emptied.
  auto none = call(QuoteType::sendAmount, "100", "USA");
  ASSERT_FALSE(none.hasValue());
  EXPECT_EQ(none.error().error.message, localizedString("tvk_unable_to_retrieve_delivery_method"));
  EXPECT_EQ(none.error().error.code, "NoDeliveryMethodRetrieved");
  EXPECT_FALSE(none.error().error.description);
  EXPECT_FALSE(none.error().error.fieldId);
  EXPECT_FALSE(none.error().request);
  EXPECT_TRUE(useCase.corridors().empty());
  EXPECT_EQ(takeTargets(), (std::vector<std::string>{"/v1/corridors?dstCountryIso3Code=USA"}));

  ASSERT_TRUE(call(QuoteType::sendAmount, "100", "PHL").hasValue());
  // The emptied list means PHL's corridors are fetched again rather than reused.
  EXPECT_EQ(takeTargets().size(), 4u) << "the corridors are asked for again";
}

}  // namespace
}  // namespace tivaro
