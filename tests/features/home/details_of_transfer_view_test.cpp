/*
 * UI tests for the transfer details screen inside a test container session. The screen can be
 * pushed with a transfer already at hand. It can also be launched by transfer id, in which case it
 * fetches the transfer, shows a spinner, and reveals the content one second after the answer. The
 * fixture finds content, error block and spinner by identifier and reads the session's recorded
 * requests and analytics calls. Tests cover the receipt and back buttons, retry after a failure or
 * going offline, the footnote, the navigation bar look and the order of the drawn sections.
 */
#include "features/home/details_of_transfer_view.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/localization.hpp"
#include "features/home/details_of_transfer_rows.hpp"
#include "flow/tivaro_router.hpp"
#include "support/container_session.hpp"
#include "support/snapshots.hpp"
#include "support/screen_probes.hpp"
#include "ui/color_role.hpp"
#include "ui/loading_views.hpp"

namespace tivaro {
namespace {

using namespace platform;
using testing::RecordingAnalyticsClient;

constexpr const char* kReceiptButton = "detailsOfTransferViewReceiptButton";
constexpr const char* kBackButton = "detailsOfTransferViewBackButton";
constexpr const char* kErrorBlock = "detailsOfTransferViewError";
// The fetch path for id T-1. transferRequests counts every request starting with "/v1/transfers/".
constexpr const char* kTransferPath = "/v1/transfers/T-1";

// The SLA id is the only quote field set. nullopt leaves the transfer without a quote, which gives
// an empty delivery time.
std::shared_ptr<Transfer> transferWith(std::optional<std::string> slaId) {
  auto transfer = std::make_shared<Transfer>();
  transfer->transferId = "T-1";
  if (slaId) {
    Quote quote;
    quote.deliverySLA.id = *slaId;
    transfer->quote = quote;
  }
  return transfer;
}

SenderAccount card() {
  SenderAccount account;
  account.accountId = "SA-1";
  return account;
}

// A server failure carrying request id rq-9. Its localizedDescription is what a failed fetch
// records as details.
APIFailure serverFailure() {
  return APIFailure::failure(APIError{"Server down", std::nullopt, std::nullopt, "E500"}, "rq-9");
}

class DetailsOfTransferViewTest : public ::testing::Test, public testing::ContainerScreens {
 protected:
  bool overlayShown() { return testing::spinnerShown(host()); }
  // Content is detected by the receipt button, which is drawn only once a transfer is shown.
  bool contentShown() { return host().exists(byId(kReceiptButton)); }
  bool errorShown() { return host().exists(byId(kErrorBlock)); }
  DetailsOfTransferView* details() { return top<DetailsOfTransferView>(); }

  // The analytics mirror of the events recorded for the fetch.
  std::vector<RecordingAnalyticsClient::Call> fetchRecords() const {
    std::vector<RecordingAnalyticsClient::Call> records;
    for (const auto& call : session.services.analyticsClient->tracked()) {
      if (call.text == "GET /transfers") records.push_back(call);
    }
    return records;
  }
  std::size_t transferRequests() const {
    std::size_t n = 0;
    for (const auto& request : session.services.requests->sent()) {
      // rfind at position 0 is a starts-with test. The home list's request does not start with
      // this prefix.
      if (request.target.rfind("/v1/transfers/", 0) == 0) ++n;  // not the home list
    }
    return n;
  }

