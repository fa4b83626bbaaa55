/*
 * Tests the sender's add-card step end to end on the host's virtual time. The steps covered are
 * the card-session request, the hosted page's address, polling of the session until a card id
 * comes, saving that card as an account, and the step that follows. Harness opens the step with or
 * without a quote in the flow and answers the card platform's requests, and reachCardId chains
 * those answers up to a card id. The failure cases build their own Harness each.
 * SenderCardPageTest draws the page from a hand-set state, with counters in place of the view
 * model's actions.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "card_steps.hpp"
#include "core/deployment_settings.hpp"
#include "features/sender/add_card/sender_card_page.hpp"
#include "features/sender/add_card/sender_card_view.hpp"
#include "features/sender/add_card/sender_card_view_model.hpp"
#include "flow/tivaro_flow_state.hpp"
#include "flow/tivaro_router.hpp"
#include "services/card_session_poller.hpp"
#include "support/container_session.hpp"
#include "support/snapshots.hpp"

namespace tivaro {
namespace {

using namespace platform;
using nlohmann::json;

using testing::cardPlatformFailure;
using testing::cardSessionPath;
using testing::kCardSessionsPath;
using testing::PostedEvent;

constexpr const char* kAccountsPath = "/v1/accounts";

// Builds an account reply with a brand, a masked number ending 4242 and a holder name. The
// saved-card view renders these as "<brand> * 4242" and a holder line.
json savedCard(const std::string& accountId, const std::string& brand = "Visa") {
  return {{"accountId", accountId},
          {"fields",
           {{{"type", "TEXT"}, {"id", "CARD_BRAND"}, {"value", brand}},
            {{"type", "TEXT"}, {"id", "PAYMENT_ACCOUNT_NUMBER"}, {"value", "************4242"}},
            {{"type", "TEXT"}, {"id", "CARD_HOLDER_NAME"}, {"name", "Name on card"}, {"value", "Ana Ruiz"}}}}};
}

// One launch with the add-card step on the host's virtual time and the platform under the test's
// control.
class Harness : public testing::CardScreens {
 public:
  // The sender id becomes the accountHolderId of the accounts POST, as the main test's expected
  // body shows.
  Harness() { session.config->setSenderId("S-77"); }

  void open(bool inTransfer = true) {
    // A quote in the flow makes the step part of a transfer: with it a saved card leads to the
    // review, and without it the screen is dismissed.
    if (inTransfer) flow->quote = Quote{};
    show(StateStep::senderAccount());
  }
  SenderCardView* screen() { return session.host.topScreen().viewAs<SenderCardView>(); }
  SenderCardViewModel& viewModel() { return *screenModel; }

  // Opens the step and lets its session run until the card id arrives.
  void reachCardId(const std::string& cardId, bool inTransfer = true) {
    open(inTransfer);
    // The view model is held in the harness, so tests can still read its state after the screen
    // has left the top of the stack.
    screenModel = screen()->viewModel();
    answerSession("cs_1");
    answerStatus("cs_1", {{"status", "PENDING"}});
    // The first status request goes out as soon as the session is answered, and the second only
    // after one poll interval. The card id in that second answer ends the poll.
    session.host.advance(PollCardSessionUseCase::pollInterval);
    answerStatus("cs_1", {{"cardId", cardId}});
  }

  std::shared_ptr<SenderCardViewModel> screenModel;
};

class AddSenderCardTest : public ::testing::Test, public Harness {};

TEST_F(AddSenderCardTest, MainRoadSavesTheCardAndOpensTheReview) {
  open();
  ASSERT_NE(screen(), nullptr);
  screenModel = screen()->viewModel();
  EXPECT_EQ(tracked(), (std::vector<std::string>{"SenderCardCreation - Viewed",
                                                       "SenderCardCreation - Card iFrame Loaded"}));
  ASSERT_TRUE(requests().isPending(HTTPMethod::POST, kCardSessionsPath));
  EXPECT_EQ(json::parse(*requests().sent().back().body)["entityMode"], "SENDER");
  EXPECT_TRUE(viewModel().state->isLoading.get());

  answerSession("cs_1", /*cvv2Required=*/false);
  EXPECT_FALSE(viewModel().state->isLoading.get());
  // rfind with position 0 matches only at the start, so this is a prefix check on the production
  // base and session id. The colour parameters after it are covered by the card session tests.
  const auto address = session.host.find(byKind(NodeKind::webView)).loadedUrl().value_or("");
  EXPECT_EQ(address.rfind(deploymentSettings()->productionCardPageBaseURL + "/v2/add-card/cs_1?primary=%23", 0), 0u)
      << address;
  EXPECT_TRUE(session.host.exists(byText("You don't need the card's security code (CVV) to send money to it.")));
  testing::saveSnapshotsIfAsked(session.host, "add-sender-card-page");

  // The first status request goes out at once, the next a second later.
  EXPECT_EQ(sentCount(HTTPMethod::GET, cardSessionPath("cs_1")), 1u);
  answerStatus("cs_1", {{"status", "PENDING"}});
  session.host.tap(byId("continueButton"));
  EXPECT_FALSE(requests().isPending(HTTPMethod::POST, kAccountsPath));  // no card yet
  session.host.advance(PollCardSessionUseCase::pollInterval);
  answerStatus("cs_1", {{"cardId", "ABCDEF12"}});
  EXPECT_TRUE(viewModel().state->isButtonEnabled.get());

  session.host.advance(Duration(1.5));  // the button's own debounce
  ASSERT_TRUE(session.host.tap(byId("continueButton")));
  ASSERT_TRUE(requests().isPending(HTTPMethod::POST, kAccountsPath));
  // The account name is the card id's last four characters in lower case, so "ABCDEF12" gives
  // "ef12". A shorter id such as "AB1" is lowered whole, as the next test shows.
  EXPECT_EQ(json::parse(*requests().sent().back().body),
            (json{{"countryIso3Code", "USA"},
                  {"currencyIso3Code", "USD"},
                  {"accountType", "CARD"},
                  {"accountHolderId", "S-77"},
                  {"name", "ef12"},
                  {"fields", {{{"type", "TEXT"}, {"id", "CARD_ID"}, {"value", "ABCDEF12"}}}}}));
  session.host.advance(Duration(3.0));
  EXPECT_EQ(sentCount(HTTPMethod::GET, cardSessionPath("cs_1")), 2u);  // the poll ended with the card id

  requests().answer(HTTPMethod::POST, kAccountsPath, savedCard("ACC-9").dump());
  run();
  ASSERT_TRUE(flow->senderAccount);
  EXPECT_EQ(flow->senderAccount->accountId, "ACC-9");
  EXPECT_EQ(router->stepsStack(), (std::vector<StateStep>{StateStep::senderAccount(), StateStep::review()}));
  EXPECT_EQ(viewModel().nextStep.get(), StateStep::undefined());
  // Holds one record per platform call, in order. The session record carries the operation id and
  // the account record the saved account id.
  EXPECT_EQ(posted(), (std::vector<PostedEvent>{
                                 {"POST /card-onboarding-sessions", "operation=cs_1", "Unavailable"},
                                 {"GET /card-onboarding-sessions", "", "Unavailable"},
                                 {"POST /accounts", "accountId=ACC-9", "Unavailable"},
                             }));

  // Back from the review: the saved card, no new session, no loading.
  const std::size_t sent = requests().sent().size();
  router->pop();
  run();
  // The last event tracked on the return is the preview one.
  EXPECT_EQ(tracked().back(), "SenderCardCreation - Preview Viewed");
  EXPECT_EQ(requests().sent().size(), sent);
  EXPECT_FALSE(viewModel().state->isLoading.get());
  EXPECT_TRUE(session.host.exists(byText("Visa * 4242")));
  EXPECT_TRUE(session.host.exists(byText("Ana Ruiz")));
  EXPECT_FALSE(session.host.exists(byKind(NodeKind::webView)));
  testing::saveSnapshotsIfAsked(session.host, "add-sender-card-saved");

  // Continue under the saved card: the review again, once.
  ASSERT_TRUE(session.host.tap(byId("continueButton")));
  EXPECT_EQ(router->stepsStack(), (std::vector<StateStep>{StateStep::senderAccount(), StateStep::review()}));
}

