// The start-transfer model against the seeded fake platform over loopback, in a launch made
// through the entry class: the real request core sends the country, sender, corridor, quote and
// form requests, and the choice lands in the launch's flow state.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/tivaro_configuration.hpp"
#include "features/start_transfer/start_transfer_view_model.hpp"
#include "flow/inject.hpp"
#include "flow/view_model.hpp"
#include "platform/async/main_queue.hpp"
#include "sandbox/platform.hpp"
#include "sandbox/sandbox.hpp"
#include "sdk/tivaro_internals.hpp"
#include "services/api_request.hpp"
#include "support/configuration_scope.hpp"
#include "support/container_session.hpp"
#include "support/fake_host.hpp"
#include "support/fake_reachability.hpp"
#include "support/recording_logger.hpp"
#include "support/resolver_scope.hpp"
#include "support/run_until.hpp"
#include "support/sandbox_settings.hpp"
#include "tivaro/tivaro.hpp"

namespace tivaro {
namespace {

// {"sub":"client-7@clients"}; the platform accepts it as one it issued.
const std::string kToken = "h.eyJzdWIiOiJjbGllbnQtN0BjbGllbnRzIn0.s";

// Fixture that assembles the module by hand. It sets up configuration and resolver scopes, a
// sandbox server with the platform installed, settings pointing at it, and a Tivaro built with the
// real APIRequest. Each test gets a fresh set.
class StartTransferSandboxTest : public ::testing::Test {
 protected:
  StartTransferSandboxTest() {
    // The world accepts kToken, which launch later hands back for the module's token request.
    world->acceptToken(kToken);
    // Mexico is the only country, so the model needs no pick to reach its quotes.
    world->access([](sandbox::SeedData& data) { data.countries = {{"Mexico", "MEX"}}; });
  }

  // Launches the module (the real request core over loopback) and makes the screen's model.
  StartTransferViewModel& launch() {
    // The node callback does nothing, since only the model is driven. The launch asks the delegate
    // for a token exactly once, and the next line answers it with kToken.
    tivaro->launch([](platform::Node) {}, delegate);
    EXPECT_EQ(delegate->tokenRequests.size(), 1u);
    delegate->tokenRequests[0].success(kToken);
    // Drains the queue so the token answer completes the launch.
    queue.runUntilIdle();
    // The flow and model are resolved after the launch has run. The step is set to startTransfer
    // before the model is created.
    flow = Inject<TivaroFlowState>().wrappedValue();
    flow->lastStep = StateStep::startTransfer();
    model = Inject<StartTransferViewModel>().wrappedValue();
    return *model;
  }

  // Runs the main queue until `done` holds (bounded: real requests).
  bool runUntil(const std::function<bool()>& done) { return testing::runUntil(queue, done); }
  // True once at least one quote is present and loading has ended.
  bool quoted() { return !model->state->quotes.get().empty() && !model->state->isLoading.get(); }

  // A set ignores order and repeats, since the quote requests may finish in any order.
  std::set<std::string> received(const std::string& prefix) const {
    std::set<std::string> targets;
    for (const auto& r : server.requests()) {
      if (r.method == "GET" && r.target.starts_with(prefix)) targets.insert(r.target);
    }
    return targets;
  }

