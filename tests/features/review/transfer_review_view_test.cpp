/*
 * Tests the full review screen as the factory builds it inside a container session: sending, the
 * progress cover and its size, the step that follows a finished transfer, the error actions, the
 * quote-changed alert and the legal sheets. The fixture registers a TransferRepository whose
 * submitter records each submission with its completion callback, so each test decides when and
 * how the host answers. Transfer and corridor GET requests are answered or failed through scripted
 * requests. The constructor fills the flow state before open() pushes the start-transfer step and
 * then the review step. settle() drains the virtual scheduler and the main queue.
 */
#include "features/review/transfer_review_view.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/localization.hpp"
#include "features/review/quote_changed_view.hpp"
#include "forms/form_factory.hpp"
#include "platform/async/main_queue.hpp"
#include "platform/text/locale.hpp"
#include "platform/ui/node_data.hpp"
#include "services/transfer_repository.hpp"
#include "support/container_session.hpp"
#include "support/snapshots.hpp"
#include "ui/main_screen.hpp"

namespace tivaro {
namespace {

using nlohmann::json;
using namespace platform;

Currency reviewUsd() { return {"US dollar", "USD", "$", 2}; }
Currency reviewMxn() { return {"Mexican peso", "MXN", "$", 2}; }

// Sends 10000 hundredths, which the screen shows as "$100.00 USD", at a rate of 17 with one 299
// fee. The method decides the step after the transfer.
Quote reviewQuote(std::string method, double receive = 170000) {
  Quote q;
  q.sourceCurrencyIso3Code = "USD";
  q.destinationCountryISO3Code = "MEX";
  q.destinationCurrencyISO3Code = "MXN";
  q.sendAmount = {10000, reviewUsd()};
  q.receiveAmount = {receive, reviewMxn()};
  q.totalCost = {10299, reviewUsd()};
  q.rate = 17;
  q.adjustments = {Adjustment{"Fee", {299, reviewUsd()}}};
  q.transferMethod = std::move(method);
  return q;
}

// Serializes a quote with the platform JSON encoder and parses it back, so it can be embedded in a
// scripted transfer response body.
json quoteJson(const Quote& q) { return json::parse(*platform::encodeJsonText(q)); }

Corridor corridor(std::string method = "BANK_ACCOUNT") {
  return Corridor{std::nullopt, Country{std::nullopt, "Mexico", "MEX"}, {reviewUsd()}, {reviewMxn()}, std::move(method)};
}

// The review screen as the factory builds it on a container session's virtual time; the host
// answers submissions through a recorded submitter, the platform through scripted requests.
class ReviewScreenTest : public ::testing::Test {
 protected:
  // One recorded send. Calling done with an id or an APIFailure plays the host's answer.
  struct Submission {
    std::shared_ptr<Tivaro::TransferRequest> request;
    std::function<void(platform::Result<std::string, APIFailure>)> done;
  };

  ReviewScreenTest() {
    // In container scope, the container keeps one repository for the session, so every send
    // reaches the same recording submitter.
    session.container
        ->registerService<TransferRepositoryProtocol>([this](Resolver& r) {
          return std::make_shared<TransferRepository>(
              r.resolve<Requestable>(), [this](std::shared_ptr<Tivaro::TransferRequest> request, auto done) {
                submissions.push_back({std::move(request), std::move(done)});
              });
        })
        .inObjectScope(ObjectScope::container);
    root = session.showContainer();
    // The first load is answered before the flow state is filled, so the values set below are the
    // ones the review reads.
    session.answerFirstLoad();
    RecipientData recipient;
    recipient.recipientId = "R-1";
    recipient.firstName = "Ana";
    flow().recipient = recipient;
    RecipientAccount account;
    account.recipientAccountId = "A-1";
    account.transferMethod = "BANK_ACCOUNT";
    flow().recipientAccount = account;
    flow().quote = reviewQuote("BANK_ACCOUNT");
    flow().usedCorridor = corridor();
    SenderAccount card;
    card.accountId = "CARD-1";
    flow().senderAccount = card;
  }

