/*
 * Tests the transfer review's interactor, wired to its presenter and view model as the screen's
 * assembly wires them, on a container session's virtual time. The host's submitter is recorded, so
 * each test decides when and how the host answers. Platform requests are scripted, answered or
 * failed by method and path. The tests cover submitting and fetching the transfer, and routing
 * once the progress screen ends. They also cover host refusals, with the re-quote after a changed
 * quote, and quote reloads. Finally they cover a missing quote or corridor, and an interactor
 * released while the host is still working.
 */
#include "features/review/transfer_review_interactor.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/localization.hpp"
#include "features/review/transfer_review_presenter.hpp"
#include "features/review/transfer_review_view_model.hpp"
#include "forms/values/string_value.hpp"
#include "platform/async/main_queue.hpp"
#include "platform/data/random_source.hpp"
#include "platform/text/locale.hpp"
#include "support/container_session.hpp"
#include "support/flow_fixtures.hpp"
#include "support/recording_logger.hpp"

namespace tivaro {
namespace {

using nlohmann::json;
using platform::Duration;


// The review's quote; the quote's answer carries the request id "rq-q" unless told otherwise.
Quote quote(std::string method, double send = 10000, double receive = 170000, std::string requestId = "rq-q") {
  // Starts from the fixture's Mexico quote and replaces only the request id, so tests can tell a
  // reloaded quote from the first one.
  Quote q = testing::mexicoQuote(std::move(method), send, receive);
  q.requestId = std::move(requestId);
  return q;
}

// The quote's own encoding parsed back to JSON. Scripted quote answers carry the same shape the
// app decodes.
json quoteJson(const Quote& q) { return json::parse(*platform::encodeJsonText(q)); }

// This text field has no text type, so it converts as TEXT. In the request fields it comes out
// with an empty name and its id as display text.
std::shared_ptr<AnyValue> textValue(std::string id, std::string value) {
  return std::make_shared<StringValue>(Field(id, id, false, "", std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                             std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt),
                                       false, std::move(value), ValidationResult::none(),
                                       StringValue::StringValueType::dynamic, 0, 0, "");
}

// The review scene on a container session's virtual time, wired as the screen's assembly wires
// it; the platform answers through scripted requests and the host through a recorded submitter.
class ReviewSceneTest : public ::testing::Test {
 protected:
  ReviewSceneTest() {
    // Host submissions land in `submissions` with their completion callbacks, so each test
    // completes them by hand.
    testing::recordHostSubmissions(*session.container, submissions);
    flow().quote = quote("BANK_ACCOUNT");
    flow().usedCorridor = testing::mexicoCorridor();
    // The flow starts with a bank-account quote, the Mexico corridor and one filled NOTE field.
    // `makeScene` passes that field to the interactor.
    flow().filledTransferFields = std::vector<std::shared_ptr<AnyValue>>{textValue("NOTE", "Rent")};
  }

  void makeScene(std::optional<std::vector<CashPickupFields>> cashPickup = std::nullopt) {
    // The flow's filled fields are read now, so later changes to the flow do not reach this
    // interactor.
    interactor = std::make_shared<TransferReviewInteractor>(testing::reviewRecipient(), testing::reviewAccount(),
                                                            std::move(cashPickup), flow().filledTransferFields,
                                                            testing::reviewCard());
    // A second call replaces the interactor but keeps the same presenter and view model, so the
    // state persists across scenes in one test.
    interactor->presenter = presenter;
    presenter->viewModel = state;
  }

