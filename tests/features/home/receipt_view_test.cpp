/*
 * Tests the receipt screen pushed on the container's router. The factory builds it with its
 * transfer and tracks a viewed event on each build. The transfer panel and sections are laid out
 * in a fixed vertical order. The delivery section replaces the method row only for an exact
 * "CASH_PICKUP" method. Both buttons hide while a screenshot is captured, and back and done each
 * track their own event before returning to the transfer details. showReceipt reaches the receipt
 * through the details screen's receipt button, so there is a details screen to return to.
 */
#include "features/home/receipt_view.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/localization.hpp"
#include "features/home/details_of_transfer_view.hpp"
#include "flow/tivaro_router.hpp"
#include "sdk/tivaro_view_factory.hpp"
#include "support/container_session.hpp"
#include "support/fake_host.hpp"
#include "support/snapshots.hpp"

namespace tivaro {
namespace {

using namespace platform;

constexpr const char* kDownloadButton = "receiptDownloadButton";
constexpr const char* kDoneButton = "receiptDoneButton";
constexpr const char* kReceiptBackButton = "receiptBackButton";

Currency dollars() {
  Currency c;
  c.iso3Code = "USD";
  c.symbol = "$";
  c.decimalPlaces = 2;
  return c;
}

// With no method there is no quote, so the rows have no values, not even the confirmation number.
std::shared_ptr<Transfer> receiptTransferBy(std::optional<std::string> method) {
  auto transfer = std::make_shared<Transfer>();
  transfer->transferId = "T-1";
  transfer->confirmationNumber = "TVR-77";
  if (method) {
    Quote quote;
    quote.transferMethod = *method;
    quote.destinationCountryISO3Code = "MEX";
    quote.sendAmount = {10000, dollars()};
    quote.receiveAmount = {10000, dollars()};
    quote.totalCost = {10000, dollars()};
    transfer->quote = quote;
  }
  return transfer;
}

class ReceiptViewTest : public ::testing::Test, public testing::ContainerScreens {
 protected:
  ReceiptView* receipt() { return top<ReceiptView>(); }

  std::vector<std::string> trackedSince(std::size_t first) const {
    const auto names = tracked();
    return std::vector<std::string>(names.begin() + static_cast<long>(first), names.end());
  }

  // The home root, the transfer's details over it and its receipt over those.
  void showReceipt(std::shared_ptr<Transfer> transfer) {
    // The home root comes first, then the transfer details, then the receipt opened by tapping the
    // details screen's receipt button.
    show();
    push(StateStep::transferDetails(transfer, std::nullopt));
    ASSERT_TRUE(host().tap(byId("detailsOfTransferViewReceiptButton")));
    host().advance(Duration::zero());
    ASSERT_NE(receipt(), nullptr) << host().dump();
  }