  // The main mode's stack with the details pushed over its root.
  std::shared_ptr<ContainerView> pushDetails(std::shared_ptr<Transfer> transfer) {
    // show() then push() leave the details as the second step over the home root. The returned
    // container is the one whose router the tests inspect.
    show();
    push(StateStep::transferDetails(std::move(transfer), card()));
    return root;
  }
};

TEST_F(DetailsOfTransferViewTest, PushedWithATransferShowsItAtOnceAndOpensTheReceiptOnce) {
  const auto transfer = transferWith("SAME_BUSINESS_DAY");
  auto root = pushDetails(transfer);
  ASSERT_NE(details(), nullptr);
  // A transfer passed in needs no fetch: no request, no fetch record and no spinner.
  EXPECT_EQ(transferRequests(), 0u);
  EXPECT_TRUE(fetchRecords().empty());
  EXPECT_FALSE(overlayShown());
  EXPECT_TRUE(contentShown());
  EXPECT_TRUE(host().exists(byText(localizedString("tvk_transfer_details"))));
  EXPECT_EQ(details()->viewModel()->senderAccount.get(), card());
  EXPECT_EQ(tracked().back(), "TransferDetails - Viewed");

  auto* screen = details();
  // The tap pushes a receipt step carrying the same transfer, making the stack two deep. It also
  // resets the view model's nextStep to undefined, so the receipt is not opened a second time.
  ASSERT_TRUE(host().tap(byId(kReceiptButton)));
  // The receipt then tracks its own appearance.
  const auto events = tracked();
  ASSERT_GE(events.size(), 2u);
  EXPECT_EQ(events[events.size() - 2], "TransferDetails - Receipt Tapped");
  EXPECT_EQ(events.back(), "Receipt - Viewed");
  const auto& steps = root->router()->stepsStack();
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_EQ(steps.back().kind(), StateStep::Kind::receipt);
  EXPECT_EQ(steps.back().payloadTransfer(), transfer);
  EXPECT_EQ(host().navigationDepth(), 2u);
  EXPECT_EQ(screen->viewModel()->nextStep.get().kind(), StateStep::Kind::undefined);
}

TEST_F(DetailsOfTransferViewTest, TheFootnoteCarriesTheDeliveryTime) {
  struct Case {
    const char* name;
    std::optional<std::string> sla;  // absent: no quote
    std::string deliveryTime;
  };
  const std::vector<Case> cases = {
      {"known delivery time", "SAME_BUSINESS_DAY", localizedString("tvk_sla_same_business_day")},
      {"unknown delivery time", "SOMETIME", ""},
      {"no quote", std::nullopt, ""},
  };
  // One container serves every case. Each push is popped again, so the next case starts from the
  // home root.
  auto root = session.showContainer();
  session.answerFirstLoad();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    root->router()->push(StateStep::transferDetails(transferWith(c.sla), std::nullopt));
    host().advance(Duration::zero());
    // The superscript one marks the footnote. Its text is tvk_date_available_long_description
    // filled with the SLA's localised delivery time, or with an empty string when the SLA is
    // unknown or absent.
    EXPECT_TRUE(host().exists(byText("\u00B9")));
    EXPECT_TRUE(host().exists(byText(localizedString("tvk_date_available_long_description", {c.deliveryTime}))))
        << host().dump();
    root->router()->pop();
    host().advance(Duration::zero());
  }
}

TEST_F(DetailsOfTransferViewTest, LaunchedByIdFetchesAndShowsTheTransferOneSecondLater) {
  // Launching by id makes the details the root screen and starts the fetch at once.
  session.showContainer("T-1");
  ASSERT_NE(details(), nullptr);
  EXPECT_TRUE(overlayShown());
  EXPECT_FALSE(contentShown());
  ASSERT_TRUE(session.services.requests->isPending(HTTPMethod::GET, kTransferPath));
  EXPECT_EQ(tracked(), std::vector<std::string>{"TransferDetails - Viewed"});

  session.services.requests->answer(HTTPMethod::GET, kTransferPath, R"({"transferId":"T-1"})", "rq-7");
  host().advance(Duration::zero());
  // Recorded when the answer arrives, before the delay.
  const auto records = fetchRecords();
  ASSERT_EQ(records.size(), 1u);
  // A successful fetch records "true" and the transfer id as its details.
  EXPECT_EQ(records[0].properties, (AnalyticsProperties{{"success", "true"}, {"details", "transferId=T-1"}}));
  EXPECT_TRUE(overlayShown());

  // At 0.9 s after the answer the spinner is still up; only at the full second does the content
  // replace it.
  host().advance(Duration(0.9));
  EXPECT_FALSE(contentShown());
  EXPECT_TRUE(overlayShown());
  host().advance(Duration(0.1));
  EXPECT_TRUE(contentShown());
  EXPECT_FALSE(overlayShown());
  EXPECT_EQ(details()->viewModel()->transfer.get()->transferId, "T-1");
  EXPECT_FALSE(details()->viewModel()->senderAccount.get().has_value());
}

TEST_F(DetailsOfTransferViewTest, AnIdThatIsNotAPathSegmentSendsNothingAndShowsTheError) {
  // A slash or a query mark would change the request path. So no transfers request may go out, and
  // the view model holds an "Invalid URL" error instead.
  for (const std::string id : {"T/1", "T?x=1"}) {
    SCOPED_TRACE(id);
    // A fresh session per id keeps one id's requests out of the next id's check.
    testing::ContainerSession fresh;
    fresh.showContainer(id);
    for (const auto& request : fresh.services.requests->sent()) {
      EXPECT_NE(request.target.rfind("/v1/transfers", 0), 0u) << request.target;
    }
    EXPECT_TRUE(fresh.host.exists(byId(kErrorBlock)));
    auto* view = fresh.host.topScreen().viewAs<DetailsOfTransferView>();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->viewModel()->error.get().has_value());
    EXPECT_EQ(view->viewModel()->error.get()->error.message, "Invalid URL");
  }
}