  TivaroFlowState& flow() { return *Inject<TivaroFlowState>().wrappedValue(); }
  testing::ScriptedRequestable& requests() { return *session.services.requests; }
  // The view models' virtual queue and the process main queue (where the quotes use case keeps
  // its corridors), until both are idle.
  void settle() {
    // Work on one queue can post to the other, so both are drained in turns. The loop stops once
    // the main queue had nothing to run, and it never takes more than 20 rounds.
    for (int i = 0; i < 20; ++i) {
      session.host.scheduler().runUntilIdle();
      if (platform::mainQueue().runUntilIdle() == 0) break;
    }
    // Runs whatever the last main-queue round posted to the view models' queue.
    session.host.scheduler().runUntilIdle();
  }
  std::size_t sentTo(const std::string& prefix) const {
    std::size_t n = 0;
    // This is a prefix match, so "/v1/transfers" also counts requests for "/v1/transfers/T-1".
    for (const auto& r : session.services.requests->sent()) n += r.target.starts_with(prefix) ? 1 : 0;
    return n;
  }
  std::vector<testing::PostedEvent> events() const { return logger->postedEvents(); }
  json transferJson(const std::string& id, const std::string& method, const std::string& provider = "") {
    json transfer{{"transferId", id}, {"quote", quoteJson(quote(method))}};
    // A provider adds the recipient account's MOBILE_WALLET_PROVIDER dropdown. Routing of mobile
    // wallets depends on this field.
    if (!provider.empty()) {
      transfer["recipientAccountDetails"] = {
          {"recipientAccountId", "A-9"},
          {"fields", json::array({{{"type", "DROPDOWN"}, {"id", "MOBILE_WALLET_PROVIDER"}, {"value", provider},
                                   {"displayValue", provider}}})}};
    }
    return transfer;
  }
  void answerTransfer(const std::string& id, const std::string& method = "BANK_ACCOUNT") {
    // Answers with request id "rq-get", which the GET event is expected to carry.
    requests().answer(HTTPMethod::GET, "/v1/transfers/" + id, transferJson(id, method).dump(), "rq-get");
    settle();
  }
  static std::string quoteTarget(std::int64_t amount, const std::string& method = "BANK_ACCOUNT") {
    // The amount goes out as plain integer digits. For example, `quoteTarget(10000)` asks for
    // amount=10000 with BANK_ACCOUNT and recipient A-1.
    return "/v1/quote?srcCurrencyIso3Code=USD&dstCurrencyIso3Code=MXN&dstCountryIso3Code=MEX&quoteBy=SEND_AMOUNT"
           "&amount=" + std::to_string(amount) + "&transferMethod=" + method + "&recipientAccountId=A-1";
  }
  void answerCorridors(const std::vector<std::string>& methods) {
    // Settling first lets the corridor request be sent before it is answered.
    settle();
    json list = json::array();
    for (const auto& m : methods) list.push_back(json::parse(*platform::encodeJsonText(testing::mexicoCorridor(m))));
    requests().answer(HTTPMethod::GET, "/v1/corridors?dstCountryIso3Code=MEX", list.dump());
    settle();
  }