  // The page's parts that are shown, top to bottom.
  std::vector<std::string> partsShown() {
    // Each part that exists is paired with the top of its frame and sorted by it, so the result
    // follows the layout rather than this list. Parts that are absent are left out.
    std::vector<std::pair<double, std::string>> found;
    for (const char* id : {"receiptTransferPanel", "receiptSenderSection", "receiptRecipientSection",
                           "receiptDeliverySection", kDoneButton, "receiptDisclosures"}) {
      auto node = host().find(byId(id));
      if (node.exists()) found.emplace_back(node.frame().y, id);
    }
    std::sort(found.begin(), found.end());
    std::vector<std::string> ids;
    for (auto& [y, id] : found) ids.push_back(id);
    return ids;
  }
};

// Building twice adds exactly one "Receipt - Viewed" event per build. The view model holds the
// given transfer, and no save has been recorded yet.
TEST_F(ReceiptViewTest, TheFactoryBuildsTheScreenWithItsTransferAndViewedEventBeforeTheFirstDrawing) {
  session.showContainer();
  session.answerFirstLoad();
  const auto transfer = receiptTransferBy("BANK_ACCOUNT");
  for (int assembly = 1; assembly <= 2; ++assembly) {
    auto view = testing::viewIn<ReceiptView>(
        TivaroViewFactory().makeView(StateStep::receipt(transfer), Inject<TivaroRouter>().wrappedValue()));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->viewModel()->transfer.get(), transfer);
    EXPECT_FALSE(view->viewModel()->successSaved.get().has_value());
    EXPECT_EQ(trackedCount("Receipt - Viewed"), assembly);
  }
}

TEST_F(ReceiptViewTest, ShowsTheTransferRowsAndTheDeliverySectionOnlyForCashPickup) {
  struct Case {
    const char* name;
    std::shared_ptr<Transfer> transfer;
    bool delivery;
  };
  // The method match is exact, so "cash_pickup" in lower case gets no delivery section. Neither
  // does a transfer without a quote.
  const std::vector<Case> cases = {
      {"cash pickup", receiptTransferBy("CASH_PICKUP"), true},
      {"bank account", receiptTransferBy("BANK_ACCOUNT"), false},
      {"lower-case method", receiptTransferBy("cash_pickup"), false},
      {"no quote", receiptTransferBy(std::nullopt), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh session per case keeps screens and tracked events from carrying over between cases.
    testing::ContainerSession fresh;
    auto container = fresh.showContainer();
    fresh.answerFirstLoad();
    container->router()->push(StateStep::receipt(c.transfer));
    fresh.host.advance(Duration::zero());
    EXPECT_EQ(fresh.host.exists(byId("receiptDeliverySection")), c.delivery);
    EXPECT_TRUE(fresh.host.exists(byText(localizedString("tvk_receipt_title"))));
    EXPECT_TRUE(fresh.host.exists(byText(localizedString("tvk_reference_number"))));
    // Without a quote there are no rows to take values from.
    EXPECT_EQ(fresh.host.exists(byText("TVR-77")), c.transfer->quote.has_value());
    // The method row gives way to the delivery section for a cash pickup.
    EXPECT_EQ(fresh.host.find(byId("receiptTransferPanel")).find(byText(localizedString("tvk_method"))).exists(),
              !c.delivery);
    EXPECT_TRUE(fresh.host.exists(byId(kDownloadButton)));
    EXPECT_TRUE(fresh.host.exists(byId(kDoneButton)));
  }
}

TEST_F(ReceiptViewTest, WithoutATransferTheHeaderEmptyRowsAndDoneButtonShow) {
  root = session.showContainer();
  session.answerFirstLoad();
  root->router()->push(StateStep::receipt(nullptr));
  host().advance(Duration::zero());
  ASSERT_NE(receipt(), nullptr);
  EXPECT_TRUE(host().exists(byText(localizedString("tvk_you_pay"))));
  // With no transfer there is no delivery section, and the done button sits between the recipient
  // section and the disclosures.
  EXPECT_EQ(partsShown(), (std::vector<std::string>{"receiptTransferPanel", "receiptSenderSection",
                                                    "receiptRecipientSection", kDoneButton, "receiptDisclosures"}));
}

// While capturing, both buttons are removed and the remaining parts keep their order. Clearing the
// flag puts the done button back just above the disclosures.
TEST_F(ReceiptViewTest, WhileCapturingNeitherButtonShowsAndThePartsKeepTheirOrder) {
  showReceipt(receiptTransferBy("CASH_PICKUP"));
  receipt()->isCapturingScreenshot.set(true);
  host().advance(Duration::zero());
  EXPECT_FALSE(host().exists(byId(kDownloadButton)));
  EXPECT_FALSE(host().exists(byId(kDoneButton)));
  EXPECT_EQ(partsShown(), (std::vector<std::string>{"receiptTransferPanel", "receiptSenderSection",
                                                    "receiptRecipientSection", "receiptDeliverySection",
                                                    "receiptDisclosures"}));
  receipt()->isCapturingScreenshot.set(false);
  host().advance(Duration::zero());
  EXPECT_EQ(partsShown(), (std::vector<std::string>{"receiptTransferPanel", "receiptSenderSection",
                                                    "receiptRecipientSection", "receiptDeliverySection", kDoneButton,
                                                    "receiptDisclosures"}));
}

// Each tap tracks only its own event. Both leave one step on the stack, the transfer details,
// whose receipt button shows again.
TEST_F(ReceiptViewTest, BackAndDoneEachSendTheirOwnEventAndReturnToTheDetails) {
  const auto transfer = receiptTransferBy("BANK_ACCOUNT");
  showReceipt(transfer);
  testing::saveSnapshotsIfAsked(host(), "receipt");
  const auto before = tracked().size();
  ASSERT_TRUE(host().tap(byId(kReceiptBackButton)));
  host().advance(Duration::zero());
  EXPECT_EQ(trackedSince(before),
            std::vector<std::string>{"Receipt - Back Tapped"});
  EXPECT_EQ(root->router()->stepsStack().size(), 1u);
  EXPECT_TRUE(host().exists(byId("detailsOfTransferViewReceiptButton")));

  ASSERT_TRUE(host().tap(byId("detailsOfTransferViewReceiptButton")));
  host().advance(Duration::zero());
  const auto reopened = tracked().size();
  ASSERT_TRUE(host().tap(byId(kDoneButton)));
  host().advance(Duration::zero());
  EXPECT_EQ(trackedSince(reopened),
            std::vector<std::string>{"Receipt - Done Tapped"});
  EXPECT_EQ(root->router()->stepsStack().size(), 1u);
  EXPECT_EQ(root->router()->stepsStack().back().kind(), StateStep::Kind::transferDetails);
  EXPECT_TRUE(host().exists(byId("detailsOfTransferViewReceiptButton")));
}

}  // namespace
}  // namespace tivaro
