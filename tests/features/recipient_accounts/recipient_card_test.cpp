/*
 * Drives the push-to-card step for a recipient through a container-backed session whose host runs
 * on virtual time, with HTTP answers scripted by each test. Harness wires the poller to the host
 * scheduler and seeds the flow with recipient R1 and a MEX/MXN push-to-card quote. Its open() must
 * run before any answer helper, because it shows the card steps root, pushes the card step and
 * only then takes the view model. Tests answer the session POST, the status GETs and the account
 * POST in the order the screen sends them. They then check analytics names, logger records, the
 * router's step stack and the rendered page, and the last test renders the page alone from a state
 * it builds.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "../sender/card_steps.hpp"
#include "features/recipient_accounts/push_to_card/recipient_card_page.hpp"
#include "features/recipient_accounts/push_to_card/recipient_card_view.hpp"
#include "features/recipient_accounts/push_to_card/recipient_card_view_model.hpp"
#include "services/card_session_poller.hpp"
#include "support/container_session.hpp"
#include "support/snapshots.hpp"

namespace tivaro {
namespace {

using namespace platform;
using nlohmann::json;

// The screen POSTs here to open a session, and each session's status is polled with a GET at
// statusPath.
constexpr const char* kSessionsPath = "/v1/card-onboarding-sessions";
// Account creation target for recipient R1, which matches the recipientId the Harness puts into
// the flow.
constexpr const char* kCardAccountsPath = "/v1/recipients/R1/accounts";

// For example, statusPath("cs_9") gives "/v1/card-onboarding-sessions/cs_9".
std::string statusPath(const std::string& session) { return std::string(kSessionsPath) + "/" + session; }

// Server answer for a created push-to-card account; with the default brand the page shows the
// preview row "Visa * 1881", built from CARD_BRAND and the last four digits of
// PAYMENT_ACCOUNT_NUMBER.
json cardAccount(const std::string& id, const std::string& brand = "Visa") {
  return {{"recipientAccountId", id},
          {"transferMethod", "PUSH_TO_CARD"},
          {"fields",
           {{{"type", "TEXT"}, {"id", "CARD_BRAND"}, {"value", brand}},
            {{"type", "TEXT"}, {"id", "PAYMENT_ACCOUNT_NUMBER"}, {"name", "Card number"}, {"value", "************1881"}},
            {{"type", "TEXT"}, {"id", "CARD_HOLDER_NAME"}, {"name", "Name on card"}, {"value", "María López"}}}}};
}

// A failed API result with code E500 and the given request id, which the logger records as the
// record's third column; the two middle APIError slots stay empty.
APIFailure platformFailure(const std::string& message, std::optional<std::string> request) {
  return APIFailure::failure(APIError{message, std::nullopt, std::nullopt, "E500"}, std::move(request));
}

// Owns one ContainerSession plus the router, flow state and view model resolved from it; looped
// TEST bodies build one per case so no state carries over between cases.
class Harness {
 public:
  Harness() {
    // The registered poller ticks on real threads; here it runs on the host's virtual time.
    session.container
        ->registerService<PollCardSessionUseCase>([this](Resolver& r) {
          // Transient scope gives each resolve a fresh use case bound to the host's scheduler, so
          // advance() drives its polling timers.
          return std::make_shared<PollCardSessionUseCase>(r.resolve<CardRepository>(), session.host.scheduler());
        })
        .inObjectScope(ObjectScope::transient);
    // Router and flow come from the same container the screen resolves from, so the test sees the
    // screen's navigation and flow writes.
    router = Inject<TivaroRouter>().wrappedValue();
    flow = Inject<TivaroFlowState>().wrappedValue();
    RecipientData recipient;
    recipient.recipientId = "R1";
    // Recipient and quote are set before open() because the account request is built from them;
    // without either, createAccount sends nothing.
    flow->recipient = recipient;
    Quote quote;
    quote.destinationCountryISO3Code = "MEX";
    quote.destinationCurrencyISO3Code = "MXN";
    quote.transferMethod = "PUSH_TO_CARD";
    flow->quote = quote;
  }

  // Shows the root, pushes the card step and flushes due work so the screen sends its session
  // POST, then takes the view model from the top screen.
  void open() {
    session.host.show(std::make_shared<testing::CardStepsRoot>(router));
    router->push(StateStep::card());
    run();
    model = session.host.topScreen().viewAs<RecipientCardView>()->viewModel();
  }
  // A zero advance runs everything already due on the virtual clock without firing later timers
  // such as the next poll.
  void run() { session.host.advance(Duration::zero()); }
  testing::ScriptedRequestable& requests() { return *session.services.requests; }
  std::vector<std::string> tracked() { return testing::trackedNames(*session.services.analyticsClient); }
  std::vector<std::vector<std::string>> posted() { return testing::postedRecords(*session.services.logger); }
  // Counts sent requests that match both method and target; each true comparison adds one.
  std::size_t sentCount(HTTPMethod method, const std::string& target) {
    std::size_t n = 0;
    for (const auto& r : requests().sent()) n += r.method == method && r.target == target;
    return n;
  }
  // cvv2Required false is what later shows the no-CVV disclaimer under the saved card.
  void answerSession(const std::string& id, bool cvv2Required = true) {
    requests().answer(HTTPMethod::POST, kSessionsPath, json{{"id", id}, {"cvv2Required", cvv2Required}}.dump());
    run();
  }
  // Adds the session id to the given status fields, answers that session's pending GET and runs
  // due work so the view model reacts.
  void answerStatus(const std::string& id, const json& status) {
    json body = status;
    body["id"] = id;
    requests().answer(HTTPMethod::GET, statusPath(id), body.dump());
    run();
  }
  // Lets the open session's poll run until the card id arrives, then taps continue.
  void captureAndContinue(const std::string& session, const std::string& cardId) {
    answerStatus(session, {{"cardId", cardId}});
    this->session.host.advance(Duration(1.5));  // the button's own debounce
    // An ASSERT inside a void helper returns only from the helper, so the calling test keeps
    // running and checks the follow-up request itself.
    ASSERT_TRUE(this->session.host.tap(byId("continueButton")));
  }

  testing::ContainerSession session;
  std::shared_ptr<TivaroRouter> router;
  std::shared_ptr<TivaroFlowState> flow;
  std::shared_ptr<RecipientCardViewModel> model;
};

// Fixture form of Harness, for tests that need only one session.
class RecipientCardTest : public ::testing::Test, public Harness {};

TEST(RecipientCard, MainRoadSavesTheCardForTheRecipient) {
  // Both funding modes follow the same road; only the step pushed after saving differs,
  // senderAccountList for account funding and review otherwise.
  for (const bool accountFunding : {true, false}) {
    SCOPED_TRACE(accountFunding ? "account funding" : "card funding");
    Harness t;
    t.session.config->setAccountFunding(accountFunding);
    t.open();
    EXPECT_EQ(t.tracked(), (std::vector<std::string>{"RecipientCardCreation - Viewed",
                                                      "RecipientCardCreation - Card iFrame Loaded"}));
    ASSERT_TRUE(t.requests().isPending(HTTPMethod::POST, kSessionsPath));
    // The last sent request is the session POST, and its body marks the session as one for a
    // recipient.
    const auto sessionBody = json::parse(*t.requests().sent().back().body);
    EXPECT_EQ(sessionBody["entityMode"], "RECIPIENT");
    t.answerSession("cs_9", /*cvv2Required=*/false);
    EXPECT_TRUE(t.session.host.exists(byKind(NodeKind::webView)));
    // A PENDING status carries no card id, so the poller asks again after pollInterval, and
    // captureAndContinue answers that second GET.
    t.answerStatus("cs_9", {{"status", "PENDING"}});
    t.session.host.advance(PollCardSessionUseCase::pollInterval);
    t.captureAndContinue("cs_9", "C9");
    ASSERT_TRUE(t.requests().isPending(HTTPMethod::POST, kCardAccountsPath));
    // The body carries the quote's destination country, currency and method, with the captured
    // card id as the only field.
    EXPECT_EQ(json::parse(*t.requests().sent().back().body),
              (json{{"dstCountryIso3Code", "MEX"},
                    {"dstCurrencyIso3Code", "MXN"},
                    {"transferMethod", "PUSH_TO_CARD"},
                    {"fields", {{{"type", "TEXT"}, {"id", "CARD_ID"}, {"value", "C9"}}}}}));

    // The step is pushed before the saved card is set.
    std::vector<bool> cardSetAtPush;
    // On each navigation change, records whether the view model already holds the card; the
    // probe's subscription lasts until the iteration ends.
    auto probe = t.router->navPath.publisher().sink([&](const auto&) { cardSetAtPush.push_back(t.model->state->card.get().has_value()); });
    t.requests().answer(HTTPMethod::POST, kCardAccountsPath, cardAccount("acc-7").dump());
    t.run();
    ASSERT_FALSE(cardSetAtPush.empty());
    EXPECT_FALSE(cardSetAtPush.front());
    ASSERT_TRUE(t.flow->recipientAccount);
    EXPECT_EQ(t.flow->recipientAccount->recipientAccountId, "acc-7");
    const StateStep next = accountFunding ? StateStep::senderAccountList(false) : StateStep::review();
    EXPECT_EQ(t.router->stepsStack(), (std::vector<StateStep>{StateStep::card(), next}));
    // nextStep is reset to undefined after the push, so the same step cannot be pushed again.
    EXPECT_EQ(t.model->nextStep.get(), StateStep::undefined());
    // The third column reads Unavailable because the scripted answer carried no request id.
    EXPECT_EQ(t.posted().back(), (std::vector<std::string>{"POST /recipients/account", "accountId=acc-7", "Unavailable"}));

    // Back from the next step: the saved card, no request.
    const std::size_t sent = t.requests().sent().size();
    t.router->pop();
    t.run();
    EXPECT_EQ(t.tracked().back(), "RecipientCardCreation - Preview Viewed");
    EXPECT_EQ(t.requests().sent().size(), sent);
    EXPECT_TRUE(t.session.host.exists(byText("Visa * 1881")));
    EXPECT_TRUE(t.session.host.exists(byText("You don't need the card's security code (CVV) to send money to it.")));
    // Writes snapshots only when the run asks for them.
    testing::saveSnapshotsIfAsked(t.session.host, "recipient-card-saved");
  }
}

