/*
 * Tests the recipient profile scene by wiring an interactor, a presenter and a view model by hand,
 * as the view factory does, and recording every recipient presentation, loading value and next
 * step the view model publishes. The interactor's calls issue requests through the container
 * session's scripted service: loading the profile, fetching wallet providers, deleting accounts or
 * the recipient, continuing to a transfer and clearing. run() lets pending work go out. The test
 * then answers or fails the request, and a second run() delivers the result through the presenter
 * to the view model. Analytics events and posted event records are checked alongside each outcome.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "features/recipients/recipient_profile_interactor.hpp"
#include "features/recipients/recipient_profile_presenter.hpp"
#include "features/recipients/recipient_profile_view_model.hpp"
#include "support/container_session.hpp"

namespace tivaro {
namespace {

using nlohmann::json;
using platform::Duration;

// The schema request the profile is expected to make for a mobile wallet; its query carries the
// saved wallet's country and currency, PHL and PHP, and a PERSON recipient type.
constexpr const char* kWalletSchemaPath =
    "/v1/recipient-account-fields?dstCountryIso3Code=PHL&dstCurrencyIso3Code=PHP&transferMethod=MOBILE_WALLET"
    "&recipientType=PERSON";

// Builds a saved account whose country and currency default to the PHL and PHP pair the wallet
// schema path expects; passing other values or nullopt gives a wallet that does not match that
// path.
RecipientAccount account(std::optional<std::string> id, std::optional<std::string> method,
                         std::optional<std::string> country = "PHL", std::optional<std::string> currency = "PHP") {
  RecipientAccount out;
  out.recipientAccountId = std::move(id);
  out.transferMethod = std::move(method);
  out.dstCountryIso3Code = std::move(country);
  out.dstCurrencyIso3Code = std::move(currency);
  return out;
}

// A recipient R1 with the given account list; nullopt means no list at all, which the tests treat
// apart from an empty list.
RecipientData recipientWith(std::optional<std::vector<RecipientAccount>> accounts) {
  RecipientData out;
  out.recipientId = "R1";
  out.firstName = "Ana";
  out.lastName = "Cruz";
  out.recipientAccounts = std::move(accounts);
  return out;
}

// A dropdown field (with its options) or, without options, a text field.
json field(const std::string& id, const std::vector<std::string>& options) {
  // Every field is required; only the type and the options differ, and each option's name is its
  // id plus " name", so GCASH is named "GCASH name".
  json out{{"fieldId", id}, {"fieldType", options.empty() ? "TEXT" : "DROPDOWN"}, {"isRequired", true}};
  if (!options.empty()) {
    json list = json::array();
    for (const auto& option : options) list.push_back({{"id", option}, {"name", option + " name"}});
    out["options"] = list;
  }
  return out;
}

// Wraps each inner list as one field set, numbered by position as SET0, SET1 and so on, under a
// fieldSets key.
std::string schemaJson(const std::vector<std::vector<json>>& sets) {
  json fieldSets = json::array();
  for (std::size_t i = 0; i < sets.size(); ++i) {
    fieldSets.push_back({{"fieldSetId", "SET" + std::to_string(i)}, {"fields", sets[i]}});
  }
  return json{{"fieldSets", fieldSets}}.dump();
}

// Account ids in order, with "-" for an account lacking an id; an absent recipient or an absent
// list gives an empty vector.
std::vector<std::string> accountIds(const std::optional<RecipientData>& recipient) {
  std::vector<std::string> out;
  if (recipient && recipient->recipientAccounts) {
    for (const auto& a : *recipient->recipientAccounts) out.push_back(a.recipientAccountId.value_or("-"));
  }
  return out;
}

// Keeps no providers (nullopt) apart from an empty provider list, because the schema tests check
// these two cases separately.
std::optional<std::vector<std::string>> providerIds(const std::optional<std::vector<OptionsSet>>& providers) {
  if (!providers) return std::nullopt;
  std::vector<std::string> out;
  for (const auto& p : *providers) out.push_back(p.id);
  return out;
}

APIFailure serverFailure() {
  // Each call builds an equal failure, so tests compare the view model's error against a fresh
  // one; rq-9 is expected as the posted request id.
  return APIFailure::failure(APIError{"Gone wrong", "raw platform text", std::nullopt, "E500"}, "rq-9");
}

class RecipientProfileSceneTest : public ::testing::Test {
 protected:
  // The scene for `recipient`, wired as the view factory wires it, with every presentation of the
  // recipient and every loading value recorded.
  void link(RecipientData recipient) {
    viewModel = std::make_shared<RecipientProfileViewModel>();
    interactor = std::make_shared<RecipientProfileInteractor>(std::move(recipient), std::nullopt);
    auto presenter = std::make_shared<RecipientProfilePresenter>();
    presenter->viewModel = viewModel;
    interactor->presenter = presenter;
    shown.clear();
    loading.clear();
    steps.clear();
    watchers.clear();
    // Only present recipients are recorded, as their account ids, so the size of `shown` counts
    // presentations of a recipient.
    watchers.push_back(viewModel->recipientData.sink([this](const std::optional<RecipientData>& r) {
      if (r) shown.push_back(accountIds(r));
    }));
    watchers.push_back(viewModel->isLoading.sink([this](bool value) { loading.push_back(value); }));
    watchers.push_back(viewModel->nextStep.sink([this](const StateStep& step) { steps.push_back(step); }));
    // Clearing again after subscribing drops anything the sinks delivered while being attached, so
    // later checks see only what the calls under test publish.
    loading.clear();
    steps.clear();
  }

  // Lets pending asynchronous work run, such as sending a queued request or delivering an answer;
  // most steps here need a run between the call and the check.
  void run() { session.host.advance(Duration::zero()); }
  testing::ScriptedRequestable& requests() { return *session.services.requests; }
  // The flow state the interactor reads and writes; tests set the method and corridor on it before
  // loading.
  TivaroFlowState& flow() { return *interactor->appState(); }
  std::vector<std::string> sentTargets() {
    std::vector<std::string> out;
    for (const auto& r : requests().sent()) out.push_back(r.target);
    return out;
  }
  // The analytics mirror of the logged events: name, "success", "details".
  std::vector<std::vector<std::string>> loggedEvents() { return session.services.analyticsClient->loggedEvents(); }
  // The request ids of the posted event records.
  std::vector<std::string> postedRequestIds() {
    std::vector<std::string> out;
    for (const auto& event : session.services.logger->postedEvents()) out.push_back(event.requestId);
    return out;
  }

  testing::ContainerSession session;
  std::shared_ptr<RecipientProfileViewModel> viewModel;
  std::shared_ptr<RecipientProfileInteractor> interactor;
  std::vector<std::vector<std::string>> shown;
  std::vector<bool> loading;
  std::vector<StateStep> steps;
  std::vector<platform::Cancellable> watchers;
};

TEST_F(RecipientProfileSceneTest, TheFirstSavedWalletAloneAsksForItsSchema) {
  // Of the two wallets, only the first, W1, is expected to shape the single schema request; the
  // bank account and the account without a method are passed over.
  link(recipientWith(std::vector<RecipientAccount>{
      account("B1", "BANK_ACCOUNT", "MEX", "MXN"), account("W1", "MOBILE_WALLET"),
      account("W2", "MOBILE_WALLET", "KEN", "KES"), account("X", std::nullopt)}));
  Corridor corridor;
  corridor.destinationCountry.iso3Code = "PHL";
  flow().method = TransferType("MOBILE_WALLET");
  flow().usedCorridor = corridor;

  interactor->loadProfile();
  EXPECT_EQ(shown.size(), 1u);  // at once, before any answer
  EXPECT_EQ(viewModel->method.get(), TransferType("MOBILE_WALLET"));
  EXPECT_EQ(viewModel->corridor.get()->destinationCountry.iso3Code, "PHL");
  EXPECT_EQ(viewModel->providers.get(), std::nullopt);
  // Loading is raised once for the schema request and, further down, lowered once when it is
  // answered.
  EXPECT_EQ(loading, std::vector<bool>{true});
  run();
  // The request is sent only after run().
  EXPECT_EQ(sentTargets(), std::vector<std::string>{kWalletSchemaPath});

  // Dropdowns of two sets, the earlier set's options first; text fields add nothing.
  requests().answer(HTTPMethod::GET, kWalletSchemaPath,
                    schemaJson({{field("MOBILE_WALLET_PROVIDER", {"GCASH", "PAYMAYA"}), field("PHONE", {})},
                                {field("OTHER", {"COINS"})}}));
  run();
  EXPECT_EQ(providerIds(viewModel->providers.get()), (std::vector<std::string>{"GCASH", "PAYMAYA", "COINS"}));
  // The answer presents the recipient a second time.
  EXPECT_EQ(shown.size(), 2u);
  EXPECT_EQ(loading, (std::vector<bool>{true, false}));
  EXPECT_EQ(requests().sent().size(), 1u);
  // The success event carries no request id.
  EXPECT_EQ(loggedEvents(), (std::vector<std::vector<std::string>>{{"GET /recipient-account-fields", "true", ""}}));
  // The posted record's request id reads Unavailable, since the scripted answer gave none.
  EXPECT_EQ(postedRequestIds(), std::vector<std::string>{"Unavailable"});

  // A schema without a dropdown gives an empty list, not an absent one.
  interactor->fetchMobileWalletProviders();
  run();
  requests().answer(HTTPMethod::GET, kWalletSchemaPath, schemaJson({{field("PHONE", {})}, {}}));
  run();
  EXPECT_EQ(providerIds(viewModel->providers.get()), std::vector<std::string>{});
}

TEST_F(RecipientProfileSceneTest, WithoutAWalletToAskAboutTheRecipientIsShownTwiceAndNothingIsSent) {
  // A wallet missing either its country or its currency counts as no wallet, just like an absent
  // or empty list or a bank-only list.
  const std::vector<std::pair<const char*, std::optional<std::vector<RecipientAccount>>>> cases = {
      {"no account list", std::nullopt},
      {"no accounts", std::vector<RecipientAccount>{}},
      {"no wallet", std::vector<RecipientAccount>{account("B1", "BANK_ACCOUNT")}},
      {"a wallet without currency", std::vector<RecipientAccount>{account("W1", "MOBILE_WALLET", "PHL", std::nullopt)}},
      {"a wallet without country", std::vector<RecipientAccount>{account("W1", "MOBILE_WALLET", std::nullopt, "PHP")}},
  };
  for (const auto& [name, accounts] : cases) {
    SCOPED_TRACE(name);
    link(recipientWith(accounts));
    interactor->loadProfile();
    run();
    EXPECT_EQ(shown.size(), 2u);
    EXPECT_TRUE(loading.empty());
    EXPECT_EQ(viewModel->providers.get(), std::nullopt);
  }
  // Checked after the loop: none of the five cases sent anything.
  EXPECT_TRUE(requests().sent().empty());
}

TEST_F(RecipientProfileSceneTest, AFailedSchemaRequestShowsTheErrorAndKeepsTheProfile) {
  link(recipientWith(std::vector<RecipientAccount>{account("W1", "MOBILE_WALLET")}));
  interactor->loadProfile();
  run();
  requests().fail(HTTPMethod::GET, kWalletSchemaPath, serverFailure());
  run();
  EXPECT_EQ(viewModel->error.get(), serverFailure());
  EXPECT_FALSE(viewModel->isLoading.get());
  EXPECT_EQ(viewModel->providers.get(), std::nullopt);
  // A failed schema answer does not present the recipient again, unlike a successful one; only the
  // immediate presentation happened.
  EXPECT_EQ(shown.size(), 1u);
  EXPECT_EQ(loggedEvents(), (std::vector<std::vector<std::string>>{
                                {"GET /recipient-account-fields", "false", serverFailure().localizedDescription()}}));
  EXPECT_EQ(postedRequestIds(), std::vector<std::string>{"rq-9"});
}

TEST_F(RecipientProfileSceneTest, DeletedAccountsStayOutOfEveryLaterPresentation) {
  link(recipientWith(std::vector<RecipientAccount>{account("A1", "BANK_ACCOUNT"), account("A2", "PUSH_TO_CARD"),
                                                   account("A3", std::nullopt)}));
  interactor->deleteRecipientAccount(account("A1", "BANK_ACCOUNT"));
  run();
  // Loading rises with the first deletion and stays up while a second deletion is sent before
  // either is answered.
  EXPECT_TRUE(viewModel->isLoading.get());
  interactor->deleteRecipientAccount(account("A3", std::nullopt));
  run();
  // Both DELETE requests go out, one for each account's path under the recipient, in call order.
  EXPECT_EQ(sentTargets(), (std::vector<std::string>{"/v1/recipients/R1/accounts/A1", "/v1/recipients/R1/accounts/A3"}));
  EXPECT_EQ(requests().sent()[0].method, HTTPMethod::DELETE);

  requests().answer(HTTPMethod::DELETE, "/v1/recipients/R1/accounts/A1", "{}", "rq-d1");
  run();
  // After A1's answer, the presented list drops A1 only; A3 is still pending and stays shown.
  EXPECT_EQ(shown.back(), (std::vector<std::string>{"A2", "A3"}));
  requests().answer(HTTPMethod::DELETE, "/v1/recipients/R1/accounts/A3", "{}", "rq-d3");
  run();
  EXPECT_EQ(shown.back(), std::vector<std::string>{"A2"});
  EXPECT_EQ(interactor->deletedAccounts(), (std::set<std::string>{"A1", "A3"}));
  EXPECT_FALSE(viewModel->isLoading.get());
  EXPECT_EQ(loggedEvents(), (std::vector<std::vector<std::string>>{{"DELETE /recipients/account", "true", "Method: BANK_ACCOUNT"},
                                                                   {"DELETE /recipients/account", "true", "Method: "}}));
  EXPECT_EQ(postedRequestIds(), (std::vector<std::string>{"rq-d1", "rq-d3"}));
  // The interactor's own recipient and the flow state's list are untouched.
  EXPECT_EQ(accountIds(interactor->recipient()).size(), 3u);

  // A failed deletion changes nothing of it.
  interactor->deleteRecipientAccount(account("A2", "PUSH_TO_CARD"));
  run();
  requests().fail(HTTPMethod::DELETE, "/v1/recipients/R1/accounts/A2", serverFailure());
  run();
  EXPECT_EQ(interactor->deletedAccounts(), (std::set<std::string>{"A1", "A3"}));
  EXPECT_EQ(viewModel->error.get(), serverFailure());
  EXPECT_FALSE(viewModel->isLoading.get());
  // The failed deletion leaves A2 in the presented list and out of deletedAccounts.
  EXPECT_EQ(shown.back(), std::vector<std::string>{"A2"});
  EXPECT_EQ(loggedEvents().back(),
            (std::vector<std::string>{"DELETE /recipients/account", "false", serverFailure().localizedDescription()}));

  // Continuing afterwards hands the flow state the recipient as shown.
  interactor->continueToTransfer(viewModel->recipientData.get(), std::nullopt);
  EXPECT_EQ(accountIds(flow().recipient), std::vector<std::string>{"A2"});
}

TEST_F(RecipientProfileSceneTest, AnAccountWithoutAnIdIsNeverSentAndTheDeletionFails) {
  // Both an absent and an empty id count as missing: no request goes out, and a local failure with
  // no code and no request is set and logged.
  for (const std::optional<std::string>& id : {std::optional<std::string>(), std::optional<std::string>("")}) {
    SCOPED_TRACE(id ? "empty id" : "absent id");
    link(recipientWith(std::vector<RecipientAccount>{account("A1", "BANK_ACCOUNT"), account(id, "PUSH_TO_CARD")}));
    // Analytics calls are cleared for each case, so loggedEvents holds only this case's single
    // failure entry.
    session.services.analyticsClient->calls.clear();
    interactor->deleteRecipientAccount(account(id, "PUSH_TO_CARD"));
    run();
    EXPECT_TRUE(requests().sent().empty());
    ASSERT_TRUE(viewModel->error.get().has_value());
    EXPECT_EQ(viewModel->error.get()->error.code, std::nullopt);
    EXPECT_EQ(viewModel->error.get()->request, std::nullopt);
    EXPECT_FALSE(viewModel->isLoading.get());
    EXPECT_TRUE(interactor->deletedAccounts().empty());
    // The recipient is never presented on this path.
    EXPECT_EQ(shown.size(), 0u);
    EXPECT_EQ(loggedEvents(), (std::vector<std::vector<std::string>>{
                                  {"DELETE /recipients/account", "false", viewModel->error.get()->localizedDescription()}}));
  }
  // Nor is an account of a recipient without an id, nor such a recipient.
  RecipientData nameless = recipientWith(std::vector<RecipientAccount>{account("A1", "BANK_ACCOUNT")});
  // An empty recipient id stops both the account deletion and the recipient deletion before any
  // request is sent.
  nameless.recipientId = "";
  link(nameless);
  interactor->deleteRecipientAccount(account("A1", "BANK_ACCOUNT"));
  interactor->deleteRecipient();
  run();
  EXPECT_TRUE(requests().sent().empty());
  EXPECT_FALSE(viewModel->goBack.get());
  EXPECT_TRUE(viewModel->error.get().has_value());
}

TEST_F(RecipientProfileSceneTest, EachDeletionOfTheRecipientFlipsGoBack) {
  link(recipientWith(std::vector<RecipientAccount>{account("A1", "BANK_ACCOUNT")}));
  flow().recipient = interactor->recipient();
  // goBack toggles on each successful deletion instead of being set, so two deletions leave it
  // true and then false.
  for (const bool expected : {true, false}) {
    interactor->deleteRecipient();
    run();
    EXPECT_TRUE(viewModel->isLoading.get());
    requests().answer(HTTPMethod::DELETE, "/v1/recipients/R1", "{}", "rq-del");
    run();
    EXPECT_EQ(viewModel->goBack.get(), expected);
    EXPECT_FALSE(viewModel->isLoading.get());
  }
  // Each success posts the answer's request id.
  EXPECT_EQ(postedRequestIds(), (std::vector<std::string>{"rq-del", "rq-del"}));
  EXPECT_EQ(loggedEvents().front(), (std::vector<std::string>{"DELETE /recipients", "true", ""}));
  // Deleting leaves the flow state alone.
  EXPECT_TRUE(flow().recipient.has_value());

  interactor->deleteRecipient();
  run();
  requests().fail(HTTPMethod::DELETE, "/v1/recipients/R1", serverFailure());
  run();
  // The failed third deletion leaves goBack where the second put it, false, and records the error.
  EXPECT_FALSE(viewModel->goBack.get());
  EXPECT_EQ(viewModel->error.get(), serverFailure());
  EXPECT_EQ(loggedEvents().back(),
            (std::vector<std::string>{"DELETE /recipients", "false", serverFailure().localizedDescription()}));
}

TEST_F(RecipientProfileSceneTest, ContinuingStoresTheChoiceAndPresentsTheNextStepAfterUndefined) {
  const RecipientAccount bank = account("A1", "BANK_ACCOUNT", "MEX", "MXN");
  link(recipientWith(std::vector<RecipientAccount>{bank}));
  Corridor mexico;
  mexico.destinationCountry.iso3Code = "MEX";
  // The last step and the account are preset so the checks below show which flow values
  // continueToTransfer and clearRecipient change.
  flow().lastStep = StateStep::recipientProfile();
  flow().recipientAccount = bank;

  // No method: the start-transfer step, and the account is replaced by none.
  interactor->continueToTransfer(interactor->recipient(), std::nullopt);
  // Each continue publishes undefined before the chosen step.
  EXPECT_EQ(steps, (std::vector<StateStep>{StateStep::undefined(), StateStep::startTransfer()}));
  EXPECT_EQ(flow().recipient->recipientId, "R1");
  EXPECT_FALSE(flow().recipientAccount.has_value());

  // A method and a corridor without a saved account: that method's account step.
  flow().method = TransferType("PUSH_TO_CARD");
  flow().usedCorridor = mexico;
  steps.clear();
  interactor->continueToTransfer(interactor->recipient(), std::nullopt);
  // PUSH_TO_CARD with no saved account leads to the card step.
  EXPECT_EQ(steps, (std::vector<StateStep>{StateStep::undefined(), StateStep::card()}));

  // With a saved account of that method and country the account step is passed over.
  flow().method = TransferType("BANK_ACCOUNT");
  steps.clear();
  // The passed account replaces the flow's account, and because it matches method BANK_ACCOUNT in
  // MEX, the flow skips to review.
  interactor->continueToTransfer(interactor->recipient(), bank);
  EXPECT_EQ(flow().recipientAccount->recipientAccountId, "A1");
  EXPECT_EQ(steps, (std::vector<StateStep>{StateStep::undefined(), StateStep::review()}));

  // clearRecipient forgets exactly the two.
  flow().recipientList = std::vector<RecipientData>{interactor->recipient()};
  interactor->clearRecipient();
  EXPECT_FALSE(flow().recipient.has_value());
  EXPECT_FALSE(flow().recipientAccount.has_value());
  EXPECT_EQ(flow().method, TransferType("BANK_ACCOUNT"));
  EXPECT_TRUE(flow().usedCorridor.has_value());
  EXPECT_EQ(flow().recipientList->size(), 1u);
  EXPECT_EQ(flow().lastStep, StateStep::recipientProfile());
}

TEST_F(RecipientProfileSceneTest, WithoutAPresenterTheWorkStillRuns) {
  link(recipientWith(std::vector<RecipientAccount>{account("A1", "BANK_ACCOUNT")}));
  // With no presenter, nothing reaches the view model, yet requests, deletions and flow updates
  // still happen.
  interactor->presenter.reset();
  interactor->loadProfile();
  interactor->deleteRecipientAccount(account("A1", "BANK_ACCOUNT"));
  run();
  requests().answer(HTTPMethod::DELETE, "/v1/recipients/R1/accounts/A1", "{}");
  run();
  EXPECT_EQ(interactor->deletedAccounts(), std::set<std::string>{"A1"});
  interactor->continueToTransfer(interactor->recipient(), std::nullopt);
  EXPECT_TRUE(flow().recipient.has_value());
  EXPECT_FALSE(viewModel->recipientData.get().has_value());
  // Only the deletion's analytics event is logged, because loadProfile sent no schema request for
  // a recipient without a wallet.
  EXPECT_EQ(loggedEvents().size(), 1u);
}

}  // namespace
}  // namespace tivaro