  TivaroFlowState& flow() { return *root->flowState(); }
  TivaroRouter& router() { return *root->router(); }
  testing::ScriptedRequestable& requests() { return *session.services.requests; }
  // Pushes the start-transfer step and then the review step, as the flow would, and returns the
  // top view as a review. Callers check it against null.
  TransferReviewView* open() {
    router().push(StateStep::startTransfer());
    router().push(StateStep::review());
    settle();
    return host().topScreen().viewAs<TransferReviewView>();
  }
  testing::ModuleTestHost& host() { return session.host; }
  // The view models' virtual queue and the process main queue, until both are idle.
  void settle() {
    // Work on one queue can schedule work on the other, so up to 20 rounds run until the main
    // queue finds nothing to run. The zero advance then fires timers that are already due.
    for (int i = 0; i < 20; ++i) {
      host().scheduler().runUntilIdle();
      if (platform::mainQueue().runUntilIdle() == 0) break;
    }
    host().advance(Duration::zero());
  }
  void answerTransfer(const std::string& id, const std::string& method = "BANK_ACCOUNT") {
    // The quote's method inside the fetched transfer decides where the flow goes next;
    // PUSH_TO_CARD leads to the branding step.
    json transfer{{"transferId", id}, {"quote", quoteJson(reviewQuote(method))}};
    requests().answer(HTTPMethod::GET, "/v1/transfers/" + id, transfer.dump(), "rq-get");
    settle();
  }
  std::vector<std::string> tracked() const {
    std::vector<std::string> names;
    for (const auto& call : session.services.analyticsClient->tracked()) names.push_back(call.text);
    return names;
  }
  std::size_t trackedCount(const std::string& event) const {
    std::size_t n = 0;
    for (const auto& name : tracked()) n += name == event ? 1 : 0;
    return n;
  }
  std::size_t sentTo(const std::string& target) const {
    std::size_t n = 0;
    for (const auto& r : session.services.requests->sent()) n += r.target == target ? 1 : 0;
    return n;
  }
  std::string topCase() {
    const auto* step = host().topScreen().stepAs<StateStep>();
    // Reads "root" when the top screen carries no step.
    return step ? std::string(step->caseName()) : "root";
  }