TEST_F(AddSenderCardTest, OutsideATransferTheScreenCloses) {
  // Without a quote the same save pops the add-card step and pushes nothing, leaving an empty
  // stack.
  reachCardId("AB1", /*inTransfer=*/false);
  session.host.advance(Duration(1.5));
  ASSERT_TRUE(session.host.tap(byId("continueButton")));
  // A card id shorter than four characters is used whole, in lower case.
  EXPECT_EQ(json::parse(*requests().sent().back().body)["name"], "ab1");
  requests().answer(HTTPMethod::POST, kAccountsPath, savedCard("ACC-3").dump());
  run();
  ASSERT_TRUE(flow->senderAccount);
  EXPECT_EQ(flow->senderAccount->accountId, "ACC-3");
  EXPECT_TRUE(router->stepsStack().empty());  // dismissed: popped, nothing pushed
  EXPECT_EQ(viewModel().nextStep.get(), StateStep::undefined());
}

TEST_F(AddSenderCardTest, FailuresShowInTheBannerAndAreLogged) {
  struct Case {
    const char* name;
    std::function<void(Harness&)> fail;
    std::string banner;
    PostedEvent record;
  };
  const std::vector<Case> cases = {
      {"session",
       [](Harness& t) {
         t.open();
         t.screenModel = t.screen()->viewModel();
         // This failure carries a request id, which becomes the third field of the posted record.
         // The account failure below has none and records an empty string.
         t.requests().fail(HTTPMethod::POST, kCardSessionsPath, cardPlatformFailure("Sessions are down", "rq-7"));
         t.run();
       },
       "Sessions are down", {"POST /card-onboarding-sessions", "Sessions are down", "rq-7"}},
      {"expired",
       [](Harness& t) {
         t.open();
         t.screenModel = t.screen()->viewModel();
         t.answerSession("cs_1");
         // An EXPIRED status ends the session with a fixed message, recorded under the status
         // request.
         t.answerStatus("cs_1", {{"status", "EXPIRED"}});
       },
       "Your card session has expired. Please try again.",
       {"GET /card-onboarding-sessions", "Your card session has expired. Please try again.", ""}},
      {"account",
       [](Harness& t) {
         t.reachCardId("ABCDEF12");
         t.session.host.advance(Duration(1.5));
         t.session.host.tap(byId("continueButton"));
         t.requests().fail(HTTPMethod::POST, kAccountsPath, cardPlatformFailure("Card refused", std::nullopt));
         t.run();
       },
       "Card refused", {"POST /accounts", "Card refused", ""}},
  };
  for (const auto& c : cases) {
    // Each case builds its own Harness, so one case's pending requests and screens cannot reach
    // the next. The fixture's own harness goes unused in this test.
    Harness t;
    c.fail(t);
    // The host's dump is printed on failure to show what was on screen instead of the banner.
    EXPECT_TRUE(t.session.host.exists(byText(c.banner))) << c.name << "\n" << t.session.host.dump();
    EXPECT_FALSE(t.viewModel().state->isLoading.get()) << c.name;
    ASSERT_FALSE(t.posted().empty()) << c.name;
    EXPECT_EQ(t.posted().back(), c.record) << c.name;
    testing::saveSnapshotsIfAsked(t.session.host, std::string("add-sender-card-failed-") + c.name);
  }
}

