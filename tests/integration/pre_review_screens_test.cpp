// The pay-anywhere notice and the additional transfer information against the seeded fake
// platform over loopback: the module launched through Tivaro::shared(), the flow given a
// Guatemalan transfer with the platform's own transfer field set, and the screens driven as a
// person would.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "flow/inject.hpp"
#include "forms/values/string_value.hpp"
#include "services/recipient_use_cases.hpp"
#include "services/transfer_use_cases.hpp"
#include "support/await_result.hpp"
#include "support/loopback_launch.hpp"

namespace tivaro {
namespace {

using platform::byId;
using platform::byText;

// Each test gets its own LoopbackLaunch against a freshly seeded fake platform. The constructor
// changes that seed before any test launches, and the helpers below then read the module's flow
// state and router while the tests drive the host.
class PreReviewScreensTest : public ::testing::Test {
 protected:
  PreReviewScreensTest() {
    // The seed is changed before launch() runs, so the module, once launched, reads a sender whose
    // terms are already accepted.
    module.world->access([](sandbox::SeedData& data) { data.termsAccepted = true; });
  }

  // The choice the start-transfer screen leaves for a bank transfer to José in Guatemala, with
  // the platform's transfer field set for it.
  void chooseGuatemalanTransfer() {
    // The fields come through the module's own use case from the fake platform, so the set handed
    // to the flow is the platform's; the assertion fails the test when the fetch fails or yields
    // no value.
    auto fields = testing::awaitResult(Inject<FetchTransferFieldsUseCase>()->execute("GTM", "GTQ", "BANK_ACCOUNT"));
    ASSERT_TRUE(fields && fields->hasValue());
    const Currency usd{"US Dollar", "USD", "$", 2};
    const Currency gtq{"Guatemalan Quetzal", "GTQ", "Q", 2};
    Quote quote;
    quote.sourceCurrencyIso3Code = "USD";
    quote.destinationCountryISO3Code = "GTM";
    quote.destinationCurrencyISO3Code = "GTQ";
    // Amounts are in minor units with two decimals: 10000 is 100.00 USD and 77215 is 772.15 GTQ,
    // which gives the rate 772.15 / 100.00 = 7.7215; the total cost of 10299 is 299 above the send
    // amount.
    quote.sendAmount = {10000, usd};
    quote.receiveAmount = {77215, gtq};
    quote.totalCost = {10299, usd};
    quote.rate = 7.7215;
    quote.transferMethod = "BANK_ACCOUNT";
    const Corridor corridor{std::nullopt, Country{std::nullopt, "Guatemala", "GTM"}, {usd}, {gtq}, "BANK_ACCOUNT"};
    auto& flow = *module.root()->flowState();
    // This stores the transfer choice as the start-transfer screen would, with the fetched
    // transfer field set; the three trailing arguments are left empty.
    flow.setTransferChoice(TransferType("BANK_ACCOUNT"), quote, Quote::QuoteType::sendAmount, corridor,
                           fields->value().transfer, std::nullopt, std::nullopt, std::nullopt);
    auto recipients = testing::awaitResult(Inject<FetchRecipientListUseCase>()->execute());
    ASSERT_TRUE(recipients && recipients->hasValue());
    // Only recipient rcp-1002 is kept. If it had several BANK_ACCOUNT accounts, the last one in
    // the list would win.
    for (const auto& recipient : recipients->value()) {
      if (recipient.recipientId != "rcp-1002") continue;
      flow.recipient = recipient;
      for (const auto& account : recipient.recipientAccounts.value_or(std::vector<RecipientAccount>{})) {
        if (account.transferMethod == "BANK_ACCOUNT") flow.recipientAccount = account;
      }
    }
    // This fails when the platform has no rcp-1002 or that recipient has no bank account, so the
    // screens below never run on a half-filled flow.
    ASSERT_TRUE(flow.recipient && flow.recipientAccount);
  }

  bool shows(const std::string& id) { return module.host->exists(byId(id)); }
  // The router's step stack, whose back() is the step on screen.
  const std::vector<StateStep>& steps() { return module.root()->router()->stepsStack(); }

