/*
 * Tests drive the transfer status interactor, with its presenter and view-model state, on the
 * container session's virtual clock. Scripted request answers stand in for the platform. Each
 * scene builds the interactor from a decoded transfer and may wire the presenter and state. It
 * then advances time so queued work and the refresh timer run, and answers or fails pending
 * requests between steps. Assertions read the state's observable values, request counts per method
 * and target, the logger's posted events and the analytics "success" flags. The last test runs the
 * same wiring over loopback against a seeded fake platform on the real main queue.
 */
#include "features/review/transfer_success_interactor.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "features/review/transfer_success_presenter.hpp"
#include "features/review/transfer_success_view_model.hpp"
#include "platform/async/main_queue.hpp"
#include "services/api_request.hpp"
#include "support/container_session.hpp"
#include "support/recording_logger.hpp"
#include "support/seeded_session.hpp"

namespace tivaro {
namespace {

using platform::Duration;
using testing::ScriptedRequestable;

// Targets that sentCount, isPending, answer and fail match exactly, for transfer "T-1" only.
constexpr const char* kTransferPath = "/v1/transfers/T-1";
constexpr const char* kCancelPath = "/v1/transfers/T-1/cancel";

// Minimal transfer body as text. For example, transferJson("Pending", true) has transferId "T-1",
// status "Pending" and canCancel true.
std::string transferJson(const std::string& status, bool canCancel) {
  return nlohmann::json{{"transferId", "T-1"}, {"status", status}, {"canCancel", canCancel}}.dump();
}

// Moves the decoded value into a shared transfer, so the tests can compare the state, the
// interactor and step payloads against it by pointer.
std::shared_ptr<Transfer> decodeTransfer(const std::string& json) {
  auto decoded = platform::decodeJsonText<Transfer>(json);
  return std::make_shared<Transfer>(std::move(decoded).value());
}

// The failure carries code "E1" and request id "rq-f" by default. Passing std::nullopt gives a
// failure with no request id, which the cancel test sees logged as "Unavailable".
APIFailure interactorFailure(const std::string& message, std::optional<std::string> request = "rq-f") {
  return APIFailure::failure(APIError{message, std::nullopt, std::nullopt, "E1"}, std::move(request));
}


// The status scene on a container session's virtual time: view state, presenter and interactor
// wired as the screen's assembly wires them, over scripted platform answers.
class TransferSuccessSceneTest : public ::testing::Test {
 protected:
  // Set before any scene is built, so the cancel body carries senderId "S-1".
  TransferSuccessSceneTest() { session.config->setSenderId("S-1"); }

  // The interactor's second constructor argument is always null here. With withPresenter false,
  // nothing connects the interactor to `state`, which lets a test check that requests and events
  // happen without any display.
  void makeScene(std::shared_ptr<Transfer> shown, bool withPresenter = true,
                 std::optional<std::vector<CashPickupFields>> cashPickup = std::nullopt,
                 std::optional<SenderAccount> senderAccount = std::nullopt) {
    interactor = std::make_shared<TransferSuccessInteractor>(std::move(shown), nullptr, std::move(cashPickup),
                                                             std::move(senderAccount));
    // The interactor reaches the state only through presenter->viewModel, so both links are needed
    // for any state write.
    if (withPresenter) {
      interactor->presenter = presenter;
      presenter->viewModel = state;
    }
  }

  // advance(0) runs work queued for the current instant without moving the clock; answers are
  // delivered only on such a run.
  void advance(double seconds) { session.host.advance(Duration(seconds)); }
  ScriptedRequestable& requests() { return *session.services.requests; }
  // Counts every request sent so far, answered or still pending, whose method and target both
  // match.
  std::size_t sentCount(HTTPMethod method, const std::string& target) {
    std::size_t n = 0;
    for (const auto& r : requests().sent()) n += (r.method == method && r.target == target) ? 1 : 0;
    return n;
  }
  std::vector<testing::PostedEvent> events() const { return logger->postedEvents(); }
  // The mirrored analytics events' "success" flags.
  std::vector<std::string> successFlags() const {
    std::vector<std::string> out;
    for (const auto& call : session.services.analyticsClient->tracked()) out.push_back(call.properties.at("success"));
    return out;
  }

