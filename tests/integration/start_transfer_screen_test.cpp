// The start-transfer screen against the seeded fake platform over loopback, launched through
// Tivaro::shared() for a sender without recipients, so that it is the first screen: the sender
// picks a destination, compares its live quotes, picks cash pickup in the quote sheet, types an
// amount and continues to the recipient step with the choice stored in the flow state.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>

#include "support/loopback_launch.hpp"

namespace tivaro {
namespace {

using platform::byId;
using platform::byText;

class StartTransferScreenTest : public ::testing::Test {
 protected:
  StartTransferScreenTest() {
    module.world->access([](sandbox::SeedData& data) { data.recipients.clear(); });
  }

  // Launches the module and waits for the screen with its destinations.
  void launch() {
    ASSERT_TRUE(module.launch());
    ASSERT_TRUE(runUntil([&] { return host->exists(byId("startTransferScreen")) && !loading(); })) << host->dump();
  }
  bool runUntil(const std::function<bool()>& done) { return module.runUntil(done); }
  bool loading() { return host->exists(byId("quoteLoadingRow")); }
  // Taps once the control takes the tap (sheets slide in first).
  bool tapWhenReady(platform::Query query) {
    return runUntil([&] { return host->exists(query) && host->tap(query); });
  }
  std::set<std::string> received(const std::string& prefix) const {
    std::set<std::string> targets;
    for (const auto& r : module.server.requests()) {
      if (r.method == "GET" && r.target.starts_with(prefix)) targets.insert(r.target);
    }
    return targets;
  }
  // Mexico chosen and quoted.
  void chooseMexico() {
    ASSERT_TRUE(tapWhenReady(byId("recipientCountryDropdown")));
    ASSERT_TRUE(tapWhenReady(byText("Mexico")));
    ASSERT_TRUE(runUntil([&] { return host->exists(byId("deliveryMethodDropdown")) && !loading(); })) << host->dump();
  }

  testing::LoopbackLaunch module;
  std::shared_ptr<platform::ViewHost>& host = module.host;
  platform::MainQueue& queue = module.queue;
};

TEST_F(StartTransferScreenTest, ADestinationAndAnAmountAreQuotedAndTheChoiceMovesTheFlowOn) {
  launch();
  EXPECT_FALSE(host->exists(byId("sendAmountTextField")));  // several destinations: none chosen yet
  chooseMexico();
  EXPECT_EQ(host->find(byId("sendAmountTextField")).text(), "100.00");

  // Cash pickup picked in the quote sheet.
  ASSERT_TRUE(tapWhenReady(byId("deliveryMethodDropdown")));
  ASSERT_TRUE(tapWhenReady(byId("quoteRowCASH_PICKUP")));
  ASSERT_TRUE(runUntil([&] { return !host->exists(byId("quoteRowCASH_PICKUP")); }));

  // An amount typed and Done pressed: formatted at once, then quoted for that amount.
  ASSERT_TRUE(host->deleteBackward(byId("sendAmountTextField"), 6));
  ASSERT_TRUE(host->type(byId("sendAmountTextField"), "250"));
  ASSERT_TRUE(host->pressKeyboardDone());
  EXPECT_EQ(host->find(byId("sendAmountTextField")).text(), "250.00");
  ASSERT_TRUE(runUntil([&] { return !loading() && host->exists(byId("continueButton")); })) << host->dump();
  EXPECT_TRUE(received("/v1/quote").contains(
      "/v1/quote?srcCurrencyIso3Code=USD&dstCurrencyIso3Code=MXN&dstCountryIso3Code=MEX&quoteBy=SEND_AMOUNT"
      "&amount=25000&transferMethod=CASH_PICKUP"));
  EXPECT_EQ(host->find(byId("sendAmountTextField")).text(), "250.00");

  ASSERT_TRUE(host->tap(byId("continueButton")));
  const auto root = module.root();
  ASSERT_NE(root, nullptr);
  // The recipient step is pushed over this screen (whichever screen builds it).
  ASSERT_TRUE(runUntil([&] {
    const auto& steps = root->router()->stepsStack();
    return steps.size() == 1 && steps.back() == StateStep::recipient();
  })) << host->dump();
  const auto& flow = *root->flowState();
  EXPECT_EQ(flow.method, TransferType("CASH_PICKUP"));
  ASSERT_TRUE(flow.quote);
  EXPECT_EQ(flow.quote->transferMethod, "CASH_PICKUP");
  EXPECT_EQ(flow.quote->sendAmount.value, 25000);
  EXPECT_EQ(flow.quoteBy, Quote::QuoteType::sendAmount);
  ASSERT_TRUE(flow.usedCorridor);
  EXPECT_EQ(flow.usedCorridor->destinationCountry.iso3Code, "MEX");
  EXPECT_EQ(flow.usedCorridor->transferMethod, "CASH_PICKUP");
  ASSERT_TRUE(flow.recipientFields);
  EXPECT_FALSE(flow.recipientFields->empty());
  EXPECT_EQ(received("/v1/transfer-fields").size(), 1u);

  Tivaro::shared().close();
  queue.runUntilIdle();
}

TEST_F(StartTransferScreenTest, ASenderWhoMustShowDocumentsSeesTheVerificationSheetFirst) {
  module.world->access([](sandbox::SeedData& data) { data.sender["kycStatus"] = "ID_REQUIRED"; });
  launch();
  chooseMexico();
  ASSERT_TRUE(tapWhenReady(byId("continueButton")));
  ASSERT_TRUE(runUntil([&] { return host->exists(byId("KYCOnboardingContinueButton")); })) << host->dump();
  queue.runUntilIdle();
  EXPECT_TRUE(received("/v1/transfer-fields").empty());
  EXPECT_TRUE(received("/v1/recipient-fields").empty());

  Tivaro::shared().close();
  queue.runUntilIdle();
}

}  // namespace
}  // namespace tivaro