// First save, back, Edit and save again: the second account replaces the flow's, while the first
// is held in cardBackup.
TEST_F(RecipientCardTest, EditMakesASecondAccountAndBackPutsTheFirstBack) {
  open();
  answerSession("cs_1");
  captureAndContinue("cs_1", "C1");
  requests().answer(HTTPMethod::POST, kCardAccountsPath, cardAccount("acc-1").dump());
  run();
  router->pop();
  run();

  // Edit, then continue: a second account, the first kept aside.
  ASSERT_TRUE(session.host.tap(byText("Edit")));
  EXPECT_EQ(tracked().back(), "RecipientCardCreation - Edit Tapped");
  answerSession("cs_2");
  captureAndContinue("cs_2", "C2");
  requests().answer(HTTPMethod::POST, kCardAccountsPath, cardAccount("acc-2").dump());
  run();
  EXPECT_EQ(sentCount(HTTPMethod::POST, kCardAccountsPath), 2u);
  EXPECT_EQ(flow->recipientAccount->recipientAccountId, "acc-2");
  EXPECT_EQ(model->cardBackup()->recipientAccountId, "acc-1");
  router->pop();
  run();

  // Edit again and leave: the first card is back, the poll stopped, the flow's account untouched.
  session.host.tap(byText("Edit"));
  // A third session opens, but Back is tapped before any card is captured.
  answerSession("cs_3");
  // The first button inside the navigation bar is the screen's back button.
  ASSERT_TRUE(session.host.find(byKind(NodeKind::navigationBar)).find(byKind(NodeKind::button)).tap());
  EXPECT_EQ(tracked().back(), "RecipientCardCreation - Back Tapped");
  // After leaving the edit, the card shown is the last saved one, acc-2, and the backup is
  // cleared.
  EXPECT_EQ(model->state->card.get()->recipientAccountId, "acc-2");
  EXPECT_FALSE(model->cardBackup());
  EXPECT_TRUE(model->state->isButtonEnabled.get());
  EXPECT_EQ(flow->recipientAccount->recipientAccountId, "acc-2");
  // The counts before and after five virtual seconds must match, which shows that Back stopped the
  // cs_3 poll.
  const std::size_t polls = sentCount(HTTPMethod::GET, statusPath("cs_3"));
  session.host.advance(Duration(5.0));
  EXPECT_EQ(sentCount(HTTPMethod::GET, statusPath("cs_3")), polls);
}