  testing::ContainerSession session;
  // The logger is the session's own, so events() sees what the interactor posts.
  std::shared_ptr<testing::RecordingLogger> logger = session.services.logger;
  std::shared_ptr<TransferSuccessViewModel> state = std::make_shared<TransferSuccessViewModel>();
  std::shared_ptr<TransferSuccessPresenter> presenter = std::make_shared<TransferSuccessPresenter>();
  std::shared_ptr<TransferSuccessInteractor> interactor;
};

// The timeline here runs GETs at 0 s and 5 s, a cancel plus an immediate GET at 6 s, a timer GET
// at 10 s and a stop at 11 s.
TEST_F(TransferSuccessSceneTest, RefreshesEveryFiveSecondsCancelsThenStopsWhenAsked) {
  makeScene(decodeTransfer(transferJson("Pending", true)));
  interactor->presentTransferAndStartRefresh();
  // Presenting shows loading and the held transfer's status before any request goes out.
  EXPECT_TRUE(state->isLoading.get());
  EXPECT_EQ(state->currentStatus.get(), "Pending");
  EXPECT_TRUE(state->showDoddFrank.get());

  // The first refresh goes out at once, then one every five seconds.
  advance(0);
  ASSERT_EQ(sentCount(HTTPMethod::GET, kTransferPath), 1u);
  requests().answer(HTTPMethod::GET, kTransferPath, transferJson("Pending", true));
  advance(0);
  EXPECT_FALSE(state->isLoading.get());
  // At 4.99 s there is still one GET; the second one goes out at exactly 5 s.
  advance(4.99);
  EXPECT_EQ(sentCount(HTTPMethod::GET, kTransferPath), 1u);
  advance(0.01);
  ASSERT_EQ(sentCount(HTTPMethod::GET, kTransferPath), 2u);
  requests().answer(HTTPMethod::GET, kTransferPath, transferJson("Pending", true));

  // At 6 s the sender cancels: the platform gets the reason and the configured sender id.
  advance(1);
  interactor->cancelTransfer("T-1");
  EXPECT_TRUE(state->isLoading.get());
  advance(0);
  ASSERT_TRUE(requests().isPending(HTTPMethod::POST, kCancelPath));
  EXPECT_EQ(nlohmann::json::parse(*requests().sent().back().body),
            (nlohmann::json{{"cancellationReason", "NO_RCV_LOC"}, {"senderId", "S-1"}}));
  // "rq-cancel" is the answer's request id, and it shows up as the third field of the logged
  // event.
  requests().answer(HTTPMethod::POST, kCancelPath, transferJson("Canceled", false), "rq-cancel");
  advance(0);

  // Logged, then refreshed at once; the loading lasts until that refresh answers.
  EXPECT_EQ(events(), (std::vector<testing::PostedEvent>{{"DELETE /transfers", "transferId=T-1", "rq-cancel"}}));
  EXPECT_EQ(successFlags(), std::vector<std::string>{"true"});
  // The third GET is the refresh that the cancel answer triggers, at 6 s rather than on the next
  // tick.
  ASSERT_EQ(sentCount(HTTPMethod::GET, kTransferPath), 3u);
  EXPECT_TRUE(state->isLoading.get());
  // Still true because the cancel answer's own body ("Canceled", canCancel false) is not
  // presented; only the refresh answer changes the state.
  EXPECT_TRUE(state->showDoddFrank.get());
  requests().answer(HTTPMethod::GET, kTransferPath, transferJson("Canceled", false));
  advance(0);
  EXPECT_FALSE(state->isLoading.get());
  EXPECT_EQ(state->currentStatus.get(), "Canceled");
  EXPECT_FALSE(state->showDoddFrank.get());

  // A final status does not stop the refresh.
  advance(4);
  ASSERT_EQ(sentCount(HTTPMethod::GET, kTransferPath), 4u);

  // Stopped at 11 s: the answer already out still arrives, no request follows.
  advance(1);
  interactor->stopRefreshTimer();
  // The GET from 10 s was sent before the stop; its answer is still presented.
  requests().answer(HTTPMethod::GET, kTransferPath, transferJson("Refunded", false));
  advance(0);
  EXPECT_EQ(state->currentStatus.get(), "Refunded");
  // At 21 s there are no new GETs and none are pending.
  advance(10);
  EXPECT_EQ(sentCount(HTTPMethod::GET, kTransferPath), 4u);
  EXPECT_EQ(requests().pendingCount(), 0u);
}

// The second start at 2 s sends its own immediate GET and replaces the grid. Later GETs come at 7,
// 12 and 17 s, so there are 5 in all, not 2 plus ticks from both timers.
TEST_F(TransferSuccessSceneTest, StartingTwiceLeavesOneTimer) {
  makeScene(decodeTransfer(transferJson("Pending", true)));
  interactor->presentTransferAndStartRefresh();
  advance(2);
  interactor->presentTransferAndStartRefresh();
  advance(0);
  EXPECT_EQ(sentCount(HTTPMethod::GET, kTransferPath), 2u);
  advance(15);
  EXPECT_EQ(sentCount(HTTPMethod::GET, kTransferPath), 5u);  // at 7, 12 and 17 s only
  while (requests().pendingCount() > 0) requests().answer(HTTPMethod::GET, kTransferPath, transferJson("Pending", true));
}

// Ticks fall at 0, 5 and 10 s. Before each failure, the error is cleared and loading is set, so
// each check proves that tick wrote them again.
TEST_F(TransferSuccessSceneTest, AFailingRefreshIsLoggedAndShownOnEveryTickAndTicksGoOn) {
  makeScene(decodeTransfer(transferJson("Pending", true)));
  interactor->presentTransferAndStartRefresh();
  const auto shown = state->transfer.get();
  for (int tick = 0; tick < 3; ++tick) {
    advance(tick == 0 ? 0 : 5);
    state->failure() = std::nullopt;
    state->isLoading = true;
    requests().fail(HTTPMethod::GET, kTransferPath, interactorFailure("Down " + std::to_string(tick)));
    advance(0);
    EXPECT_EQ(state->error.get(), interactorFailure("Down " + std::to_string(tick)));
    EXPECT_FALSE(state->isLoading.get());
  }
  // All three logged events must equal this one, built from an empty message. The test therefore
  // holds only if the logged description does not vary with the failure's message.
  const testing::PostedEvent expected{"GET /transfers/status", interactorFailure("").localizedDescription(), "rq-f"};
  EXPECT_EQ(events(), std::vector<testing::PostedEvent>(3, expected));
  EXPECT_EQ(successFlags(), std::vector<std::string>(3, "false"));
  // The failures leave the shown transfer pointer, the status and the Dodd-Frank flag as they
  // were, and the timer keeps running.
  EXPECT_EQ(state->transfer.get(), shown);
  EXPECT_EQ(state->currentStatus.get(), "Pending");
  EXPECT_TRUE(state->showDoddFrank.get());
  EXPECT_TRUE(interactor->isRefreshing());
}

TEST_F(TransferSuccessSceneTest, AFailedCancellationIsLoggedShownAndNotRetried) {
  makeScene(decodeTransfer(transferJson("Pending", true)));
  interactor->presentTransferAndStartRefresh();
  advance(0);
  requests().answer(HTTPMethod::GET, kTransferPath, transferJson("Pending", true));
  advance(0);
  const auto shown = state->transfer.get();

  interactor->cancelTransfer("T-1");
  advance(0);
  // Failing without a request id makes the event's third field "Unavailable" instead of an id.
  requests().fail(HTTPMethod::POST, kCancelPath, interactorFailure("Too late", std::nullopt));
  advance(0);
  EXPECT_EQ(events(), (std::vector<testing::PostedEvent>{
                          {"DELETE /transfers", interactorFailure("").localizedDescription(), "Unavailable"}}));
  EXPECT_EQ(state->error.get(), interactorFailure("Too late", std::nullopt));
  EXPECT_FALSE(state->isLoading.get());
  EXPECT_EQ(state->transfer.get(), shown);
  EXPECT_EQ(interactor->transfer(), shown);
  // One POST and no second GET: a failed cancel is neither retried nor followed by a refresh.
  EXPECT_EQ(sentCount(HTTPMethod::POST, kCancelPath), 1u);
  EXPECT_EQ(sentCount(HTTPMethod::GET, kTransferPath), 1u);
}

TEST_F(TransferSuccessSceneTest, WithoutAPresenterRequestsAndFailureEventsStillHappen) {
  makeScene(decodeTransfer(transferJson("Pending", true)), /*withPresenter=*/false);
  interactor->presentTransferAndStartRefresh();
  advance(0);
  // This failure is never presented. Cancel and showDetails then run with no presenter attached.
  requests().fail(HTTPMethod::GET, kTransferPath, interactorFailure("Down"));
  interactor->cancelTransfer("T-1");
  interactor->showDetails();
  advance(0);
  requests().fail(HTTPMethod::POST, kCancelPath, interactorFailure("No"));
  // At 5 s the timer GET goes out even though both earlier requests failed.
  advance(5);
  EXPECT_EQ(sentCount(HTTPMethod::GET, kTransferPath), 2u);
  requests().answer(HTTPMethod::GET, kTransferPath, transferJson("Complete", false));
  advance(0);
  // The interactor updates its held transfer from the answer even with no presenter.
  EXPECT_EQ(interactor->transfer()->status, "Complete");
  // Two events: the failed refresh and the failed cancel.
  EXPECT_EQ(events().size(), 2u);
  // The state was never written.
  EXPECT_EQ(state->currentStatus.get(), "Initiated");
  EXPECT_EQ(state->transfer.get(), nullptr);
  EXPECT_EQ(state->error.get(), std::nullopt);
  EXPECT_EQ(state->nextStep.get(), StateStep::undefined());
}

TEST_F(TransferSuccessSceneTest, PresentedStatusCancelOfferAndCashPickupFields) {
  // A fresh state, before the interactor writes to it.
  EXPECT_EQ(state->currentStatus.get(), "Initiated");
  EXPECT_FALSE(state->isLoading.get());
  EXPECT_FALSE(state->showDoddFrank.get());
  EXPECT_FALSE(state->isStatusPresentation.get());
  EXPECT_TRUE(state->cashPickup.get().empty());
  EXPECT_EQ(state->nextStep.get(), StateStep::undefined());

  struct Case {
    const char* json;
    bool showDoddFrank;
  };
  // showDoddFrank follows canCancel, and a missing canCancel counts as false.
  for (const Case& c : {Case{R"({"transferId":"T-1","canCancel":true})", true},
                        Case{R"({"transferId":"T-1","canCancel":false})", false},
                        Case{R"({"transferId":"T-1"})", false}}) {
    SCOPED_TRACE(c.json);
    presenter->viewModel = state;
    presenter->presentTransfer(decodeTransfer(c.json), std::nullopt);
    EXPECT_EQ(state->showDoddFrank.get(), c.showDoddFrank);
  }

  // Without a status: "" at the start, "Initiated" after a refresh; the first refresh drops the
  // cash-pickup fields.
  makeScene(decodeTransfer(R"({"transferId":"T-1"})"), true, std::vector<CashPickupFields>(2));
  interactor->presentTransferAndStartRefresh();
  // Presenting at the start shows the raw missing status as "". The refresh presentation shows it
  // as "Initiated" and clears the cash-pickup fields.
  EXPECT_EQ(state->currentStatus.get(), "");
  EXPECT_EQ(state->cashPickup.get().size(), 2u);
  advance(0);
  requests().answer(HTTPMethod::GET, kTransferPath, R"({"transferId":"T-1"})");
  advance(0);
  EXPECT_EQ(state->currentStatus.get(), "Initiated");
  EXPECT_TRUE(state->cashPickup.get().empty());

  // A failure leaves the transfer and the status alone.
  const auto shown = state->transfer.get();
  presenter->presentError(interactorFailure("Oops"));
  EXPECT_EQ(state->transfer.get(), shown);
  EXPECT_EQ(state->currentStatus.get(), "Initiated");

  // Without a state every operation does nothing.
  presenter->viewModel = nullptr;
  presenter->presentStatus("Complete");
  presenter->showLoading();
  presenter->presentStatusPresentation();
  EXPECT_EQ(state->currentStatus.get(), "Initiated");
  EXPECT_FALSE(state->isLoading.get());
  EXPECT_FALSE(state->isStatusPresentation.get());
}

TEST_F(TransferSuccessSceneTest, DetailsCarryTheHeldTransferAndSenderAccountAndCopyReplacesThePasteboard) {
  SenderAccount card;
  card.accountId = "acc-1";
  // The first run has no sender account and the second has a card. Each makeScene replaces the
  // interactor and writes the same state.
  for (const auto& account : {std::optional<SenderAccount>(), std::optional<SenderAccount>(card)}) {
    makeScene(decodeTransfer(transferJson("Pending", true)), true, std::nullopt, account);
    interactor->showDetails();
    const StateStep step = state->nextStep.get();
    EXPECT_EQ(step.kind(), StateStep::Kind::transferDetails);
    // Same pointer: the details step carries the held transfer itself.
    EXPECT_EQ(step.payloadTransfer(), interactor->transfer());
    EXPECT_EQ(step.payloadSenderAccount().has_value(), account.has_value());
  }
  // The state now holds the step from the second run, which has the card.
  EXPECT_EQ(state->nextStep.get().payloadSenderAccount()->accountId, "acc-1");

  auto pasteboard = session.host.recording().pasteboard;
  pasteboard->setString("old");
  interactor->setPasteboard(pasteboard);
  // Copying overwrites "old" rather than appending to it.
  interactor->copyToPasteboard("TVR-1");
  EXPECT_EQ(pasteboard->string(), "TVR-1");
}

// Over loopback on the real main queue: the cancellation reaches the fake platform and the
// refresh that follows shows the result.
TEST(TransferSuccessLoopbackTest, CancellingASeededTransferReachesThePlatform) {
  // The seeded session serves the transfer from a fake platform over loopback. Its answers decide
  // "Pending" and then "Canceled" here.
  testing::SeededSession loopback;
  loopback.platform.configuration->setSenderId("snd-7c41e2");
  auto state = std::make_shared<TransferSuccessViewModel>();
  auto presenter = std::make_shared<TransferSuccessPresenter>();
  presenter->viewModel = state;
  auto transfer = std::make_shared<Transfer>();
  transfer->transferId = "trf-5006";
  auto interactor = std::make_shared<TransferSuccessInteractor>(transfer, nullptr, std::nullopt, std::nullopt);
  interactor->presenter = presenter;

  // Returns whether `done` became true before the session gave up waiting; the asserts depend on
  // that result.
  auto runUntil = [&](const std::function<bool()>& done) { return loopback.runUntil(done); };

  interactor->presentTransferAndStartRefresh();
  // Loading ends when the first refresh answers.
  ASSERT_TRUE(runUntil([&] { return !state->isLoading.get(); }));
  EXPECT_EQ(state->currentStatus.get(), "Pending");
  EXPECT_TRUE(state->showDoddFrank.get());

  interactor->cancelTransfer("trf-5006");
  // Waits for both conditions, because the status changes only through the refresh that follows
  // the cancel.
  ASSERT_TRUE(runUntil([&] { return state->currentStatus.get() == "Canceled" && !state->isLoading.get(); }));
  EXPECT_FALSE(state->showDoddFrank.get());
  interactor->stopRefreshTimer();

  std::vector<std::string> targets;
  // The server records each request as "METHOD target", in arrival order.
  for (const auto& r : loopback.platform.server.requests()) targets.push_back(r.method + " " + r.target);
  ASSERT_GE(targets.size(), 3u);
  const auto cancel = std::find(targets.begin(), targets.end(), "POST /v1/transfers/trf-5006/cancel");
  ASSERT_NE(cancel, targets.end());
  // The cancel POST must not be the last request, because the refresh GET has to follow it
  // directly.
  ASSERT_NE(cancel + 1, targets.end());
  EXPECT_EQ(*(cancel + 1), "GET /v1/transfers/trf-5006");
  EXPECT_EQ(interactor->transfer()->status, "Canceled");
  // The refresh ended; let outstanding answers drain before the scene goes.
  runUntil([] { return true; });
}

}  // namespace
}  // namespace tivaro