  ScopedLocale locale{"en_US"};
  testing::ContainerSession session;
  std::shared_ptr<ContainerView> root;
  std::vector<Submission> submissions;
};

TEST_F(ReviewScreenTest, SendCoversTheScreenAndMovesOnSixSecondsAfterTheCoverAppeared) {
  auto* review = open();
  ASSERT_NE(review, nullptr);
  const auto& vm = *review->viewModel();
  EXPECT_TRUE(host().exists(byText("$100.00 USD")));
  EXPECT_EQ(trackedCount(TransferReviewView::viewedEvent), 1u);
  testing::saveSnapshotsIfAsked(host(), "transfer-review");

  ASSERT_TRUE(host().tap(byId("sendTransferButton")));
  EXPECT_TRUE(host().exists(byId("transferProgressCover")));
  testing::saveSnapshotsIfAsked(host(), "transfer-review-progress");
  EXPECT_TRUE(host().topScreen().navigationBarHidden);
  EXPECT_TRUE(host().find(byId("recipientGetsCard")).disabled());
  ASSERT_EQ(submissions.size(), 1u);

  submissions[0].done(std::string("T-1"));
  settle();
  answerTransfer("T-1");
  EXPECT_TRUE(vm.isTransferFinished.get());
  // The move happens exactly six seconds after the cover appeared: at 5.99 seconds the review is
  // still on top.
  host().advance(Duration(5.99));
  EXPECT_EQ(topCase(), "review");
  host().advance(Duration(0.01));
  EXPECT_EQ(topCase(), "transfer");
  EXPECT_EQ(host().topScreen().stepAs<StateStep>()->payloadTransfer()->transferId, "T-1");
  // After the move, nextStep is reset and loading stays on for half a second more.
  EXPECT_EQ(vm.nextStep.get().caseName(), "undefined");
  EXPECT_TRUE(vm.isTransferLoading.get());
  host().advance(Duration(0.5));
  EXPECT_FALSE(vm.isTransferLoading.get());
  EXPECT_EQ(submissions.size(), 1u);
  router().pop();
  settle();
  EXPECT_EQ(topCase(), "review");
  // Coming back to the review does not track its viewed event a second time.
  EXPECT_EQ(trackedCount(TransferReviewView::viewedEvent), 1u);
}

// The cover takes the main screen's size read once for the process, whatever size the host's
// view has now.
TEST_F(ReviewScreenTest, TheProgressCoverHasTheMainScreensSize) {
  // The cover is expected at the process main screen's 375 by 812, not the host's 390 by 844.
  ScopedMainScreenSize mainScreen(Size{375, 812});
  host().recording().screen->setScreenSize({390, 844});
  open();
  ASSERT_TRUE(host().tap(byId("sendTransferButton")));
  const auto* frame = host().find(byId("transferProgressCover")).modifier<platform::detail::FrameMod>();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->frame.width, 375);
  EXPECT_EQ(frame->frame.height, 812);
}

TEST_F(ReviewScreenTest, APushToCardTransferEndsOnTheBrandingStep) {
  open();
  ASSERT_TRUE(host().tap(byId("sendTransferButton")));
  submissions.at(0).done(std::string("T-2"));
  settle();
  answerTransfer("T-2", "PUSH_TO_CARD");
  // The full six seconds move the flow on to the branding step, which the PUSH_TO_CARD method
  // chose.
  host().advance(Duration(6.0));
  EXPECT_EQ(topCase(), "visaBranding");
}

TEST_F(ReviewScreenTest, ASecondSendDuringASubmissionOnlyTracks) {
  auto* review = open();
  // The second tap comes while the first submission is still unanswered, so it adds only an event.
  review->continueTapped();
  review->continueTapped();
  EXPECT_EQ(trackedCount(TransferReviewView::continueTappedEvent), 2u);
  EXPECT_EQ(submissions.size(), 1u);
  EXPECT_TRUE(review->viewModel()->backButtonIsDisabled.get());
}

TEST_F(ReviewScreenTest, TheErrorActionByError) {
  auto* review = open();
  auto& vm = *review->viewModel();
  // No error: a plain retry.
  review->errorActionTapped();
  EXPECT_EQ(submissions.size(), 1u);
  EXPECT_EQ(tracked().back(), TransferReviewView::errorActionTappedEvent);

  // The network text only tracks.
  submissions[0].done(APIFailure::networkError());
  settle();
  ASSERT_TRUE(vm.error.get());
  review->errorActionTapped();
  EXPECT_EQ(tracked().back(), TransferReviewView::errorNetworkActionTappedEvent);
  EXPECT_EQ(submissions.size(), 1u);

  // Any other refusal resubmits, through the banner's button after its fifth of a second.
  vm.error = APIFailure::hostRejection("CARD_DECLINED", "Card declined");
  vm.tryAgainError = true;
  settle();
  ASSERT_TRUE(host().tap(byText(localizedString("tvk_error_try_again"))));
  host().advance(Duration(0.2));
  EXPECT_EQ(submissions.size(), 2u);
  EXPECT_EQ(tracked().back(), TransferReviewView::errorActionTappedEvent);
  EXPECT_FALSE(vm.backButtonIsDisabled.get());

  // Once the host has an id, a retry fetches that transfer again.
  submissions[1].done(std::string("T-3"));
  settle();
  requests().fail(HTTPMethod::GET, "/v1/transfers/T-3", APIFailure::hostRejection("X", "Fetch failed"));
  settle();
  // The host already gave the id T-3, so the retry fetches that transfer again instead of
  // submitting, giving two GETs for it.
  review->errorActionTapped();
  settle();
  EXPECT_EQ(submissions.size(), 2u);
  EXPECT_EQ(sentTo("/v1/transfers/T-3"), 2u);

  // An unverified identity: back enabled first, then the flow starts over.
  vm.backButtonIsDisabled = true;
  vm.error = APIFailure::hostRejection("IdentityVerificationRequired", "Verify your identity");
  bool backEnabledAtReset = false;
  // The observer records whether back was already enabled at the moment the flow identifier
  // changed, which proves the order of the two steps.
  auto watchReset = router().flowIdentifier.didChange().observe(
      [&] { backEnabledAtReset = !vm.backButtonIsDisabled.get(); });
  review->errorActionTapped();
  EXPECT_TRUE(backEnabledAtReset);
  EXPECT_EQ(tracked().back(), TransferReviewView::errorKycActionTappedEvent);
  // Starting over empties the router's step stack.
  EXPECT_TRUE(router().stepsStack().empty());
  EXPECT_EQ(submissions.size(), 2u);
}

TEST_F(ReviewScreenTest, AChangedQuoteShowsTheAlertAndKeepsTheCoverAway) {
  auto* review = open();
  const auto& vm = *review->viewModel();
  ASSERT_TRUE(host().tap(byId("sendTransferButton")));
  // A QuoteAmountChanged refusal turns on quoteChanged and keeps loading on, but the cover stays
  // away.
  submissions.at(0).done(APIFailure::hostRejection("QuoteAmountChanged", "The quote has changed."));
  settle();
  EXPECT_TRUE(vm.quoteChanged.get());
  EXPECT_TRUE(vm.isTransferLoading.get());
  EXPECT_FALSE(host().exists(byId("transferProgressCover")));
  EXPECT_TRUE(host().exists(byText(localizedString("tvk_expired_exchange_rate"))));
  // The scroll reader targets the warning header, so the alert is scrolled into view.
  EXPECT_EQ(host().find(byKind(NodeKind::scrollReader)).scrollTarget()->id, "warningHeaderView");
  EXPECT_TRUE(host().find(byId("sendTransferButton")).disabled());
  EXPECT_EQ(host().find(byId("youPayCard")).modifier<detail::OpacityMod>()->value, 0.5);
  EXPECT_EQ(trackedCount(QuoteChangedView::viewedEvent), 1u);
  testing::saveSnapshotsIfAsked(host(), "transfer-review-quote-changed");

  // The screen takes input again once the automatic re-quote has ended and the progress view
  // (never shown) has run out its course.
  const std::string corridors = "/v1/corridors?dstCountryIso3Code=MEX";
  settle();
  // The automatic re-quote asks for the corridors. Failing it and then advancing past the
  // six-second course frees the screen.
  ASSERT_TRUE(requests().isPending(HTTPMethod::GET, corridors));
  requests().fail(HTTPMethod::GET, corridors, APIFailure::networkError());
  host().advance(Duration(6.5));
  settle();
  EXPECT_FALSE(vm.isTransferLoading.get());
  EXPECT_FALSE(vm.isLoading.get());

  // New rates: the interactor re-quotes.
  const std::size_t before = sentTo(corridors);
  ASSERT_TRUE(host().tap(byId("quoteChangedNewRatesButton")));
  settle();
  EXPECT_GT(sentTo(corridors), before);

  // A new transfer: back to the start-transfer step (once the re-quote has ended).
  requests().fail(HTTPMethod::GET, corridors, APIFailure::networkError());
  settle();
  ASSERT_TRUE(host().tap(byId("quoteChangedNewTransferButton")));
  settle();
  EXPECT_EQ(topCase(), "startTransfer");
}

TEST_F(ReviewScreenTest, LegalLinksOpenAndCloseTheSheet) {
  auto* review = open();
  // Link 0 of the legal text opens the terms sheet.
  ASSERT_TRUE(host().tapLink(byId("politicsText"), 0));  // the terms of use
  EXPECT_TRUE(review->showSheet());
  EXPECT_EQ(review->showingSheet(), TermsSheet::terms);
  ASSERT_TRUE(host().topPresentation());
  ASSERT_TRUE(host().tap(byId("termsSheetCloseButton")));
  // The privacy and bank-policy sheets are opened and closed directly through the view's methods.
  review->legalLinkTapped(TermsSheet::privacy);
  review->legalSheetDismissed();
  review->legalLinkTapped(TermsSheet::bankPolicy);
  review->legalSheetDismissed();
  EXPECT_FALSE(review->showSheet());
  EXPECT_EQ(review->showingSheet(), TermsSheet::none);
  const std::vector<std::string> expected{TransferReviewView::termsTappedEvent, TransferReviewView::termsClosedEvent,
                                          TransferReviewView::privacyTappedEvent, TransferReviewView::privacyClosedEvent};
  const auto all = tracked();
  // Only the last four events are compared. The bank-policy opening adds none of them, so the
  // privacy events close the list.
  EXPECT_EQ(std::vector<std::string>(all.end() - 4, all.end()), expected);
}
}  // namespace
}  // namespace tivaro