  testing::ConfigurationScope config;
  testing::ResolverScope resolverScope;
  sandbox::Sandbox server;
  // Installed on `server`, which is declared just above and so already constructed.
  std::shared_ptr<sandbox::World> world = sandbox::installPlatform(server);
  testing::SandboxSettingsScope settings{server};
  testing::FakeConnection connection;
  // The quotes use case keeps its corridors on the process main queue: everything runs there.
  platform::MainQueue& queue = platform::mainQueue();
  ScopedViewModelEnvironment environment{
      {.mainScheduler = &platform::mainScheduler(), .connection = &connection.observer}};
  testing::ContainerTestServices services;
  // `services` is copied into the lambda. Requestable is registered in container scope, so one
  // APIRequest serves every request.
  std::unique_ptr<Tivaro> tivaro = TivaroInternals::make(
      {.logger = std::make_shared<testing::RecordingLogger>(),
       .mainScheduler = &platform::mainScheduler(),
       .registerServices = [s = services](Container& container) {
         s.registerInto(container);
         container.registerService<Requestable>([](Resolver&) { return std::make_shared<APIRequest>(); })
             .inObjectScope(ObjectScope::container);
       }});
  std::shared_ptr<testing::FakeDelegate> delegate = std::make_shared<testing::FakeDelegate>();
  std::shared_ptr<TivaroFlowState> flow;
  std::shared_ptr<StartTransferViewModel> model;
};

TEST_F(StartTransferSandboxTest, TheOnlyCountryIsQuotedPerMethodAtAHundredDollars) {
  auto& m = launch();
  // Starts the chain from countries to corridors to one quote per method.
  m.fetchCountries();
  // The sender's status comes with an answer of its own, which may arrive after the quotes.
  ASSERT_TRUE(runUntil([&] { return quoted() && !TivaroConfiguration::shared().kycStatus().empty(); }));

  // amount=10000 is in minor units, so 100.00 USD, sent by send amount.
  const std::string common =
      "/v1/quote?srcCurrencyIso3Code=USD&dstCurrencyIso3Code=MXN&dstCountryIso3Code=MEX&quoteBy=SEND_AMOUNT&amount=10000";
  EXPECT_EQ(received("/v1/quote"), (std::set<std::string>{common + "&transferMethod=BANK_ACCOUNT",
                                                           common + "&transferMethod=CASH_PICKUP",
                                                           common + "&transferMethod=PUSH_TO_CARD"}));
  // BANK_ACCOUNT is the selected quote, and three methods give three quotes.
  EXPECT_EQ(m.state->selectedQuote.get()->methodKey(), "BANK_ACCOUNT");
  EXPECT_EQ(m.state->quotes.get().size(), 3u);
  EXPECT_EQ(m.state->error.get(), std::nullopt);
  // The seeded sender's status is APPROVED.
  EXPECT_EQ(TivaroConfiguration::shared().kycStatus(), "APPROVED");
}

TEST_F(StartTransferSandboxTest, ASenderWhoMustShowDocumentsIsAskedFirstThenTheChoiceIsStored) {
  // Makes the sender need documents before the choice can be stored.
  world->access([](sandbox::SeedData& data) { data.sender["kycStatus"] = "ID_REQUIRED"; });
  auto& m = launch();
  m.fetchCountries();
  ASSERT_TRUE(runUntil([&] { return quoted() && TivaroConfiguration::shared().kycStatus() == "ID_REQUIRED"; }));

  // The first continue only raises the verification sheet; no form request is sent, even after
  // draining the queue.
  m.continueTransfer();
  EXPECT_TRUE(m.state->showKyc.get());
  queue.runUntilIdle();
  EXPECT_TRUE(received("/v1/transfer-fields").empty());

  // The second continue dismisses the sheet and proceeds. The transfer-fields and recipient-fields
  // requests each go out once with the same query.
  m.continueTransfer();
  EXPECT_FALSE(m.state->showKyc.get());
  ASSERT_TRUE(runUntil([&] { return m.nextStep.get() != StateStep::undefined(); }));
  const std::string query = "?dstCountryIso3Code=MEX&dstCurrencyIso3Code=MXN&transferMethod=BANK_ACCOUNT&recipientType=PERSON";
  EXPECT_EQ(received("/v1/transfer-fields"), std::set<std::string>{"/v1/transfer-fields" + query});
  EXPECT_EQ(received("/v1/recipient-fields"), std::set<std::string>{"/v1/recipient-fields" + query});

  EXPECT_EQ(flow->method, TransferType("BANK_ACCOUNT"));
  ASSERT_TRUE(flow->quote);
  // The quote history id comes from the platform, so only its qh- prefix is checked.
  EXPECT_TRUE(flow->quote->quoteHistoryId.value_or("").starts_with("qh-"));
  EXPECT_EQ(flow->quoteBy, Quote::QuoteType::sendAmount);
  ASSERT_TRUE(flow->usedCorridor);
  EXPECT_EQ(flow->usedCorridor->destinationCountry.iso3Code, "MEX");
  ASSERT_TRUE(flow->recipientFields);
  EXPECT_FALSE(flow->recipientFields->empty());
  // The stored choice moves the model on to the recipient step.
  EXPECT_EQ(m.nextStep.get(), StateStep::recipient());
}

}  // namespace
}  // namespace tivaro
