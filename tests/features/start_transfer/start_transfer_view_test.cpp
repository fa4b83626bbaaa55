/*
 * Drives the start-transfer screen inside a container session whose host renders nodes, while the
 * test answers each HTTP request by hand and reads the recorded analytics calls. The fixture
 * launches the screen either as the first screen (a sender without recipients) or pushed over the
 * root. It then settles virtual time and the main queue until both are idle, so each answer's
 * effects are visible before the next check. The verification sheet's content is swapped for a
 * text double that keeps the finish callback, so tests can end verification with success or
 * failure. Tests cover the back buttons, reloading on each appearance, event-before-operation
 * order, step publishing and verification.
 */
#include "features/start_transfer/start_transfer_view.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "features/start_transfer/kyc_sheet_content.hpp"
#include "platform/async/main_queue.hpp"
#include "services/flag_manager.hpp"
#include "support/container_session.hpp"
#include "support/snapshots.hpp"
#include "support/start_transfer_answers.hpp"

namespace tivaro {
namespace {

using namespace platform;
using nlohmann::json;
using testing::kGuatemala;
using testing::kMexico;
using Events = std::vector<std::string>;

class StartTransferViewTest : public ::testing::Test {
 protected:
  StartTransferViewTest() {
    // Only the second callback is kept. It is stored on each build of the sheet, so finishKyc is
    // callable only after the sheet has been shown. The "kycDouble" identifier is how tests tell
    // whether the sheet is on screen.
    registerKycSheetContent([this](std::function<void()>, std::function<void(bool)> finish) {
      finishKyc = std::move(finish);
      return Text("verification").accessibilityIdentifier("kycDouble");
    });
  }
  // The registered closure captures this fixture, so it is cleared here and cannot outlive the
  // fixture into a later test.
  ~StartTransferViewTest() override { registerKycSheetContent(nullptr); }

  // The screen as the first screen of a launch (a sender without recipients), or pushed.
  void launch(bool first) {
    // Set before showContainer, so the flag already holds its value while the container is built
    // and first loads.
    session.services.flags->values[std::string(kHomeScreenV2Flag)] = true;
    root = session.showContainer();
    // Zero recipients makes this screen the first screen of the launch. With one recipient the
    // root shows another screen, and startTransfer is pushed over it.
    session.answerFirstLoad({.recipients = first ? 0 : 1});
    if (!first) root->router()->push(StateStep::startTransfer());
    settle();
    // The model stays null when no StartTransferView node exists; the assertion then prints the
    // host's node tree.
    model = screen() ? screen()->viewModel() : nullptr;
    ASSERT_NE(model, nullptr) << session.host.dump();
  }
  StartTransferView* screen() {
    // Returns the first view node that casts to StartTransferView, or null when none does (for
    // example after the screen has been popped).
    for (const auto& node : session.host.findAll(byKind(NodeKind::view))) {
      if (auto* view = node.viewAs<StartTransferView>()) return view;
    }
    return nullptr;
  }
  // The view models' virtual time and the process main queue (where the quotes use case keeps
  // its corridors), until both are idle.
  void settle() {
    // Each round runs the work due now in virtual time, then drains the main queue. It stops at
    // the first round in which the queue ran nothing, with 20 rounds as an upper bound. The final
    // advance runs view-model work that the last queue pass scheduled.
    for (int i = 0; i < 20; ++i) {
      session.host.advance(Duration::zero());
      if (mainQueue().runUntilIdle() == 0) break;
    }
    session.host.advance(Duration::zero());
  }
  // Answers every request for `target` waiting now (the root screen under a pushed one may have
  // asked the same).
  void answer(const std::string& target, const json& body) {
    // Answers and settles up to four times while a GET for the target is still pending. Settling
    // lets a second asker (the root under a pushed screen) issue its request, which then gets the
    // same body.
    for (int i = 0; i < 4 && session.services.requests->isPending(HTTPMethod::GET, target); ++i) {
      session.services.requests->answer(HTTPMethod::GET, target, body.dump());
      settle();
    }
  }
  void answerSender(const std::string& kycStatus = "APPROVED") {
    // Any kycStatus other than the default, such as "ID_REQUIRED", makes continue open the
    // verification sheet in the tests below.
    answer(testing::kSenderDetailsPath,
           {{"senderId", "S-77"}, {"senderType", "PERSON"}, {"fields", json::array()}, {"kycStatus", kycStatus}});
  }
  void answerQuotes(const testing::Destination& d, std::int64_t amount, const std::string& by = "SEND_AMOUNT") {
    // Both delivery methods are quoted, which is why the screen then shows "2 available".
    for (const auto& method : {"BANK_ACCOUNT", "CASH_PICKUP"}) {
      answer(testing::quoteTarget(d, method, amount, by), testing::quote(d, method, amount));
    }
  }
  // Countries, sender and Mexico's two quotes at 100 dollars.
  void loadMexico(const std::string& kycStatus = "APPROVED") {
    answerSender(kycStatus);
    answer("/v1/countries", testing::countryList({kMexico}));
    answer("/v1/corridors?dstCountryIso3Code=MEX", testing::corridorList(kMexico, {"BANK_ACCOUNT", "CASH_PICKUP"}));
    // Amounts are in minor units: 10000 appears as "100.00" in the send field, and typing "250"
    // later leads to quotes at 25000.
    answerQuotes(kMexico, 10000);
  }
  std::size_t sent(const std::string& prefix) const {
    std::size_t n = 0;
    // Prefix match, so targets with query strings still count toward their path.
    for (const auto& r : session.services.requests->sent()) n += r.target.starts_with(prefix) ? 1 : 0;
    return n;
  }
  // The screen's own events (request outcomes, tracked with "success", left out).
  Events events() const {
    Events names;
    for (const auto& call : session.services.analyticsClient->tracked()) {
      if (!call.properties.contains("success")) names.push_back(call.text);
    }
    return names;
  }
  long count(const std::string& event) const {
    const auto all = events();
    return std::count(all.begin(), all.end(), event);
  }
  TivaroRouter& router() { return *root->router(); }
  TivaroFlowState& flow() { return *root->flowState(); }