  // The locale and seed are fixed for every test and are built before the session. Members are
  // built in this order, and `logger` reads `session`, so it must stay declared after it.
  platform::ScopedLocale locale{"en_US"};
  platform::ScopedRandomSeed seed{7};
  testing::ContainerSession session;
  std::shared_ptr<testing::RecordingLogger> logger = session.services.logger;
  std::vector<testing::HostSubmission> submissions;
  std::shared_ptr<TransferReviewViewModel> state = std::make_shared<TransferReviewViewModel>();
  std::shared_ptr<TransferReviewPresenter> presenter = std::make_shared<TransferReviewPresenter>();
  std::shared_ptr<TransferReviewInteractor> interactor;
};

TEST_F(ReviewSceneTest, SubmitsOnceFetchesTheTransferAndMovesOnAtTheProgressSignal) {
  makeScene();
  // Submitting marks the transfer as loading at once, before the host answers.
  interactor->submitTransfer({});
  EXPECT_TRUE(state->isTransferLoading.get());
  ASSERT_EQ(submissions.size(), 1u);
  const auto sent = json::parse(*submissions[0].request->toJSON());
  EXPECT_EQ(sent["quoteBy"], "SEND_AMOUNT");
  EXPECT_EQ(sent["quoteHistoryId"], "");
  EXPECT_EQ(sent["amount"], 10000);
  EXPECT_EQ(sent["recipientAccountId"], "A-1");
  EXPECT_EQ(sent["sourceAccountId"], "CARD-1");
  // An empty form sends no "fields" key at all, rather than an empty array.
  EXPECT_FALSE(sent.contains("fields"));

  // The host's transfer id is what triggers the GET for that same transfer.
  submissions[0].done(std::string("T-1"));
  settle();
  ASSERT_TRUE(requests().isPending(HTTPMethod::GET, "/v1/transfers/T-1"));
  answerTransfer("T-1");
  // The POST event has no request id of its own and logs "Unavailable". The GET event carries the
  // answer's request id.
  EXPECT_EQ(events(), (std::vector<testing::PostedEvent>{{"POST /transfers", "transferId=T-1", "Unavailable"},
                                                {"GET /transfers", "transferID: T-1", "rq-get"}}));
  EXPECT_EQ(interactor->transferID(), "T-1");
  EXPECT_TRUE(state->isTransferFinished.get());
  EXPECT_EQ(state->nextStep.get().caseName(), "undefined");  // until the progress screen has ended

  // The progress screen's end is the signal that releases the step and fills the flow's transfer
  // and sender account.
  interactor->transferLoadingFinished();
  settle();
  EXPECT_EQ(state->nextStep.get().caseName(), "transfer");
  ASSERT_TRUE(flow().transfer);
  EXPECT_EQ(flow().transfer->transferId, "T-1");
  EXPECT_EQ(flow().senderAccount->accountId, "CARD-1");
  EXPECT_FALSE(flow().filledTransferFields);  // sent with this transfer, not with the next one
}

TEST_F(ReviewSceneTest, CashPickupFieldsGoFirstThenTheFormValues) {
  CashPickupFields location{"PICKUP_LOCATION", "Location", true, "Main St",
                            CashPickupField{"PICKUP_LOCATION", "DROPDOWN", "LOC-1", "Main St", 0}};
  makeScene(std::vector<CashPickupFields>{location});
  // The cash-pickup location goes before the form values. The empty value is dropped, as in the
  // form conversion.
  interactor->submitTransfer({textValue("NOTE", "Rent"), textValue("EMPTY", "")});
  ASSERT_EQ(submissions.size(), 1u);
  const auto fields = json::parse(*submissions[0].request->toJSON())["fields"];
  EXPECT_EQ(fields, json::parse(R"([
      {"id": "PICKUP_LOCATION", "name": "Location", "type": "DROPDOWN", "value": "LOC-1", "displayText": "Main St"},
      {"id": "NOTE", "name": "", "type": "TEXT", "value": "Rent", "displayText": "NOTE"}])"));
}

TEST_F(ReviewSceneTest, CardsAndKnownWalletsGoToTheBrandingStepEverythingElseToTheStatus) {
  makeScene();
  struct Case {
    std::optional<std::string> method;
    std::string provider;
    const char* step;
  };
  // Cards and the GCASH wallet lead to branding. Any other provider, a wallet without one, cash
  // pickup and a transfer without a quote all go to the transfer step.
  const Case cases[] = {
      {"PUSH_TO_CARD", "", "visaBranding"},   {"MOBILE_WALLET", "GCASH", "visaBranding"},
      {"MOBILE_WALLET", "OTHER_WALLET", "transfer"}, {"MOBILE_WALLET", "", "transfer"},
      {"CASH_PICKUP", "", "transfer"},        {std::nullopt, "", "transfer"},
  };
  for (const auto& c : cases) {
    json body = c.method ? transferJson("T-2", *c.method, c.provider) : json{{"transferId", "T-2"}};
    auto transfer = std::make_shared<Transfer>(platform::decodeJsonText<Transfer>(body.dump()).value());
    // Each case resets the step, so a step left over from the last case cannot pass.
    state->nextStep.set(StateStep::undefined());
    interactor->routeToNextStep(transfer);
    EXPECT_EQ(state->nextStep.get().caseName(), c.step) << c.method.value_or("no quote") << " " << c.provider;
    // The step carries the same transfer object that was routed, not a copy.
    EXPECT_EQ(state->nextStep.get().payloadTransfer(), transfer);
  }
}

TEST_F(ReviewSceneTest, AfterTheHostsIdOnlyTheSameTransferIsFetchedAgain) {
  makeScene();
  interactor->submitTransfer({});
  submissions[0].done(std::string("T-1"));
  settle();
  requests().fail(HTTPMethod::GET, "/v1/transfers/T-1", APIFailure::networkError());
  settle();
  // A failed fetch still ends the transfer loading and logs the failure's description as the GET
  // event.
  EXPECT_EQ(state->error.get(), APIFailure::networkError());
  EXPECT_TRUE(state->isTransferFinished.get());
  EXPECT_EQ(events().back().operation, "GET /transfers");
  EXPECT_EQ(events().back().details, APIFailure::networkError().localizedDescription());
  // A signal nobody waits for is lost.
  interactor->transferLoadingFinished();
  settle();
  EXPECT_EQ(state->nextStep.get().caseName(), "undefined");

  // A second submit reuses the kept id. The host is not asked again, and only the fetch repeats.
  interactor->submitTransfer({});
  settle();
  EXPECT_EQ(submissions.size(), 1u);
  EXPECT_EQ(sentTo("/v1/transfers/T-1"), 2u);
  answerTransfer("T-1", "PUSH_TO_CARD");
  interactor->transferLoadingFinished();
  settle();
  EXPECT_EQ(state->nextStep.get().caseName(), "visaBranding");
}

TEST_F(ReviewSceneTest, AHostIdThatIsNoPathSegmentIsNeverFetchedAndKept) {
  makeScene();
  interactor->submitTransfer({});
  // An id with a slash and a query cannot be used as a path segment. The fetch is skipped and
  // "Invalid URL" is shown instead.
  submissions[0].done(std::string("a/b?c"));
  settle();
  EXPECT_EQ(sentTo("/v1/transfers"), 0u);
  EXPECT_EQ(state->error.get()->error.message, "Invalid URL");
  EXPECT_EQ(interactor->transferID(), "a/b?c");
  // The id is kept anyway, so a new submit goes neither to the host nor to the server.
  interactor->submitTransfer({});
  settle();
  EXPECT_EQ(submissions.size(), 1u);
}

TEST_F(ReviewSceneTest, HostRefusals) {
  // A changed quote: no error, the alert, and a re-quote that shows the new amounts.
  makeScene();
  interactor->submitTransfer({});
  // The exact code QuoteAmountChanged is not shown as an error. It raises the changed-quote alert
  // and starts a re-quote.
  submissions[0].done(APIFailure::hostRejection("QuoteAmountChanged", "The quote has changed."));
  settle();
  EXPECT_FALSE(state->error.get());
  EXPECT_TRUE(state->quoteChanged.get());
  EXPECT_TRUE(state->isTransferFinished.get());
  EXPECT_TRUE(state->isLoading.get());
  answerCorridors({"BANK_ACCOUNT"});
  auto fresh = quote("BANK_ACCOUNT", 10000, 168750, "rq-new");
  requests().answer(HTTPMethod::GET, quoteTarget(10000), quoteJson(fresh).dump(), "rq-new");
  settle();
  EXPECT_FALSE(state->isLoading.get());
  EXPECT_TRUE(state->quoteChanged.get());
  ASSERT_TRUE(state->quote.get());
  EXPECT_EQ(state->quote.get()->receiveAmount.value, 168750);
  EXPECT_EQ(flow().quote->receiveAmount.value, 168750);
  // 170000 less 168750 leaves 1250, which the message shows as 12.5 MXN less.
  EXPECT_EQ(state->amount.get(),
            "The exchange rate has changed. Ana will receive 12.5 MXN less than in your original quote.");
  EXPECT_EQ(events().back(), (testing::PostedEvent{"GET /quote",
                                          "Reload Quote - CurrencyISOCode=MXN;CountryISOCode:=MEX,"
                                          "TransferMethod=BANK_ACCOUNT, amount=10000.0",
                                          "rq-new"}));

  // Another spelling of the code is an ordinary refusal; "timed out" becomes the timeout failure.
  struct Case {
    std::string code;
    std::string message;
    bool retry;
  };
  for (const Case& c : {Case{"quoteamountchanged", "Quote changed", true},
                        Case{"HOST_TIMEOUT", "The request timed out", false}}) {
    // A fresh scene and a cleared list make `at(0)` this round's submission.
    submissions.clear();
    makeScene();
    interactor->submitTransfer({});
    const auto refusal = APIFailure::hostRejection(c.code, c.message);
    submissions.at(0).done(refusal);
    settle();
    EXPECT_EQ(events().back(), (testing::PostedEvent{"POST /transfers", refusal.error.message, ""}));
    ASSERT_TRUE(state->error.get());
    // The differently cased code is retryable and is shown as the host's own refusal. The timeout
    // is not retryable.
    EXPECT_EQ(state->tryAgainError.get(), c.retry) << c.code;
    EXPECT_FALSE(state->isTransferLoading.get());
    if (c.retry) {
      EXPECT_EQ(*state->error.get(), refusal);
    } else {
      const auto& shown = state->error.get()->error;
      EXPECT_EQ(shown.message, localizedString("tvk_timeout_transfer"));
      EXPECT_EQ(shown.description, localizedString("tvk_timeout_transfer"));
      ASSERT_TRUE(shown.code);
      // The timeout's code is only checked for length and for differing from the host's code. It
      // carries no request.
      EXPECT_EQ(shown.code->size(), 8u);
      EXPECT_NE(shown.code, "HOST_TIMEOUT");
      EXPECT_FALSE(state->error.get()->request);
    }
  }
}

TEST_F(ReviewSceneTest, ReloadingTheQuote) {
  // Push to card re-quotes on every load, silently; the review shows at once.
  flow().quote = quote("PUSH_TO_CARD", 150000);
  makeScene();
  // Push to card reloads even on a first entry. The recipient and the one filled field show before
  // the quote returns.
  interactor->prepareReview(false);
  EXPECT_TRUE(state->isLoading.get());
  EXPECT_EQ(state->recipient.get()->recipientId, "R-1");
  ASSERT_EQ(state->fieldsValue.get().size(), 1u);
  answerCorridors({"PUSH_TO_CARD"});
  requests().answer(HTTPMethod::GET, quoteTarget(150000, "PUSH_TO_CARD"),
                    quoteJson(quote("PUSH_TO_CARD", 150000, 2537550)).dump());
  settle();
  // The reload replaces the flow's quote without raising the changed-quote alert.
  EXPECT_FALSE(state->quoteChanged.get());
  EXPECT_FALSE(state->isLoading.get());
  EXPECT_EQ(flow().quote->receiveAmount.value, 2537550);

  // The amount asked for is the quote's own digits in any locale (a grouped "1,500.00" would
  // be read as 1.5 units).
  {
    platform::ScopedLocale german("de_DE");
    interactor->prepareReview(true);
    settle();
    // Under a German locale the request still asks for 150000.
    EXPECT_TRUE(requests().isPending(HTTPMethod::GET, quoteTarget(150000, "PUSH_TO_CARD")));
  }

  // A first entry without a quote changes nothing and only ends the loading.
  flow().quote = quote("BANK_ACCOUNT");
  flow().usedCorridor = testing::mexicoCorridor();
  makeScene();
  interactor->prepareReview(true);
  settle();
  answerCorridors({"BANK_ACCOUNT", "BANK_ACCOUNT"});
  requests().fail(HTTPMethod::GET, quoteTarget(10000), APIFailure::networkError());
  settle();
  // Neither the failed request nor the late answer replaces quote "rq-q", and no error is shown.
  requests().answer(HTTPMethod::GET, quoteTarget(10000), quoteJson(quote("BANK_ACCOUNT", 10000, 1, "late")).dump());
  settle();
  EXPECT_FALSE(state->isLoading.get());
  EXPECT_EQ(flow().quote->requestId, "rq-q");
  EXPECT_FALSE(state->error.get());

  // A failed reload shows its failure and keeps the quote.
  interactor->prepareReview(true);
  settle();
  requests().fail(HTTPMethod::GET, quoteTarget(10000), APIFailure::networkError());
  // Here two failures for the same quote are scripted, and the second reload shows the failure.
  requests().fail(HTTPMethod::GET, quoteTarget(10000), APIFailure::networkError());
  settle();
  EXPECT_EQ(state->error.get(), APIFailure::networkError());
  EXPECT_FALSE(state->isLoading.get());
  EXPECT_EQ(flow().quote->requestId, "rq-q");
}

TEST_F(ReviewSceneTest, WithoutAQuoteOrCorridorNothingIsSentAndTheFailureShows) {
  const std::string noQuote = localizedString("tvk_error_message_retrieve_quote");
  flow().quote = std::nullopt;
  makeScene();
  interactor->prepareReview(false);
  // Without a quote, preparing shows the retrieve-quote error and no recipient.
  EXPECT_EQ(state->error.get()->error.message, noQuote);
  EXPECT_FALSE(state->recipient.get());
  interactor->submitTransfer({});
  EXPECT_TRUE(submissions.empty());
  EXPECT_FALSE(state->isTransferLoading.get());

  flow().quote = quote("BANK_ACCOUNT");
  flow().usedCorridor = std::nullopt;
  state->error.set(std::nullopt);
  // A quote without a corridor is refused the same way, and nothing reaches the host.
  interactor->submitTransfer({});
  EXPECT_TRUE(submissions.empty());
  EXPECT_EQ(state->error.get()->error.message, noQuote);
}

TEST_F(ReviewSceneTest, AnInteractorGoneBeforeTheHostAnswersDoesNothing) {
  makeScene();
  interactor->submitTransfer({});
  ASSERT_EQ(submissions.size(), 1u);
  // The interactor is released while the host still holds its completion.
  interactor.reset();
  submissions[0].done(std::string("T-1"));
  settle();
  // A completion for a released interactor sends no fetch and logs nothing.
  EXPECT_EQ(sentTo("/v1/transfers"), 0u);
  EXPECT_TRUE(events().empty());
}

}  // namespace
}  // namespace tivaro