TEST_F(AddSenderCardTest, FailedAccountRequestIsRepeatedByContinue) {
  reachCardId("ABCDEF12");
  session.host.advance(Duration(1.5));
  session.host.tap(byId("continueButton"));
  // After a network failure on the save the card id is kept: the button stays enabled and the
  // hosted page stays on screen.
  requests().fail(HTTPMethod::POST, kAccountsPath, APIFailure::networkError());
  run();
  EXPECT_TRUE(viewModel().state->isButtonEnabled.get());
  EXPECT_TRUE(session.host.exists(byKind(NodeKind::webView)));

  session.host.advance(Duration(1.5));
  ASSERT_TRUE(session.host.tap(byId("continueButton")));
  // The second tap, after the 1.5 s wait again, resends the same card id.
  EXPECT_EQ(sentCount(HTTPMethod::POST, kAccountsPath), 2u);
  EXPECT_EQ(json::parse(*requests().sent().back().body)["fields"][0]["value"], "ABCDEF12");
  requests().answer(HTTPMethod::POST, kAccountsPath, savedCard("ACC-4").dump());
  run();
  EXPECT_EQ(flow->senderAccount->accountId, "ACC-4");
}

TEST_F(AddSenderCardTest, RefreshStartsOverAndIgnoresTheAbandonedSession) {
  open();
  screenModel = screen()->viewModel();
  answerSession("cs_1");
  ASSERT_TRUE(requests().isPending(HTTPMethod::GET, cardSessionPath("cs_1")));

  // The banner's retry (a failure shown while the first session is still polled).
  viewModel().state->error = APIFailure::networkError();
  run();
  ASSERT_TRUE(session.host.tap(byText("Try again")));
  // The 0.2 s lets the tap's work run. Afterwards the address is cleared and a second session POST
  // is out.
  session.host.advance(Duration(0.2));
  EXPECT_EQ(tracked().back(), "SenderCardCreation - Refresh Tapped");
  EXPECT_EQ(viewModel().state->url.get(), std::nullopt);
  EXPECT_EQ(sentCount(HTTPMethod::POST, kCardSessionsPath), 2u);

  // A late card id of the first session is never taken, and it is no longer polled.
  answerStatus("cs_1", {{"cardId", "OLD1"}});
  session.host.advance(Duration(3.0));
  EXPECT_EQ(sentCount(HTTPMethod::GET, cardSessionPath("cs_1")), 1u);
  EXPECT_FALSE(viewModel().state->isButtonEnabled.get());
  EXPECT_EQ(viewModel().cardId(), "");

  // Only answers for the current session, cs_2, set the card id and the page address.
  answerSession("cs_2");
  answerStatus("cs_2", {{"cardId", "NEW2"}});
  EXPECT_EQ(viewModel().cardId(), "NEW2");
  EXPECT_NE(viewModel().state->url.get().value_or("").find("/v2/add-card/cs_2?"), std::string::npos);
}