  // Built per test. Its services record the requests, analytics calls and flags used above.
  testing::ContainerSession session;
  std::shared_ptr<ContainerView> root;
  // Set by launch; the tests read and write its published state directly.
  std::shared_ptr<StartTransferViewModel> model;
  std::function<void(bool)> finishKyc;
};

// As the first screen, the container dresses the page. The viewed event comes once from the
// container, and the container's back item replaces the screen's own. After loading, the fields
// show Mexico and the quoted amounts. Tapping the container's back item dismisses the whole module
// once.
TEST_F(StartTransferViewTest, AsTheFirstScreenTheContainerDressesItAndQuotesAreLive) {
  launch(true);
  EXPECT_TRUE(model->isStartingPage());
  EXPECT_EQ(flow().lastStep, StateStep::startTransfer());
  EXPECT_EQ(count(StartTransferView::viewedEvent), 1);  // the container's, not the screen's
  EXPECT_FALSE(session.host.exists(byId("startTransferBackButton")));
  EXPECT_TRUE(session.host.exists(byId("rootBackButton")));
  EXPECT_FALSE(session.host.topScreen().backButtonHidden);

  loadMexico();
  EXPECT_EQ(session.host.find(byId("recipientCountryDropdown")).find(byKind(NodeKind::textField)).text(), "Mexico");
  EXPECT_EQ(session.host.find(byId("sendAmountTextField")).text(), "100.00");
  EXPECT_EQ(session.host.find(byId("recipientAmountTextField")).text(), "1700.00");
  EXPECT_EQ(session.host.find(byId("deliveryCountText")).text(), "2 available");
  EXPECT_TRUE(session.host.exists(byId("continueButton")));
  testing::saveSnapshotsIfAsked(session.host, "start-transfer-quoted");
  ASSERT_TRUE(session.host.tap(byId("deliveryMethodDropdown")));
  // Lets the quote sheet finish appearing before its snapshot is taken.
  session.host.advance(Duration(0.2));
  testing::saveSnapshotsIfAsked(session.host, "start-transfer-quote-sheet");
  ASSERT_TRUE(session.host.tap(byId("quoteSelectionBackdrop")));
  // Lets the sheet finish closing, so the back tap below reaches the container and not the
  // backdrop.
  session.host.advance(Duration(0.5));

  // The container's back item closes the module.
  ASSERT_TRUE(session.host.tap(byId("rootBackButton")));
  EXPECT_EQ(session.dismissed, 1);
}

TEST_F(StartTransferViewTest, PushedItHasItsOwnBackAndLoadsAgainOnEveryAppearance) {
  // Pushed, the screen shows its own back button and hides the navigation bar's one.
  launch(false);
  EXPECT_FALSE(model->isStartingPage());
  EXPECT_TRUE(session.host.exists(byId("startTransferBackButton")));
  EXPECT_TRUE(session.host.topScreen().backButtonHidden);
  EXPECT_EQ(count(StartTransferView::viewedEvent), 1);
  // One countries request per appearance: this is the first.
  EXPECT_EQ(sent("/v1/countries"), 1u);
  loadMexico();

  // Back from a screen pushed over it: the title and the countries again.
  router().push(StateStep::cash());
  settle();
  router().pop();
  settle();
  EXPECT_EQ(count(StartTransferView::viewedEvent), 2);
  EXPECT_EQ(sent("/v1/countries"), 2u);
  EXPECT_TRUE(model->state->isLoading.get());

  // Back while that load runs: the choice is cleared, the screen pops, the late answer changes nothing.
  flow().method = TransferType("CASH_PICKUP");
  flow().quote = Quote{};
  ASSERT_TRUE(session.host.tap(byId("startTransferBackButton")));
  EXPECT_EQ(session.host.navigationDepth(), 0u);
  EXPECT_EQ(flow().method, std::nullopt);
  EXPECT_EQ(flow().quote, std::nullopt);
  EXPECT_EQ(count(StartTransferView::backTappedEvent), 1);
  // Two countries arrive after the pop, but the model still holds the single country of the first
  // load, so the late answer is dropped.
  answer("/v1/countries", testing::countryList({kMexico, kGuatemala}));
  EXPECT_EQ(model->state->countries.get().size(), 1u);
}

// For each row, the test snapshots what the operations change before the action. It hooks the
// analytics client to snapshot again when the row's event is tracked. It then checks that the
// event fired the expected number of times with the expected properties, while nothing had changed
// yet, and that something changed afterwards. Rows run in order on one screen, each starting from
// the state the previous row and its answers left.
TEST_F(StartTransferViewTest, EachHandlerTracksItsEventBeforeItsOperation) {
  launch(false);
  // ID_REQUIRED makes the continue row open the verification sheet, which the kyc rows depend on.
  answerSender("ID_REQUIRED");
  answer("/v1/countries", testing::countryList({kMexico, kGuatemala}));
  auto& host = session.host;

  // What the operations change: requests, choice, sheet, error, navigation.
  auto effect = [this] {
    const auto& s = *model->state;
    return std::to_string(session.services.requests->sent().size()) + "|" +
           (s.selectedCountry.get() ? s.selectedCountry.get()->iso3Code : "") + "|" +
           (s.selectedQuote.get() ? s.selectedQuote.get()->methodKey() : "") + "|" + std::to_string(s.showKyc.get()) +
           "|" + std::to_string(s.error.get().has_value()) + "|" + std::to_string(router().navPath.get().count());
  };
  struct Row {
    const char* event;
    std::function<void()> act;
    AnalyticsProperties properties;
    std::function<void()> then;  // the platform's answers that follow
    // How many times the event must be tracked during act; the kyc-closed row expects two.
    std::size_t times = 1;
  };
  const Row rows[] = {
      {StartTransferView::countrySelectedEvent,
       [&] {
         host.tap(byId("recipientCountryDropdown"));
         host.advance(Duration(0.25));
         host.tap(byText("Guatemala"));
         host.advance(Duration(0.25));
       },
       {{"country_id", "GTM"}, {"country_name", "Guatemala"}},
       [&] { answer("/v1/corridors?dstCountryIso3Code=GTM", json::array()); }},
      {StartTransferView::errorTappedEvent, [&] { host.tap(byText("Try again")); }, {},
       [&] { answer("/v1/corridors?dstCountryIso3Code=GTM", json::array()); }},
      {StartTransferView::countrySelectedEvent,
       [&] {
         host.tap(byId("recipientCountryDropdown"));
         host.advance(Duration(0.25));
         host.tap(byText("Mexico"));
         host.advance(Duration(0.25));
       },
       {{"country_id", "MEX"}, {"country_name", "Mexico"}},
       [&] {
         // Mexico restores a corridor with both methods and their quotes, so the rows below have
         // quotes to pick.
         answer("/v1/corridors?dstCountryIso3Code=MEX", testing::corridorList(kMexico, {"BANK_ACCOUNT", "CASH_PICKUP"}));
         answerQuotes(kMexico, 10000);
       }},
      {StartTransferView::quoteSelectedEvent,
       [&] {
         host.tap(byId("deliveryMethodDropdown"));
         host.advance(Duration(0.2));
         host.tap(byId("quoteRowCASH_PICKUP"));
         host.advance(Duration(0.5));
       },
       {{"transfer_method", "CASH_PICKUP"}, {"quote_id", "qh-CASH_PICKUP-10000"}}, [] {}},
      {StartTransferView::sendAmountUpdatedEvent,
       [&] {
         // Six deletions clear "100.00" before "250" is typed; keyboard done commits the edit.
         host.deleteBackward(byId("sendAmountTextField"), 6);
         host.type(byId("sendAmountTextField"), "250");
         host.pressKeyboardDone();
       },
       {{"amount", "250"}}, [&] { answerQuotes(kMexico, 25000); }},
      {StartTransferView::receiveAmountUpdatedEvent,
       [&] {
         host.deleteBackward(byId("recipientAmountTextField"), 7);
         host.type(byId("recipientAmountTextField"), "500");
         host.pressKeyboardDone();
       },
       {{"amount", "500"}}, [&] { answerQuotes(kMexico, 50000, "RECEIVE_AMOUNT"); }},
      {StartTransferView::continueTappedEvent, [&] { host.tap(byId("continueButton")); }, {}, [] {}},
      // A failed verification hides the sheet, whose going away is reported too.
      {StartTransferView::kycClosedEvent,
       [&] {
         // The advance lets the sheet's dismissal finish, so both closing reports are counted
         // within act.
         finishKyc(false);
         host.advance(Duration(1.2));
       },
       {}, [] {}, 2},
      {StartTransferView::backTappedEvent, [&] { host.tap(byId("startTransferBackButton")); }, {}, [] {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.event);
    const std::string before = effect();
    std::optional<std::string> atEvent;
    std::vector<AnalyticsProperties> sentWith;
    session.services.analyticsClient->onCall = [&](const testing::RecordingAnalyticsClient::Call& call) {
      if (call.operation != "track" || call.text != row.event) return;
      // Only the first matching call takes the snapshot, so in the two-event row the state is
      // checked at the first report.
      if (!atEvent) atEvent = effect();
      sentWith.push_back(call.properties);
    };
    row.act();
    // Cleared before the checks, because the hook captures this iteration's locals by reference.
    session.services.analyticsClient->onCall = nullptr;
    ASSERT_EQ(sentWith.size(), row.times) << session.host.dump();
    for (const auto& properties : sentWith) EXPECT_EQ(properties, row.properties);
    EXPECT_EQ(atEvent, before);
    EXPECT_NE(effect(), before);
    // Answers the requests the operation triggered, so the next row starts from a settled screen.
    row.then();
  }
  // The sheet's viewed event was tracked once, from the continue row.
  EXPECT_EQ(count(StartTransferView::kycViewedEvent), 1);
}

// nextStep is a published value the view reacts to. Undefined pushes nothing, and depth stays at
// the one pushed step. Each published cash step pushes once and is reset to undefined. Because of
// that reset, publishing the same step again pushes again, giving depths 2 and then 3.
TEST_F(StartTransferViewTest, PublishedStepsArePushedOnceAndUndefinedIsIgnored) {
  launch(false);
  model->nextStep = StateStep::undefined();
  settle();
  EXPECT_EQ(router().navPath.get().count(), 1u);
  for (std::size_t depth : {2u, 3u}) {
    model->nextStep = StateStep::cash();
    settle();
    EXPECT_EQ(router().navPath.get().count(), depth);
    EXPECT_EQ(model->nextStep.get(), StateStep::undefined());
  }
}

TEST_F(StartTransferViewTest, VerificationSuccessContinuesWithoutASecondContinueEvent) {
  launch(true);
  // ID_REQUIRED makes continue open the sheet instead of going on, so no transfer-fields request
  // is sent yet.
  loadMexico("ID_REQUIRED");
  ASSERT_TRUE(session.host.tap(byId("continueButton")));
  EXPECT_TRUE(session.host.exists(byId("kycDouble")));
  EXPECT_EQ(count(StartTransferView::kycViewedEvent), 1);
  EXPECT_EQ(sent("/v1/transfer-fields"), 0u);

  // Success resumes the continue: transfer fields and recipient fields are each requested once,
  // and the continue event is not tracked a second time.
  finishKyc(true);
  session.host.advance(Duration(1.2));
  settle();
  EXPECT_EQ(sent("/v1/transfer-fields"), 1u);
  EXPECT_EQ(sent("/v1/recipient-fields"), 1u);
  EXPECT_EQ(count(StartTransferView::continueTappedEvent), 1);
  // The sheet went away with the continue: it reports its closing like any other.
  EXPECT_FALSE(session.host.exists(byId("kycDouble")));
  EXPECT_EQ(count(StartTransferView::kycClosedEvent), 1);
}

}  // namespace
}  // namespace tivaro