TEST_F(DetailsOfTransferViewTest, AFailedFetchShowsTheErrorBlockAndTheRetryLoadsAgain) {
  session.showContainer("T-1");
  // A failed fetch records "false" with the failure's description, and shows the error block with
  // neither content nor spinner.
  session.services.requests->fail(HTTPMethod::GET, kTransferPath, serverFailure());
  host().advance(Duration::zero());
  EXPECT_TRUE(errorShown());
  EXPECT_TRUE(host().exists(byText(localizedString("tvk_unable_to_load_transfer"))));
  EXPECT_FALSE(overlayShown());
  EXPECT_FALSE(contentShown());
  const auto records = fetchRecords();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].properties,
            (AnalyticsProperties{{"success", "false"}, {"details", serverFailure().localizedDescription()}}));

  // On the root the retry pops nothing and fetches again; the old failure goes with the new load.
  ASSERT_TRUE(host().tap(byText(localizedString("tvk_try_again_lower_case"))));
  // On this screen the retry is tracked as a Done tap.
  EXPECT_EQ(tracked().back(), "TransferDetails - Done Tapped");
  EXPECT_FALSE(errorShown());
  EXPECT_TRUE(overlayShown());
  session.services.requests->answer(HTTPMethod::GET, kTransferPath, R"({"transferId":"T-1"})");
  // One second after the second answer the content shows, and two transfer requests were made in
  // all.
  host().advance(Duration(1.0));
  EXPECT_TRUE(contentShown());
  EXPECT_FALSE(errorShown());
  EXPECT_EQ(transferRequests(), 2u);
}

TEST_F(DetailsOfTransferViewTest, OnTheRootTheReceiptPushesAndPopsAndBackClosesTheModule) {
  auto root = session.showContainer("T-1");
  session.services.requests->answer(HTTPMethod::GET, kTransferPath, R"({"transferId":"T-1"})");
  host().advance(Duration(1.0));
  ASSERT_TRUE(host().tap(byId(kReceiptButton)));
  // The root screen itself is not counted, so the pushed receipt gives depth one and popping it
  // gives depth zero.
  EXPECT_EQ(host().navigationDepth(), 1u);
  EXPECT_EQ(host().topScreen().stepAs<StateStep>()->kind(), StateStep::Kind::receipt);
  root->router()->pop();
  host().advance(Duration::zero());
  EXPECT_EQ(host().navigationDepth(), 0u);
  ASSERT_TRUE(contentShown());

  // Back on the root dismisses the whole module. Analytics is flushed and then reset, in that
  // order, as the last two operations.
  ASSERT_TRUE(host().tap(byId(kBackButton)));
  EXPECT_EQ(session.dismissed, 1);
  EXPECT_EQ(session.rootDismissals, 1);
  const auto operations = session.services.analyticsClient->operations();
  ASSERT_GE(operations.size(), 2u);
  EXPECT_EQ(operations.back(), "reset");
  EXPECT_EQ(operations[operations.size() - 2], "flush");
  const auto events = tracked();
  EXPECT_NE(std::find(events.begin(), events.end(), "TransferDetails - Back Tapped"), events.end());
}

TEST_F(DetailsOfTransferViewTest, OfflineOnAPushedScreenBackIsIgnoredAndTheRetryPops) {
  auto root = pushDetails(transferWith(std::nullopt));
  // Going offline after the push replaces the content with the error block.
  session.connection.goOffline();
  host().advance(Duration::zero());
  EXPECT_TRUE(errorShown());
  EXPECT_FALSE(contentShown());

  // While the error shows, back is ignored: the screen stays and no Back Tapped event is tracked.
  host().tap(byId(kBackButton));
  EXPECT_EQ(host().navigationDepth(), 1u);
  const auto events = tracked();
  EXPECT_EQ(std::count(events.begin(), events.end(), "TransferDetails - Back Tapped"), 0);

  // On a pushed screen the retry pops back to home instead of fetching again.
  ASSERT_TRUE(host().tap(byText(localizedString("tvk_try_again_lower_case"))));
  // The home root tracks its own appearance after the pop.
  EXPECT_EQ(tracked(), (std::vector<std::string>{"Home - Viewed", "TransferDetails - Viewed",
                                                 "TransferDetails - Done Tapped", "Home - Viewed"}));
  EXPECT_EQ(host().navigationDepth(), 0u);
  EXPECT_TRUE(root->router()->stepsStack().empty());
}