// An account is already in the flow and no edit is in progress, so Back pops first and clears the
// account afterwards.
TEST_F(RecipientCardTest, BackWithoutAnEditForgetsTheFlowsAccount) {
  flow->recipientAccount = RecipientAccount{};
  open();
  answerSession("cs_1");
  std::optional<bool> accountAtPop;
  // Captures whether the account was still set at the moment navigation changed.
  auto probe = router->navPath.publisher().sink([&](const auto&) { accountAtPop = flow->recipientAccount.has_value(); });
  ASSERT_TRUE(session.host.find(byKind(NodeKind::navigationBar)).find(byKind(NodeKind::button)).tap());
  EXPECT_EQ(accountAtPop, true);  // the pop comes first
  EXPECT_FALSE(flow->recipientAccount);
  // No request within five seconds of leaving shows that the session's poll does not outlive the
  // pop.
  const std::size_t sent = requests().sent().size();
  session.host.advance(Duration(5.0));
  EXPECT_EQ(requests().sent().size(), sent);
}

// Each case reaches one failure point, then the banner text, the loading flag and the last logger
// record are checked.
TEST(RecipientCard, FailuresShowInTheBannerAndAreLogged) {
  struct Case {
    const char* name;
    std::function<void(Harness&)> fail;
    std::string banner;
    std::vector<std::string> record;  // operation, details, request id
  };
  const std::vector<Case> cases = {
      {"session",
       [](Harness& t) {
         t.open();
         // The session POST fails with request id rq-7, which the record keeps.
         t.requests().fail(HTTPMethod::POST, kSessionsPath, platformFailure("Sessions are down", "rq-7"));
         t.run();
       },
       "Sessions are down", {"POST /card-onboarding-sessions", "Sessions are down", "rq-7"}},
      {"expired",
       [](Harness& t) {
         t.open();
         t.answerSession("cs_1");
         // An EXPIRED status ends the session with the module's own message.
         t.answerStatus("cs_1", {{"status", "EXPIRED"}});
       },
       // The module's own failure has no request id: the record shows none, unlike the sender
       // card step's empty text.
       "Your card session has expired. Please try again.",
       {"GET /card-onboarding-sessions", "Your card session has expired. Please try again.", "Unavailable"}},
      {"account",
       [](Harness& t) {
         t.open();
         t.answerSession("cs_1");
         t.captureAndContinue("cs_1", "C1");
         t.requests().fail(HTTPMethod::POST, kCardAccountsPath, platformFailure("Card refused", "rq-9"));
         t.run();
       },
       "Card refused", {"POST /recipients/account", "Card refused", "rq-9"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Harness t;
    c.fail(t);
    // On failure, the host dump shows what was rendered instead.
    EXPECT_TRUE(t.session.host.exists(byText(c.banner))) << t.session.host.dump();
    // Loading must be off after every failure so the screen can be used again.
    EXPECT_FALSE(t.model->state->isLoading.get());
    ASSERT_FALSE(t.posted().empty());
    EXPECT_EQ(t.posted().back(), c.record);
    testing::saveSnapshotsIfAsked(t.session.host, std::string("recipient-card-failed-") + c.name);
  }
}

// A failed account save leaves Continue enabled and a second tap repeats the same POST, while Try
// again opens a new session.
TEST_F(RecipientCardTest, AfterAFailedAccountContinueRepeatsItAndRefreshStartsOver) {
  open();
  answerSession("cs_1");
  captureAndContinue("cs_1", "C1");
  requests().fail(HTTPMethod::POST, kCardAccountsPath, APIFailure::networkError());
  run();
  EXPECT_TRUE(model->state->isButtonEnabled.get());
  // Waits out the button's 1.5 second debounce before the second tap.
  session.host.advance(Duration(1.5));
  ASSERT_TRUE(session.host.tap(byId("continueButton")));
  EXPECT_EQ(sentCount(HTTPMethod::POST, kCardAccountsPath), 2u);
  requests().fail(HTTPMethod::POST, kCardAccountsPath, APIFailure::networkError());
  run();

  // Try again starts over: the card id is cleared and Continue is disabled until a card is
  // captured again.
  ASSERT_TRUE(session.host.tap(byText("Try again")));
  // Advancing 0.2 seconds lets work scheduled by the tap run before the counts are read.
  session.host.advance(Duration(0.2));
  EXPECT_EQ(tracked().back(), "RecipientCardCreation - Refresh Tapped");
  EXPECT_EQ(sentCount(HTTPMethod::POST, kSessionsPath), 2u);
  EXPECT_FALSE(model->state->isButtonEnabled.get());
  EXPECT_EQ(model->cardId(), "");
  answerSession("cs_2");
  EXPECT_TRUE(session.host.exists(byKind(NodeKind::webView)));
}

// With a captured card, removing either the recipient or the quote makes createAccount return
// without sending, logging or leaving loading on.
TEST(RecipientCard, WithoutRecipientOrQuoteNothingIsSent) {
  for (const bool noRecipient : {true, false}) {
    Harness t;
    t.open();
    t.answerSession("cs_1");
    t.answerStatus("cs_1", {{"cardId", "C1"}});
    if (noRecipient) {
      t.flow->recipient = std::nullopt;
    } else {
      t.flow->quote = std::nullopt;
    }
    const auto events = t.posted().size();
    // Called directly on the view model, which skips the button and its debounce.
    t.model->createAccount();
    t.run();
    EXPECT_EQ(t.sentCount(HTTPMethod::POST, kCardAccountsPath), 0u);
    EXPECT_EQ(t.posted().size(), events);
    EXPECT_FALSE(t.model->state->isLoading.get());
  }
}

// The page alone, from a state set by the test.
TEST(RecipientCardPage, TheSavedCardsRowsAndDisclaimers) {
  // Each case gives the saved account's fields and the disclaimer flag, then the logo, disclaimer
  // and row values it expects.
  struct Case {
    const char* name;
    std::vector<AdditionalField> fields;
    bool cvvDisclaimer;
    bool logo;
    std::vector<std::string> rows;  // values shown
  };
  // Builds a TEXT field with an optional label, leaving the last slot empty.
  auto text = [](const char* id, const char* value, std::optional<std::string> name = std::nullopt) {
    return AdditionalField{"TEXT", id, std::move(name), DynamicFieldValue::string(value), std::nullopt};
  };
  const std::vector<Case> cases = {
      {"holder only", {text("CARD_BRAND", "Visa"), text("CARD_HOLDER_NAME", "Ana Ruiz", "Name on card")}, true, true,
       {"Ana Ruiz"}},
      {"number only", {text("CARD_BRAND", "VISA"), text("PAYMENT_ACCOUNT_NUMBER", "************1881")}, false, false,
       {"VISA * 1881"}},
      {"neither", {}, false, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::ConfigurationScope config;
    testing::FakeConnection connection;
    testing::ModuleTestHost host;
    // Binds view models to the host's virtual scheduler and the fake connection for the page's
    // lifetime.
    ScopedViewModelEnvironment environment{{&host.scheduler(), &host.scheduler(), &connection.observer}};
    auto state = std::make_shared<RecipientCardPage::State>();
    RecipientAccount account;
    account.fields = c.fields;
    state->card = account;
    // A URL is set, yet with a saved card the page shows no web view.
    state->url = "https://cards.example/v2/add-card/cs_1";
    state->shouldShowCVVDisclaimer = c.cvvDisclaimer;
    host.show(std::make_shared<RecipientCardPage>(state, Size{390, 844}, RecipientCardPage::Actions{}));
    EXPECT_FALSE(host.exists(byKind(NodeKind::webView)));
    // In these cases the logo appears with the brand "Visa" but not with "VISA" or with no brand.
    EXPECT_EQ(host.exists(byKind(NodeKind::image)), c.logo);
    EXPECT_EQ(host.exists(byText("You don't need the card's security code (CVV) to send money to it.")),
              c.cvvDisclaimer);
    for (const auto& row : c.rows) EXPECT_TRUE(host.exists(byText(row))) << row;
    // Each shown row has exactly one label, so the number of labels equals the number of rows, and
    // with no fields there are none.
    EXPECT_EQ(host.count(byText("Name on card")) + host.count(byText("Card number")), c.rows.size());
  }
}

}  // namespace
}  // namespace tivaro
