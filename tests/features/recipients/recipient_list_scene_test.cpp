/*
 * Exercises the recipient list scene without its view: each fixture links a view model, an
 * interactor and a presenter by hand, answers or fails the scripted requests, and advances the
 * host by zero so queued completions run. Tests drive the interactor and then check four places
 * the results land: the view model, the interactor's flow state, the shared configuration, and the
 * logger and analytics recorders. A successful recipients answer is followed by a pending sender
 * details request, so tests answer the two in that order and answer the details request before
 * loading again.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/tivaro_configuration.hpp"
#include "features/recipients/recipient_list_interactor.hpp"
#include "features/recipients/recipient_list_presenter.hpp"
#include "features/recipients/recipient_list_view_model.hpp"
#include "platform/ui/application.hpp"
#include "support/container_session.hpp"
#include "support/recording_logger.hpp"
#include "ui/color_role.hpp"

namespace tivaro {
namespace {

using nlohmann::json;
using platform::Duration;
using testing::kRecipientsPath;
using testing::kSenderDetailsPath;

// A recipient of the platform's answer: an id and, unless absent, a first name.
json recipient(const std::string& id, const std::optional<std::string>& firstName) {
  // The first name key is left out when absent rather than set empty, because the sort cases
  // expect a missing name and an empty one each to be listed under "#".
  json out{{"recipientId", id}};
  if (firstName) out["firstName"] = *firstName;
  return out;
}

// Builds the body of the recipients GET answer, with the list under the "recipients" key.
std::string recipientsJson(const std::vector<json>& recipients) {
  return json{{"recipients", recipients}}.dump();
}

// Sender details body with the fixed sender id "S-88"; funding and KYC keys are omitted when
// absent, and the tests then expect an empty KYC status and no account funding.
std::string detailsJson(const std::optional<std::string>& funding, const std::optional<std::string>& kyc) {
  json out{{"senderId", "S-88"}, {"senderType", "INDIVIDUAL"}, {"fields", json::array()}};
  if (funding) out["customerFundingSource"] = *funding;
  if (kyc) out["kycStatus"] = *kyc;
  return out.dump();
}

// Tests compare the view model's error with a freshly built value, so two calls must give equal
// failures; passing nullopt gives a failure with no request id, which is logged as an empty id.
APIFailure serverFailure(std::optional<std::string> request = "rq-9") {
  return APIFailure::failure(APIError{"Server down (REF) (1.0)", "raw platform text", "field", "E500"},
                             std::move(request));
}

// Reduces recipients to their ids so that whole orders can be compared as plain string vectors.
std::vector<std::string> ids(const std::vector<RecipientData>& list) {
  std::vector<std::string> out;
  for (const auto& r : list) out.push_back(r.recipientId);
  return out;
}

// gtest builds a new fixture for each test, so each test starts with its own ContainerSession and
// a scene linked in the plain list mode.
class RecipientListSceneTest : public ::testing::Test {
 protected:
  RecipientListSceneTest() {
    link(false);
  }

  // The scene in `mode`, wired as the factory wires it.
  void link(bool whoAreYouSendingTo) {
    // Calling link again, as the mode test does, replaces the view model and interactor; the
    // presenter is reached only through the interactor.
    viewModel = std::make_shared<RecipientListViewModel>();
    interactor = std::make_shared<RecipientListInteractor>(whoAreYouSendingTo);
    auto presenter = std::make_shared<RecipientListPresenter>();
    presenter->viewModel = viewModel;
    interactor->presenter = presenter;
  }

  // A zero advance runs whatever the host has queued for now, such as completions of answered
  // requests; without it, assertions would see the state from before the answer.
  void run() { session.host.advance(Duration::zero()); }
  // Running after the fetch records the GET as pending, which answerRecipients needs before it can
  // answer it.
  void load() {
    interactor->fetchRecipientList();
    run();
  }
  void answerRecipients(const std::vector<json>& recipients) {
    requests().answer(HTTPMethod::GET, kRecipientsPath, recipientsJson(recipients));
    run();
  }
  testing::ScriptedRequestable& requests() { return *session.services.requests; }
  // Dereferences the interactor's flow state, so it must not be called after the interactor is
  // reset.
  TivaroFlowState& flow() { return *interactor->appState(); }
  // Each record holds the request name, the failure text (empty on success) and the request id.
  std::vector<testing::PostedEvent> postedRecords() const { return session.services.logger->postedEvents(); }
  // The analytics mirror of the logged events: name, "success", "details".
  std::vector<std::vector<std::string>> loggedEvents() { return session.services.analyticsClient->loggedEvents(); }

  testing::ContainerSession session;
  std::shared_ptr<RecipientListViewModel> viewModel;
  std::shared_ptr<RecipientListInteractor> interactor;
};

// Rows are sorted by raw code point and grouped under the upper-cased first letter of the first
// name; the groups are compared as a map, so their order is not checked here.
TEST_F(RecipientListSceneTest, SortsAndGroupsByFirstNameInCodePointOrder) {
  struct Case {
    const char* name;
    std::vector<std::optional<std::string>> firstNames;  // ids are "R1", "R2", ... in this order
    std::vector<std::string> sortedIds;
    std::map<std::string, std::vector<std::string>> groups;
  };
  // First case traced: A=0x41 < Z=0x5A < a=0x61 < b=0x62 < É=0xC9, so the order is R6 (no name),
  // then Alice, Zoe, alice, bob and Émile; "alice" still joins "Alice" under "A". In the second
  // case "9lives" (0x39) sorts before "Ben" and gets its own "9" key rather than "#".
  const std::vector<Case> cases = {
      {"case matters, diacritics are not folded",
       {"bob", "Alice", "alice", "\u00C9mile", "Zoe", std::nullopt},
       {"R6", "R2", "R5", "R3", "R1", "R4"},
       {{"#", {"R6"}}, {"A", {"R2", "R3"}}, {"Z", {"R5"}}, {"B", {"R1"}}, {"\u00C9", {"R4"}}}},
      {"an empty name sorts first and is listed under #",
       {"Ben", "", "9lives"},
       {"R2", "R3", "R1"},
       {{"#", {"R2"}}, {"9", {"R3"}}, {"B", {"R1"}}}},
      {"sharp s keys S; a decomposed E acute equals the composed one",
       {"\u00DFeta", "E\u0301mile", "\u00C9mile"},
       {"R2", "R3", "R1"},
       {{"S", {"R1"}}, {"\u00C9", {"R2", "R3"}}}},
      {"equal names keep the platform's order", {"Ana", "Ana", "Ana"}, {"R1", "R2", "R3"}, {{"A", {"R1", "R2", "R3"}}}},
  };
  // The cases share one fixture, so each iteration loads again on top of the previous one.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<json> answer;
    for (std::size_t i = 0; i < c.firstNames.size(); ++i) {
      answer.push_back(recipient("R" + std::to_string(i + 1), c.firstNames[i]));
    }
    load();
    answerRecipients(answer);
    ASSERT_TRUE(viewModel->recipientList.get().has_value());
    EXPECT_EQ(ids(*viewModel->recipientList.get()), c.sortedIds);
    // The original list kept for searching is sorted the same way as the shown list.
    EXPECT_EQ(ids(viewModel->originalRecipientList.get()), c.sortedIds);
    std::map<std::string, std::vector<std::string>> groups;
    for (const auto& [key, list] : viewModel->groupedRecipients.get()) groups[key] = ids(list);
    EXPECT_EQ(groups, c.groups);
    // The flow state keeps the platform's order.
    ASSERT_TRUE(flow().recipientList.has_value());
    EXPECT_EQ(flow().recipientList->front().recipientId, "R1");
    // Answers the details request that the recipients answer started, so the next case's load
    // begins with nothing pending.
    requests().answer(HTTPMethod::GET, kSenderDetailsPath, detailsJson(std::nullopt, std::nullopt));
    run();
  }
}

TEST_F(RecipientListSceneTest, AnEmptyListStillLoadsTheSenderDetailsIntoTheConfiguration) {
  // A new view model already reports loading before any fetch.
  EXPECT_TRUE(viewModel->isLoading.get());
  EXPECT_FALSE(viewModel->recipientList.get().has_value());
  load();
  answerRecipients({});
  EXPECT_TRUE(viewModel->recipientList.get().has_value() && viewModel->recipientList.get()->empty());
  EXPECT_TRUE(viewModel->groupedRecipients.get().empty());
  ASSERT_TRUE(flow().recipientList.has_value());
  EXPECT_TRUE(flow().recipientList->empty());
  EXPECT_FALSE(viewModel->isLoading.get());  // off once the details request is out
  ASSERT_TRUE(requests().isPending(HTTPMethod::GET, kSenderDetailsPath));

  // "rq-s" is the id the details event is expected to carry; "ACCOUNTFUNDING" is the funding value
  // that turns account funding on.
  requests().answer(HTTPMethod::GET, kSenderDetailsPath, detailsJson("ACCOUNTFUNDING", std::nullopt), "rq-s");
  run();
  EXPECT_EQ(TivaroConfiguration::shared().senderId(), "S-88");
  EXPECT_EQ(TivaroConfiguration::shared().kycStatus(), "");
  EXPECT_TRUE(TivaroConfiguration::shared().accountFunding());
  EXPECT_FALSE(flow().isAFTFlow);  // the configuration only

  // The recipients answer was given without a request id and is posted with "Unavailable"; the
  // empty middle field is the failure text of a successful request.
  EXPECT_EQ(postedRecords(), (std::vector<testing::PostedEvent>{
                                 {"GET /recipients-with-accounts", "", "Unavailable"},
                                 {"GET /senders/authenticated", "", "rq-s"}}));
  // The analytics mirror records "true" and empty details for both successful requests.
  EXPECT_EQ(loggedEvents(), (std::vector<std::vector<std::string>>{{"GET /recipients-with-accounts", "true", ""},
                                                                   {"GET /senders/authenticated", "true", ""}}));

  // Prefunding or no funding source: no account funding.
  for (const std::optional<std::string>& funding : {std::optional<std::string>("PREFUNDING"), std::optional<std::string>()}) {
    // Each funding value gets its own details fetch, and each answer carries KYC "APPROVED", so
    // the test also sees the status written again every round.
    interactor->fetchSenderDetails();
    run();
    requests().answer(HTTPMethod::GET, kSenderDetailsPath, detailsJson(funding, "APPROVED"));
    run();
    EXPECT_FALSE(TivaroConfiguration::shared().accountFunding());
    EXPECT_EQ(TivaroConfiguration::shared().kycStatus(), "APPROVED");
  }
}

// A first successful load leaves a list in place; clearing the analytics calls afterwards means
// only the failure's event remains to be checked.
TEST_F(RecipientListSceneTest, ARecipientFailureShowsTheWholeFailureAndAsksForNoSenderDetails) {
  load();
  answerRecipients({recipient("R1", "Ana")});
  requests().answer(HTTPMethod::GET, kSenderDetailsPath, detailsJson(std::nullopt, std::nullopt));
  run();
  session.services.analyticsClient->calls.clear();

  load();
  EXPECT_TRUE(viewModel->isLoading.get());
  requests().fail(HTTPMethod::GET, kRecipientsPath, serverFailure());
  run();
  // The view model keeps the whole failure value, not only its message.
  EXPECT_EQ(viewModel->error.get(), serverFailure());
  EXPECT_FALSE(viewModel->isLoading.get());
  // After a recipients failure no sender details request is sent.
  EXPECT_EQ(requests().pendingCount(), 0u);
  // The previous list stays, in the view state and in the flow state.
  EXPECT_EQ(ids(viewModel->originalRecipientList.get()), std::vector<std::string>{"R1"});
  EXPECT_EQ(flow().recipientList->size(), 1u);
  // The logged details are the failure's localized description, which the test requires not to
  // contain the server message "Server down".
  const std::string generic = serverFailure().localizedDescription();
  EXPECT_EQ(generic.find("Server down"), std::string::npos);
  EXPECT_EQ(loggedEvents(), (std::vector<std::vector<std::string>>{{"GET /recipients-with-accounts", "false", generic}}));
  EXPECT_EQ(postedRecords().back(), (testing::PostedEvent{"GET /recipients-with-accounts", generic, "rq-9"}));

  // A failure without a platform response logs the empty request id.
  load();
  // A failure with no request id is posted with an empty id rather than with the "Unavailable"
  // used for answers without one.
  requests().fail(HTTPMethod::GET, kRecipientsPath, serverFailure(std::nullopt));
  run();
  EXPECT_EQ(postedRecords().back().requestId, "");
}

TEST_F(RecipientListSceneTest, ASenderDetailsFailureKeepsTheConfigurationAndANewLoadClearsTheError) {
  // The configuration is seeded first so the test can tell that a details failure leaves all three
  // values as they were.
  TivaroConfiguration::shared().applySenderDetails("S-1", "APPROVED", "ACCOUNTFUNDING");
  load();
  answerRecipients({recipient("R1", "Ana")});
  requests().fail(HTTPMethod::GET, kSenderDetailsPath, serverFailure());
  run();
  EXPECT_EQ(viewModel->error.get(), serverFailure());
  EXPECT_FALSE(viewModel->isLoading.get());
  EXPECT_EQ(TivaroConfiguration::shared().senderId(), "S-1");
  EXPECT_EQ(TivaroConfiguration::shared().kycStatus(), "APPROVED");
  EXPECT_TRUE(TivaroConfiguration::shared().accountFunding());
  EXPECT_EQ(ids(*viewModel->recipientList.get()), std::vector<std::string>{"R1"});
  EXPECT_EQ(loggedEvents().back(), (std::vector<std::string>{"GET /senders/authenticated", "false",
                                                             serverFailure().localizedDescription()}));

  // No run follows: clearing the error and turning loading on happen when fetchRecipientList is
  // called, before any answer.
  interactor->fetchRecipientList();
  EXPECT_EQ(viewModel->error.get(), std::nullopt);
  EXPECT_TRUE(viewModel->isLoading.get());
}

// The interactor is released while its recipients GET is pending; the late answer must neither
// crash nor reach the view model or the logger.
TEST_F(RecipientListSceneTest, HandlersDoNothingOnceTheInteractorIsGone) {
  load();
  interactor.reset();
  EXPECT_NO_FATAL_FAILURE(answerRecipients({recipient("R1", "Ana")}));
  EXPECT_FALSE(viewModel->recipientList.get().has_value());
  EXPECT_TRUE(postedRecords().empty());
}

TEST_F(RecipientListSceneTest, SelectingARecipientStoresItAndPresentsTheFlowStatesNextStep) {
  RecipientData ana;
  ana.recipientId = "R1";
  ana.firstName = "Ana";
  Corridor corridor;
  corridor.destinationCountry.iso3Code = "MEX";
  struct Case {
    const char* name;
    StateStep lastStep;
    std::optional<RecipientData> recipient;
    std::optional<std::string> method;
    bool corridor;
    StateStep expected;
  };
  // Trace of the last case: a bank transfer method is set but there is no corridor, so a new
  // recipient goes to the start-transfer step, not to the recipient step.
  const std::vector<Case> cases = {
      {"recipient from the root", StateStep::undefined(), ana, std::nullopt, false, StateStep::recipientProfile()},
      {"recipient, bank transfer", StateStep::recipientList(true), ana, "BANK_ACCOUNT", true,
       StateStep::recipientProfile()},
      // Cash pickup goes straight on: no pickup fields and no account funding give the notice.
      {"recipient, cash pickup", StateStep::recipientList(true), ana, "CASH_PICKUP", true, StateStep::pany()},
      {"new recipient before any method", StateStep::undefined(), std::nullopt, std::nullopt, false,
       StateStep::startTransfer()},
      {"new recipient with a method and corridor", StateStep::recipientList(true), std::nullopt, "BANK_ACCOUNT", true,
       StateStep::recipient()},
      {"new recipient with a method, no corridor", StateStep::recipientList(false), std::nullopt, "BANK_ACCOUNT", false,
       StateStep::startTransfer()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Every field a case varies is reset first, and nextStep is set to undefined, so a result left
    // over from the previous case cannot pass for this one.
    flow().lastStep = c.lastStep;
    flow().method.reset();
    if (c.method) flow().method = TransferType(*c.method);
    flow().usedCorridor.reset();
    if (c.corridor) flow().usedCorridor = corridor;
    flow().recipientList = std::vector<RecipientData>{ana};
    viewModel->nextStep = StateStep::undefined();

    interactor->didSelectRecipient(c.recipient);
    EXPECT_EQ(flow().recipient.has_value(), c.recipient.has_value());
    EXPECT_EQ(viewModel->nextStep.get(), c.expected);
    // The root list records itself as the plain list; a pushed list keeps its own step.
    const StateStep recorded = c.lastStep.kind() == StateStep::Kind::undefined ? StateStep::recipientList(false)
                                                                                : c.lastStep;
    // The whole step and its flag are both checked, so a selection from the root must record
    // recipientList(false) and not the variant with the flag set.
    EXPECT_EQ(flow().lastStep, recorded);
    EXPECT_EQ(flow().lastStep.payloadFlag(), recorded.payloadFlag());
  }
}

TEST_F(RecipientListSceneTest, TheModeDecidesTheEventsAndIsCopiedIntoTheViewState) {
  for (const bool mode : {false, true}) {
    SCOPED_TRACE(mode);
    // Rebuilds the scene with this mode; before applyWhoAreYouSendingTo runs, the events still use
    // the plain list names in both modes.
    link(mode);
    EXPECT_EQ(viewModel->viewedEvent().eventName(), "RecipientList - Viewed");  // until the mode is applied
    interactor->applyWhoAreYouSendingTo();
    EXPECT_EQ(viewModel->isWhoAreYouSendingTo.get(), mode);
    const std::string screen = mode ? "Who are you sending to?" : "RecipientList";
    EXPECT_EQ(viewModel->viewedEvent().eventName(), screen + " - Viewed");
    EXPECT_EQ(viewModel->profileTappedEvent().eventName(), screen + " - Profile Tapped");
    EXPECT_EQ(viewModel->backTappedEvent().eventName(), screen + " - Back Tapped");
    // Loading changes nothing of it.
    viewModel->isLoading = false;
    viewModel->isHomeScreen = true;
    EXPECT_EQ(viewModel->viewedEvent().eventName(), screen + " - Viewed");
  }
}

// A presenter with no view model set must accept all four present calls without failing.
TEST_F(RecipientListSceneTest, PresenterWithoutAViewStateDoesNothing) {
  RecipientListPresenter presenter;
  presenter.presentLoading();
  presenter.presentRecipients({RecipientData{}});
  presenter.presentError(serverFailure());
  presenter.presentNextStep(StateStep::review());
  SUCCEED();
}

TEST_F(RecipientListSceneTest, NavigationBarStyles) {
  platform::Application& app = session.host.application();
  // Applying the style gives a transparent bar with the foreground color, a clear shadow and no
  // title font.
  interactor->applyNavigationBarStyle(&app);
  const auto transparent = app.navigationBarAppearance();
  EXPECT_TRUE(transparent.transparentBackground);
  EXPECT_EQ(transparent.backgroundColor, platform::ViewColor(ColorRole::foreground));
  EXPECT_EQ(transparent.shadowColor, platform::ViewColor::clear());
  EXPECT_FALSE(transparent.titleFont.has_value());

  // Restoring gives an opaque bar with no shadow color, titles in the text color and one 18-point
  // font for both title sizes.
  interactor->restoreNavigationBarStyle(&app);
  const auto titled = app.navigationBarAppearance();
  EXPECT_FALSE(titled.transparentBackground);
  EXPECT_EQ(titled.backgroundColor, platform::ViewColor(ColorRole::foreground));
  EXPECT_FALSE(titled.shadowColor.has_value());
  EXPECT_EQ(titled.titleColor, platform::ViewColor(ColorRole::text));
  EXPECT_EQ(titled.largeTitleColor, platform::ViewColor(ColorRole::text));
  ASSERT_TRUE(titled.titleFont.has_value());
  EXPECT_EQ(titled.titleFont->size, 18);
  EXPECT_EQ(titled.largeTitleFont, titled.titleFont);

  // Without an application nothing is written.
  interactor->applyNavigationBarStyle(nullptr);
  // A null application leaves the last written appearance unchanged.
  EXPECT_EQ(app.navigationBarAppearance(), titled);
}

}  // namespace
}  // namespace tivaro