TEST_F(DetailsOfTransferViewTest, BackOnAPushedScreenPopsAndAppearingSetsTheBarLook) {
  auto root = pushDetails(transferWith(std::nullopt));
  // Appearing sets the app's navigation bar to a transparent background in the foreground colour
  // with no shadow.
  const auto& bar = host().application().navigationBarAppearance();
  EXPECT_TRUE(bar.transparentBackground);
  EXPECT_EQ(bar.backgroundColor, platform::ViewColor(ColorRole::foreground));
  EXPECT_EQ(bar.shadowColor, platform::ViewColor::clear());
  ASSERT_TRUE(host().tap(byId(kBackButton)));
  EXPECT_EQ(tracked(), (std::vector<std::string>{"Home - Viewed", "TransferDetails - Viewed",
                                                 "TransferDetails - Back Tapped", "Home - Viewed"}));
  EXPECT_EQ(host().navigationDepth(), 0u);
  // Back on a pushed screen only pops; the module is not dismissed.
  EXPECT_EQ(session.dismissed, 0);
}

TEST_F(DetailsOfTransferViewTest, ListsItsSectionsInOrderAndThePaymentMethodOnlyWithAFundingCard) {
  auto transfer = transferWith("SAME_BUSINESS_DAY");
  transfer->confirmationNumber = "TVR-1";
  transfer->quote->transferMethod = "BANK_ACCOUNT";
  transfer->quote->sendAmount.currency.iso3Code = "USD";
  transfer->quote->receiveAmount.currency.iso3Code = "MXN";
  // Recipient details and a funding card give every section something to draw.
  transfer->recipientDetails = RecipientDetails{};
  transfer->recipientDetails->firstName = "Ana";
  transfer->recipientDetails->lastName = "Ruiz";
  SenderAccount funding = card();
  const auto field = [](std::string id, std::string value) {
    AdditionalField f;
    f.id = std::move(id);
    f.value = DynamicFieldValue::string(std::move(value));
    return f;
  };
  funding.fields = {field("PAYMENT_ACCOUNT_NUMBER", "4111111111111234"), field("CARD_BRAND", "VISA"),
                    field("CARD_HOLDER_NAME", "Ana Ruiz")};

  auto root = session.showContainer();
  session.answerFirstLoad();
  root->router()->push(StateStep::transferDetails(transfer, funding));
  host().advance(Duration::zero());
  // Writes snapshot images only when the run asks for them.
  testing::saveSnapshotsIfAsked(host(), "transfer-details");

  // The texts in drawing order.
  std::vector<std::string> texts;
  for (const auto& node : host().findAll(platform::byKind(platform::NodeKind::text))) texts.push_back(node.text());
  // at() gives the index of the first matching text, or texts.size() when absent, so the max check
  // below fails on any missing text.
  const auto at = [&](const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) - texts.begin();
  };
  // The payment section shows the funding card's holder name and "VISA * 1234" after the delivery
  // section.
  const auto order = {at(localizedString("tvk_reference_number")), at(localizedString("tvk_recipient_details_header")),
                      at(localizedString("tvk_legal_name")),       at(localizedString("tvk_delivery_details")),
                      at(localizedString("tvk_bank_account_label")), at(localizedString("tvk_payment_details")),
                      at("Ana Ruiz"),                               at("VISA * 1234"),
                      at(localizedString("tvk_view_receipt_link"))};
  EXPECT_TRUE(std::is_sorted(order.begin(), order.end())) << host().dump();
  EXPECT_LT(*std::max_element(order.begin(), order.end()), static_cast<long>(texts.size())) << host().dump();

  // The lists drawn are kept in the view model.
  const auto& vm = *details()->viewModel();
  // The stored lists equal what the row builders return for the same transfer.
  EXPECT_EQ(vm.initialDetails, transferPaymentRows(transfer.get()));
  EXPECT_EQ(vm.recipientDetails, transferRecipientRows(transfer.get()));
  EXPECT_EQ(vm.deliveryDetails, transferDeliveryRows(transfer.get()));
  root->router()->pop();
  host().advance(Duration::zero());

  // Without a funding account the delivery section stays and the payment details section is left
  // out.
  root->router()->push(StateStep::transferDetails(transfer, std::nullopt));
  host().advance(Duration::zero());
  EXPECT_TRUE(host().exists(byText(localizedString("tvk_delivery_details"))));
  EXPECT_FALSE(host().exists(byText(localizedString("tvk_payment_details"))));
}

}  // namespace
}  // namespace tivaro
