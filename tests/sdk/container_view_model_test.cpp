/*
 * Tests how ContainerViewModel runs its first load and terms acceptance. loadFirstView sends the
 * terms, recipients and sender-details GETs on a background scheduler and waits for all three
 * answers. It then starts the flag client, and only after that writes the shared configuration,
 * the flow state and its published flags. The fixture puts a ScriptedRequestable and a FlagManager
 * over a ProbeFlagClient into the container. Each test then answers or fails requests by method
 * and path, and drains the scheduler to deliver them.
 */
#include "sdk/container_view_model.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/tivaro_configuration.hpp"
#include "support/configuration_scope.hpp"
#include "support/recording_feature_flag_client.hpp"
#include "support/scripted_requestable.hpp"
#include "support/view_model_scope.hpp"

namespace tivaro {
namespace {

using nlohmann::json;

// Paths the scripted requestable matches answers against; the terms path serves both the GET for
// status and the POST for acceptance.
constexpr const char* kTerms = "/v1/accept-policies";
constexpr const char* kRecipients = "/v1/recipients-with-accounts";
constexpr const char* kDetails = "/v1/senders/authenticated";

// Records what the model had written when the flag client was started.
class ProbeFlagClient final : public testing::RecordingFeatureFlagClient {
 public:
  // The hook runs before the base class records the start, so assertions inside onStart see the
  // model's writes as they stood at that moment.
  void start(FlagClientConfiguration configuration, FlagContext context, platform::Duration startWait,
             std::function<void()> completion) override {
    if (onStart) onStart();
    RecordingFeatureFlagClient::start(std::move(configuration), std::move(context), startWait, std::move(completion));
  }
  std::function<void()> onStart;
};

// For example, termsJson(false) gives {"hasAcceptedAllPolicies":false}.
std::string termsJson(bool accepted) { return json{{"hasAcceptedAllPolicies", accepted}}.dump(); }

std::string recipientsJson(int count) {
  json list = json::array();
  // recipientsJson(2) yields recipients R1 and R2, both named Ana; a count of 0 yields an empty
  // array, which the model still stores as a present, empty list.
  for (int i = 1; i <= count; ++i) list.push_back({{"recipientId", "R" + std::to_string(i)}, {"firstName", "Ana"}});
  return json{{"recipients", list}}.dump();
}

// The defaults describe a known customer with account funding and approved KYC; a field set to
// nullopt is left out of the JSON entirely rather than sent as null.
struct Details {
  std::optional<std::string> customerId = "123";
  std::optional<std::string> customerName = "Acme Remit";
  std::optional<std::string> fundingSource = "ACCOUNTFUNDING";
  std::optional<std::string> kycStatus = "APPROVED";
};

std::string detailsJson(const Details& d) {
  // senderId and senderType are always present, so every successful load writes S-77 to the
  // configuration.
  json out{{"senderId", "S-77"}, {"senderType", "INDIVIDUAL"}, {"fields", json::array()}};
  if (d.customerId) out["customerId"] = *d.customerId;
  if (d.customerName) out["customerName"] = *d.customerName;
  if (d.fundingSource) out["customerFundingSource"] = *d.fundingSource;
  if (d.kycStatus) out["kycStatus"] = *d.kycStatus;
  return out.dump();
}

// Built anew on each call; the tests compare with ==, so two separately built failures must be
// equal.
APIFailure serverFailure() { return APIFailure::failure(APIError{"Server down", std::nullopt, std::nullopt, "E500"}, "rq-9"); }

class ContainerViewModelTest : public ::testing::Test {
 protected:
  ContainerViewModelTest() {
    // Container scope makes every resolve share one requestable and one flag manager, so the
    // fixture's requests and flags pointers see whatever a resolved model does.
    scope.container->registerService<Requestable>([r = requests](Resolver&) { return r; })
        .inObjectScope(ObjectScope::container);
    scope.container->registerService<FlagManager>([c = flags](Resolver&) { return std::make_shared<FlagManager>(c); })
        .inObjectScope(ObjectScope::container);
    model = scope.container->resolve<ContainerViewModel>();
  }