TEST_F(AddSenderCardTest, LeavingTheScreenStopsThePoll) {
  open();
  screenModel = screen()->viewModel();
  answerSession("cs_1");
  EXPECT_EQ(sentCount(HTTPMethod::GET, cardSessionPath("cs_1")), 1u);
  // Covering the step with another screen stops the poll: five seconds bring no further status
  // request.
  router->push(StateStep::review());  // another step on top
  run();
  session.host.advance(Duration(5.0));
  EXPECT_EQ(sentCount(HTTPMethod::GET, cardSessionPath("cs_1")), 1u);

  // Back again: a new session and a new address.
  router->pop();
  run();
  EXPECT_EQ(sentCount(HTTPMethod::POST, kCardSessionsPath), 2u);
  answerSession("cs_2");
  EXPECT_NE(viewModel().state->url.get().value_or("").find("/cs_2?"), std::string::npos);

  // Back out of the step: the screen goes, and so does its poll.
  ASSERT_TRUE(session.host.find(byKind(NodeKind::navigationBar)).find(byKind(NodeKind::button)).tap());
  const auto names = tracked();
  EXPECT_NE(std::find(names.begin(), names.end(), "SenderCardCreation - Back Tapped"), names.end());
  EXPECT_TRUE(router->stepsStack().empty());
  // No request of any kind may go out in the five seconds after leaving.
  const std::size_t sent = requests().sent().size();
  session.host.advance(Duration(5.0));
  EXPECT_EQ(requests().sent().size(), sent);
}