  testing::LoopbackLaunch module;
};

TEST_F(PreReviewScreensTest, AnAccountFundedSenderGoesFromTheNoticeToTheFundingAccounts) {
  ASSERT_TRUE(module.launch());
  module.root()->router()->push(StateStep::pany());
  ASSERT_TRUE(module.runUntil([&] { return shows("payAnywhereNoticeScreen"); })) << module.host->dump();
  ASSERT_TRUE(module.host->tap(byId("panyContinueButton")));
  ASSERT_TRUE(module.runUntil([&] { return shows("senderAccountsScreen"); })) << module.host->dump();
  // The default seed's sender is funded by account, so the notice leads to the sender account list
  // with its flag off.
  ASSERT_EQ(steps().back(), StateStep::senderAccountList(false));
  EXPECT_FALSE(steps().back().payloadFlag());
}

TEST_F(PreReviewScreensTest, AnotherSenderFillsTheRequiredTransferFieldsOnTheWayToTheReview) {
  // A card-funded sender takes the other branch after the notice, to the additional information
  // screen.
  module.world->access([](sandbox::SeedData& data) { data.sender["customerFundingSource"] = "CARD"; });
  ASSERT_TRUE(module.launch());
  chooseGuatemalanTransfer();
  module.root()->router()->push(StateStep::pany());
  ASSERT_TRUE(module.runUntil([&] { return shows("payAnywhereNoticeScreen"); })) << module.host->dump();
  ASSERT_TRUE(module.host->tap(byId("panyContinueButton")));
  ASSERT_TRUE(module.runUntil([&] { return shows("additionalInformationScreen"); })) << module.host->dump();
  EXPECT_EQ(steps().back(), StateStep::additionalInfo());
  EXPECT_TRUE(module.host->exists(byText(
      "To deposit the money into José Pérez's bank account in Guatemala, we need a little more information.")));

  // Continue with the fields empty: each required one says so, and the screen stays.
  ASSERT_TRUE(module.host->tap(byId("continueButton")));
  // This runs every queued task the tap caused, so the check that the screen stayed on
  // additionalInfo comes after validation has finished.
  module.queue.runUntilIdle();
  EXPECT_EQ(steps().back(), StateStep::additionalInfo());

  ASSERT_TRUE(module.host->tap(byId("SOURCE_OF_FUNDS")));
  ASSERT_TRUE(module.runUntil([&] { return module.host->exists(byText("Salary")); })) << module.host->dump();
  ASSERT_TRUE(module.host->tap(byText("Salary")));
  ASSERT_TRUE(module.runUntil([&] { return !shows("bottomSheetPanel"); }));
  ASSERT_TRUE(module.host->tap(byId("REMITTANCE_PURPOSE")));
  ASSERT_TRUE(module.runUntil([&] { return module.host->exists(byText("Family support")); }));
  ASSERT_TRUE(module.host->tap(byText("Family support")));
  ASSERT_TRUE(module.runUntil([&] { return !shows("bottomSheetPanel"); }));
  ASSERT_TRUE(module.host->type(byId("RELATIONSHIP_TO_RECIPIENT"), "Brother"));
  // The button ignores a tap within a second of the last one it took.
  bool waited = false;
  // The 1.1 second pause is just past the one-second guard, so the next tap on Continue is taken.
  auto pause = module.queue.schedule(platform::Duration(1.1), [&] { waited = true; });
  ASSERT_TRUE(module.runUntil([&] { return waited; }));
  ASSERT_TRUE(module.host->tap(byId("continueButton")));
  ASSERT_TRUE(module.runUntil([&] { return shows("transferReviewScreen"); })) << module.host->dump();

  const auto& filled = module.root()->flowState()->filledTransferFields;
  ASSERT_TRUE(filled.has_value());
  std::vector<std::string> ids;
  // The filled values keep the order the fields were filled in: the two pickers first, then the
  // typed relationship.
  for (const auto& value : *filled) ids.push_back(value->fieldReadonlyData().id());
  EXPECT_EQ(ids, (std::vector<std::string>{"SOURCE_OF_FUNDS", "REMITTANCE_PURPOSE", "RELATIONSHIP_TO_RECIPIENT"}));
  // The cast to a reference throws if the last value is not a StringValue, which turns a wrong
  // type into a test error.
  EXPECT_EQ(dynamic_cast<StringValue&>(*filled->back()).value(), "Brother");
  // The review lists the entries among the delivery details.
  EXPECT_TRUE(module.runUntil([&] {
    // The review shows the field's label in capitals, next to the chosen option's text.
    return module.host->exists(byText("Family support")) && module.host->exists(byText("RELATIONSHIP TO RECIPIENT"));
  })) << module.host->dump();
}

}  // namespace
}  // namespace tivaro