  // The same TivaroFlowState instance the container resolves, as the first test checks.
  TivaroFlowState& flow() const { return *model->appState(); }

  // Starts a load and lets its three requests go out.
  void load() {
    model->loadFirstView();
    scope.scheduler.runUntilIdle();
  }
  // Answers go out in request order and are then drained, because results are delivered on the
  // main scheduler, not at answer time.
  void answerAll(bool accepted, int recipients, const Details& details) {
    requests->answer(HTTPMethod::GET, kTerms, termsJson(accepted));
    requests->answer(HTTPMethod::GET, kRecipients, recipientsJson(recipients));
    requests->answer(HTTPMethod::GET, kDetails, detailsJson(details));
    scope.scheduler.runUntilIdle();
  }

  // Declared first, so it is built before and destroyed after the other members; each test starts
  // with an empty sender id, as the released-model test relies on.
  testing::ConfigurationScope config;
  testing::ViewModelScope scope;
  std::shared_ptr<testing::ScriptedRequestable> requests = std::make_shared<testing::ScriptedRequestable>();
  std::shared_ptr<ProbeFlagClient> flags = std::make_shared<ProbeFlagClient>();
  std::shared_ptr<ContainerViewModel> model;
};

TEST_F(ContainerViewModelTest, StartsLoadingAndShowsNoTermsDocument) {
  EXPECT_TRUE(model->isLoadingFirstView.get());
  EXPECT_FALSE(model->isEmptyRecipientList.get());
  EXPECT_FALSE(model->isTermsPending.get());
  EXPECT_EQ(model->showTermsSheet.get(), TermsSheet::none);
  EXPECT_EQ(model->appState(), scope.container->resolve<TivaroFlowState>());
  EXPECT_EQ(model->flagManager(), scope.container->resolve<FlagManager>());
}

TEST_F(ContainerViewModelTest, AsksForAllThreeAtOnceAndStartsTheFlagClientBeforeWritingAnything) {
  model->loadFirstView();
  EXPECT_EQ(requests->sent().size(), 0u);  // subscribed on the background scheduler
  scope.scheduler.runUntilIdle();
  // All three are out before any answers.
  ASSERT_EQ(requests->sent().size(), 3u);
  EXPECT_EQ(requests->sent()[0].target, kTerms);
  EXPECT_EQ(requests->sent()[1].target, kRecipients);
  EXPECT_EQ(requests->sent()[2].target, kDetails);

  bool sawStart = false;
  flags->onStart = [&] {
    sawStart = true;
    // An empty sender id here proves the flag client starts before the configuration is written.
    EXPECT_EQ(TivaroConfiguration::shared().senderId(), "");
    EXPECT_FALSE(flow().recipientList.has_value());
    EXPECT_TRUE(model->isLoadingFirstView.get());
  };

  // Answers in reverse order: nothing happens until the last one.
  requests->answer(HTTPMethod::GET, kDetails, detailsJson({}));
  requests->answer(HTTPMethod::GET, kRecipients, recipientsJson(2));
  scope.scheduler.runUntilIdle();
  EXPECT_TRUE(model->isLoadingFirstView.get());
  EXPECT_TRUE(flags->starts.empty());

  requests->answer(HTTPMethod::GET, kTerms, termsJson(true));
  EXPECT_TRUE(model->isLoadingFirstView.get());  // delivered on the main scheduler
  scope.scheduler.runUntilIdle();

  EXPECT_TRUE(sawStart);
  ASSERT_EQ(flags->starts.size(), 1u);
  // The key is "customer-" plus the default customerId "123"; the name attribute comes from
  // customerName.
  EXPECT_EQ(flags->starts[0].context.kind, "customer");
  EXPECT_EQ(flags->starts[0].context.key, "customer-123");
  EXPECT_EQ(flags->starts[0].context.attributes.at("name"), std::vector<std::string>{"Acme Remit"});
  EXPECT_EQ(TivaroConfiguration::shared().senderId(), "S-77");
  EXPECT_FALSE(model->isLoadingFirstView.get());
}

TEST_F(ContainerViewModelTest, FirstLoadOutcomes) {
  struct Case {
    const char* name;
    bool termsAccepted;
    int recipients;
    Details details;
    bool emptyList;
    bool termsPending;
    bool accountFunding;
    std::string kycStatus;
  };
  const std::vector<Case> cases = {
      {"accepted terms, two recipients, account funding", true, 2, {}, false, false, true, "APPROVED"},
      {"no recipients, terms pending, prefunding", false, 0, {.fundingSource = "PREFUNDING"}, true, true, false,
       "APPROVED"},
      {"no KYC status", true, 1, {.kycStatus = std::nullopt}, false, false, true, ""},
      {"no funding source", true, 1, {.fundingSource = std::nullopt}, false, false, false, "APPROVED"},
  };
  // The model and container are reused across cases, so each case first writes the opposite of its
  // expected values. For "no recipients, terms pending, prefunding", that means funding
  // ACCOUNTFUNDING, isAFTFlow true and isNewSenderFlow false.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // What an earlier load left behind, so every value is seen to be written.
    const std::optional<std::string> oppositeFunding =
        c.accountFunding ? std::nullopt : std::optional<std::string>("ACCOUNTFUNDING");
    TivaroConfiguration::shared().applySenderDetails("OLD", std::string("OLD"), oppositeFunding);
    flow().isAFTFlow = !c.accountFunding;
    flow().isNewSenderFlow = !c.emptyList;
    flow().recipientList.reset();

    load();
    answerAll(c.termsAccepted, c.recipients, c.details);

    EXPECT_FALSE(model->isLoadingFirstView.get());
    EXPECT_EQ(model->isEmptyRecipientList.get(), c.emptyList);
    EXPECT_EQ(model->isTermsPending.get(), c.termsPending);
    EXPECT_EQ(model->showTermsSheet.get(), TermsSheet::none);
    EXPECT_EQ(model->error.get(), std::nullopt);

    const auto configuration = TivaroConfiguration::shared().snapshot();
    EXPECT_EQ(configuration->senderId, "S-77");
    // In the "no KYC status" case an absent field gives "" rather than keeping "OLD", so missing
    // fields overwrite earlier values.
    EXPECT_EQ(configuration->kycStatus, c.kycStatus);
    // Only the value ACCOUNTFUNDING yields true; both PREFUNDING and an absent source give false.
    EXPECT_EQ(configuration->accountFunding, c.accountFunding);

    EXPECT_EQ(flow().isAFTFlow, c.accountFunding);
    EXPECT_EQ(flow().isNewSenderFlow, c.emptyList);
    ASSERT_TRUE(flow().recipientList.has_value());  // present, also when empty
    EXPECT_EQ(flow().recipientList->size(), static_cast<std::size_t>(c.recipients));
  }
  // One flag start per successful load: four cases, four starts.
  EXPECT_EQ(flags->starts.size(), cases.size());
}

TEST_F(ContainerViewModelTest, AnyOneRequestFailingChangesOnlyTheErrorAndTheLoadingFlag) {
  for (std::string_view failing : {kTerms, kRecipients, kDetails}) {
    SCOPED_TRACE(failing);
    TivaroConfiguration::shared().applySenderDetails("OLD", std::string("OLD-KYC"), std::nullopt);
    // A fresh model for each failing target, so the error from the previous iteration does not
    // carry over; draining runs anything the new model scheduled on creation.
    model = scope.container->resolve<ContainerViewModel>();
    scope.scheduler.runUntilIdle();

    load();
    for (std::string_view target : {kTerms, kRecipients, kDetails}) {
      if (target == failing) continue;
      if (target == kTerms) requests->answer(HTTPMethod::GET, target, termsJson(false));
      if (target == kRecipients) requests->answer(HTTPMethod::GET, target, recipientsJson(0));
      if (target == kDetails) requests->answer(HTTPMethod::GET, target, detailsJson({}));
    }
    // The failure arrives after the other two answers, showing that successful answers are not
    // applied on their own when a sibling fails.
    requests->fail(HTTPMethod::GET, failing, serverFailure());
    scope.scheduler.runUntilIdle();

    EXPECT_EQ(model->error.get(), serverFailure());
    EXPECT_EQ(model->firstLoadFailure.get(), serverFailure());
    EXPECT_FALSE(model->isLoadingFirstView.get());
    EXPECT_FALSE(model->isEmptyRecipientList.get());
    EXPECT_FALSE(model->isTermsPending.get());
    EXPECT_TRUE(flags->starts.empty());
    EXPECT_EQ(TivaroConfiguration::shared().senderId(), "OLD");
    EXPECT_EQ(TivaroConfiguration::shared().kycStatus(), "OLD-KYC");
    EXPECT_FALSE(flow().recipientList.has_value());
    EXPECT_FALSE(flow().isNewSenderFlow);
    // All three requests were answered or failed, so none is left waiting.
    EXPECT_EQ(requests->pendingCount(), 0u);
  }
}

TEST_F(ContainerViewModelTest, AcceptingTheTerms) {
  load();
  answerAll(false, 1, {});
  ASSERT_TRUE(model->isTermsPending.get());

  // Success: the answer's empty policy list is not looked at.
  model->acceptTerms();
  // The loading flag rises at once, before the POST goes out on the background scheduler.
  EXPECT_TRUE(model->isLoadingFirstView.get());
  scope.scheduler.runUntilIdle();
  ASSERT_TRUE(requests->isPending(HTTPMethod::POST, kTerms));
  // The acceptance POST carries no body.
  EXPECT_EQ(requests->sent().back().body, std::nullopt);
  requests->answer(HTTPMethod::POST, kTerms, json{{"acceptedPolicies", json::array()}}.dump());
  scope.scheduler.runUntilIdle();
  EXPECT_FALSE(model->isLoadingFirstView.get());
  EXPECT_FALSE(model->isTermsPending.get());
  EXPECT_EQ(model->error.get(), std::nullopt);

  // Failure: the terms stay pending, so the container shows the sheet again.
  model->isTermsPending = true;
  model->acceptTerms();
  scope.scheduler.runUntilIdle();
  requests->fail(HTTPMethod::POST, kTerms, serverFailure());
  scope.scheduler.runUntilIdle();
  EXPECT_FALSE(model->isLoadingFirstView.get());
  EXPECT_TRUE(model->isTermsPending.get());
  EXPECT_EQ(model->error.get(), serverFailure());
  EXPECT_EQ(model->firstLoadFailure.get(), std::nullopt);  // not a failure of the first load
}

TEST_F(ContainerViewModelTest, OverlappingLoadsEachWriteTheirOwnAnswers) {
  load();
  load();
  // Two loads with three requests each; the second load does not cancel the first.
  ASSERT_EQ(requests->pendingCount(), 6u);
  // Each answerAll completes one load's three requests; the later completion's values win, and
  // both loads start the flag client.
  answerAll(true, 0, {});
  EXPECT_TRUE(model->isEmptyRecipientList.get());
  answerAll(true, 3, {});
  EXPECT_FALSE(model->isEmptyRecipientList.get());
  EXPECT_EQ(flow().recipientList->size(), 3u);
  EXPECT_EQ(flags->starts.size(), 2u);
}

TEST_F(ContainerViewModelTest, AModelReleasedBeforeTheAnswersWritesNothing) {
  // Kept so the flow state can still be checked once the model is released.
  auto appState = model->appState();
  load();
  model->acceptTerms();
  scope.scheduler.runUntilIdle();
  // Three first-load GETs plus the acceptance POST.
  ASSERT_EQ(requests->pendingCount(), 4u);

  // After the test drops its reference, neither the successful load nor the failed POST writes
  // anything, so pending work never acts through a released model.
  model.reset();
  answerAll(true, 2, {});
  requests->fail(HTTPMethod::POST, kTerms, serverFailure());
  scope.scheduler.runUntilIdle();

  EXPECT_TRUE(flags->starts.empty());
  EXPECT_EQ(TivaroConfiguration::shared().senderId(), "");
  EXPECT_FALSE(appState->recipientList.has_value());
}

}  // namespace
}  // namespace tivaro