TEST_F(AddSenderCardTest, ASessionArrivingAfterTheScreenLeftPollsNoLonger) {
  open();
  // A weak pointer observes the view model's lifetime without keeping it alive.
  std::weak_ptr<SenderCardViewModel> model = screen()->viewModel();
  router->pop();  // gone while its session request is still out
  run();
  ASSERT_FALSE(model.expired());  // the request in flight keeps it
  answerSession("cs_1");
  // Once the session reply is handled, its last owner lets go and the model is destroyed. At most
  // the one status request may be counted afterwards.
  EXPECT_TRUE(model.expired());
  session.host.advance(Duration(5.0));
  EXPECT_LE(sentCount(HTTPMethod::GET, cardSessionPath("cs_1")), 1u);
}

// The page alone, from a state set by the test.
class SenderCardPageTest : public ::testing::Test {
 protected:
  // Wires each page action to a counter; refresh does nothing here.
  void show() {
    host.show(std::make_shared<SenderCardPage>(state, Size{390, 844},
                                               SenderCardPage::Actions{.onContinue = [this] { ++continued; },
                                                                       .onCreate = [this] { ++created; },
                                                                       .onEdit = [this] { ++edited; },
                                                                       .onRefresh = [] {}}));
  }
  SenderAccount card(const std::string& brand) {
    // Decodes the same JSON that savedCard builds, so the page gets a parsed account rather than a
    // hand-built one.
    return platform::decodeJsonText<SenderAccount>(savedCard("ACC-1", brand).dump()).value();
  }

  testing::ConfigurationScope config;
  testing::FakeConnection connection;
  testing::ModuleTestHost host;
  // Both scheduler slots take the host's scheduler, so all view-model work runs on the host's
  // virtual time.
  ScopedViewModelEnvironment environment{{&host.scheduler(), &host.scheduler(), &connection.observer}};
  std::shared_ptr<SenderCardViewModel::State> state = std::make_shared<SenderCardViewModel::State>();
  int continued = 0;
  int created = 0;
  int edited = 0;
};

TEST_F(SenderCardPageTest, SavedCardWinsOverTheHostedPage) {
  show();
  // With neither an address nor a card, neither the hosted page nor the continue button is drawn.
  EXPECT_FALSE(host.exists(byKind(NodeKind::webView)));
  EXPECT_FALSE(host.exists(byId("continueButton")));

  state->url = "https://cards.example/v2/add-card/cs_1";
  host.settle();
  EXPECT_TRUE(host.exists(byKind(NodeKind::webView)));
  host.tap(byId("continueButton"));
  EXPECT_EQ(created, 0);  // no card id yet

  // A card in the state hides the hosted page even though the address is still set.
  state->card = card("Visa");
  host.settle();
  EXPECT_FALSE(host.exists(byKind(NodeKind::webView)));
  EXPECT_EQ(host.find(byKind(NodeKind::image)).imageName(), "visa_logo");
  host.tap(byId("continueButton"));
  EXPECT_EQ(continued, 0);  // drawn enabled, ignored until the card id arrived
  state->isButtonEnabled = true;
  host.settle();
  host.tap(byId("continueButton"));
  EXPECT_EQ(continued, 1);
  host.tap(byText("Edit"));
  EXPECT_EQ(edited, 1);
}

TEST_F(SenderCardPageTest, VisaLogoOnlyForTheExactBrand) {
  // Only the exact spelling "Visa" gets the logo. Upper case, lower case and other brands show no
  // image, while the brand and last digits are still written as text.
  for (const char* brand : {"VISA", "visa", "Mastercard"}) {
    state->card = card(brand);
    show();
    EXPECT_FALSE(host.exists(byKind(NodeKind::image))) << brand;
    EXPECT_TRUE(host.exists(byText(std::string(brand) + " * 4242"))) << brand;
  }
}

}  // namespace
}  // namespace tivaro
