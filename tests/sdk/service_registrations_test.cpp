/*
 * Checks the container that registerServiceGroups fills. Repositories, the router, the flow state,
 * analytics and logging are shared within one launch container and distinct in another. Use cases
 * and view models are built anew at each resolution. Each type is wrapped as a Service that
 * resolves into an untyped pointer, so one loop can compare identities across many types. Further
 * tests check that the repositories are wired to the launch's Requestable, that quote use cases
 * hold separate corridor lists, and that a relaunch replaces the router and flow state without
 * touching objects built earlier.
 */
#include "sdk/service_registrations.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/deployment_settings.hpp"
#include "features/recipient_accounts/push_to_card/recipient_card_view_model.hpp"
#include "features/sender/add_card/sender_card_view_model.hpp"
#include "features/start_transfer/start_transfer_view_model.hpp"
#include "flow/inject.hpp"
#include "flow/tivaro_router.hpp"
#include "platform/async/main_queue.hpp"
#include "platform/async/test_scheduler.hpp"
#include "features/recipient_accounts/cash_pickup/pickup_location_view_model.hpp"
#include "features/recipient_accounts/mobile_wallet/mobile_wallet_view_model.hpp"
#include "sdk/container_view_model.hpp"
#include "sdk/tivaro_internals.hpp"
#include "services/analytics.hpp"
#include "services/api_request.hpp"
#include "services/app_insights_repository.hpp"
#include "services/card_repository.hpp"
#include "services/card_session_poller.hpp"
#include "services/country_repository.hpp"
#include "services/create_transfer_use_case.hpp"
#include "services/fetch_option_source_use_case.hpp"
#include "services/generic_repository.hpp"
#include "services/post_app_insight_event_use_case.hpp"
#include "services/quote_repository.hpp"
#include "services/quote_use_cases.hpp"
#include "services/recipient_use_cases.hpp"
#include "services/sender_use_cases.hpp"
#include "services/tracker_manager.hpp"
#include "services/transfer_repository.hpp"
#include "services/transfer_use_cases.hpp"
#include "support/configuration_scope.hpp"
#include "support/fake_host.hpp"
#include "support/recording_logger.hpp"
#include "support/scripted_requestable.hpp"
#include "support/view_model_scope.hpp"

namespace tivaro {
namespace {

// One registered service: resolves it twice from a container, as untyped pointers.
struct Service {
  std::string name;
  std::function<std::shared_ptr<void>(Resolver&)> resolve;
};

template <class T>
Service service() {
  // The lambda captures nothing, so each Service is a plain converter. Converting to
  // shared_ptr<void> keeps the object's ownership and allows results of different types to be
  // compared by pointer.
  return {std::string(injectionTypeName<T>()), [](Resolver& r) -> std::shared_ptr<void> { return r.resolve<T>(); }};
}

// One per launch.
std::vector<Service> launchServices() {
  return {service<TivaroFlowState>(),       service<Analytics>(),
          service<Logger>(),                service<Requestable>(),
          service<TivaroRouter>(),          service<FlagManager>(),
          service<CardRepository>(),        service<SenderRepositoryProtocol>(),
          service<GenericRepository>(),     service<QuoteRepositoryProtocol>(),
          service<CountryRepository>(),     service<RecipientRepositoryProtocol>(),
          service<TransferRepositoryProtocol>(), service<AppInsightsRepository>()};
}

// New at every resolution (the option-source use case: at every top-level resolution).
std::vector<Service> perResolutionServices() {
  // FetchOptionSourceUseCase belongs in this list because the checks below resolve each type only
  // at top level, where it is new every time.
  return {service<FetchCardListUseCase>(),
          service<FetchSenderDetailsUseCase>(),
          service<FetchRecipientListUseCase>(),
          service<FetchSenderTermsStatusUseCase>(),
          service<SetSenderTermsUseCase>(),
          service<FetchOptionSourceUseCase>(),
          service<FetchQuotesUseCase>(),
          service<FetchCountriesUseCase>(),
          service<FetchRecipientFieldsUseCase>(),
          service<FetchTransferFieldsUseCase>(),
          service<CreateRecipientAccountUseCase>(),
          service<PollCardSessionUseCase>(),
          service<CreateCardSessionUseCase>(),
          service<DeleteCardUseCase>(),
          service<CreateSederAccountUseCase>(),
          service<FetchRecipientAccountFieldsUseCase>(),
          service<UpdateRecipientAccountUseCase>(),
          service<FetchMobileWalletProvidersUseCase>(),
          service<CancelTransferUseCase>(),
          service<PostAppInsightEventUseCase>(),
          service<FetchTransferUseCase>(),
          service<DeleteRecipientUseCase>(),
          service<DeleteRecipientAccountUseCase>(),
          service<CreateTransferUseCase>(),
          service<FetchCorridorsUseCase>(),
          service<UpdateRecipientUseCase>(),
          service<CreateRecipientUseCase>(),
          service<StartTransferViewModel>(),
          service<MobileWalletViewModel>(),
          service<PickupLocationViewModel>(),
          service<RecipientCardViewModel>(),
          service<SenderCardViewModel>(),
          service<ContainerViewModel>()};
}

class ServiceRegistrationsTest : public ::testing::Test {
 protected:
  // Declared first, so it is constructed before the view-model scope and destroyed after it.
  testing::ConfigurationScope config;
  testing::ViewModelScope scope;  // its container is a filled launch container
  // A reference into the scope's container, valid only while scope lives. Members initialise in
  // declaration order, which puts scope before this line.
  Container& launch = *scope.container;
};

TEST_F(ServiceRegistrationsTest, LaunchServicesAreSharedWithinALaunchAndNewInTheNext) {
  Container next;
  // A second container filled the same way stands for the next launch. Launch-scoped sharing must
  // not cross containers.
  registerServiceGroups(next);
  for (const auto& s : launchServices()) {
    SCOPED_TRACE(s.name);
    const auto first = s.resolve(launch);
    // ASSERT stops on null, because otherwise the inequality checks below would pass vacuously.
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(s.resolve(launch), first);
    EXPECT_NE(s.resolve(next), first);
  }
}

TEST_F(ServiceRegistrationsTest, UseCasesAndTheContainerModelAreNewAtEveryResolution) {
  for (const auto& s : perResolutionServices()) {
    SCOPED_TRACE(s.name);
    const auto first = s.resolve(launch);
    ASSERT_NE(first, nullptr);
    // A registration that handed back one cached object would fail here, since only inequality is
    // required.
    EXPECT_NE(s.resolve(launch), first);
  }
  // Two Inject fields of one use case type hold two instances.
  Inject<FetchRecipientListUseCase> a;
  Inject<FetchRecipientListUseCase> b;
  EXPECT_NE(a.wrappedValue(), b.wrappedValue());
  // The optional form resolves through the wrapped type.
  Inject<std::optional<FetchRecipientAccountFieldsUseCase>> optional;
  EXPECT_NE(optional.wrappedValue(), nullptr);
}

TEST_F(ServiceRegistrationsTest, QuoteUseCasesKeepTheirOwnCorridorLists) {
  auto requests = std::make_shared<testing::ScriptedRequestable>();
  // Container scope gives both use cases built below the same fake. That rules out separate
  // Requestables as the reason their lists differ.
  launch.registerService<Requestable>([requests](Resolver&) { return requests; }).inObjectScope(ObjectScope::container);
  auto first = launch.resolve<FetchQuotesUseCase>();
  auto second = launch.resolve<FetchQuotesUseCase>();

  // Only the first use case sends a request, a sendAmount quote of "100" for "MEX". That request
  // needs the corridor lookup answered below.
  auto run = first->execute(Quote::QuoteType::sendAmount, "100", "MEX").sink({}, {});
  // Answers that lookup with exactly one corridor, so the first use case should end with one
  // entry.
  requests->answer(HTTPMethod::GET, "/v1/corridors?dstCountryIso3Code=MEX", R"([{
      "destinationCountry": {"name": "Mexico", "iso3Code": "MEX"},
      "sourceCurrency": [{"name": "US Dollar", "iso3Code": "USD", "symbol": "$", "decimalPlaces": 2}],
      "destinationCurrency": [{"name": "Mexican Peso", "iso3Code": "MXN", "symbol": "$", "decimalPlaces": 2}],
      "transferMethod": "BANK_ACCOUNT"}])");
  platform::mainQueue().runUntilIdle();  // the module keeps the list on the main queue

  EXPECT_EQ(first->corridors().size(), 1u);
  // The second use case made no request and shares no list with the first, so its list stays
  // empty.
  EXPECT_TRUE(second->corridors().empty());
}

TEST_F(ServiceRegistrationsTest, ServicesAreBuiltFromTheLaunchsOwnServices) {
  const auto requestable = launch.resolve<Requestable>();
  auto request = std::dynamic_pointer_cast<APIRequest>(requestable);
  ASSERT_NE(request, nullptr);
  // The dynamic cast is null for any Requestable other than APIRequest, which the ASSERT above
  // turns into a stop. This line also pins the configured timeout value.
  EXPECT_EQ(request->requestTimeOut, 30.0f);
  EXPECT_NE(request->logger(), launch.resolve<Logger>());  // a logger of its own

  // All seven repositories must hold the very same Requestable object, compared by pointer.
  EXPECT_EQ(launch.resolve<CardRepository>()->service(), requestable);
  EXPECT_EQ(launch.resolve<SenderRepositoryProtocol>()->service(), requestable);
  EXPECT_EQ(launch.resolve<GenericRepository>()->service(), requestable);
  EXPECT_EQ(launch.resolve<QuoteRepositoryProtocol>()->service(), requestable);
  EXPECT_EQ(launch.resolve<CountryRepository>()->service(), requestable);
  EXPECT_EQ(launch.resolve<RecipientRepositoryProtocol>()->service(), requestable);
  EXPECT_EQ(launch.resolve<TransferRepositoryProtocol>()->service(), requestable);

  const auto events = launch.resolve<AppInsightsRepository>();
  EXPECT_EQ(events->service(), requestable);
  EXPECT_EQ(events->logginAPI(), launch.resolve<Logger>());
  // The events key must equal eventsApiKey of the current deployment settings.
  EXPECT_EQ(events->appInsightsKey(), deploymentSettings()->eventsApiKey);

  const auto analytics = launch.resolve<Analytics>();
  EXPECT_EQ(analytics->insights()->repository(), events);
  // Analytics goes through the launch's events repository. Its tracker, however, is the
  // process-wide TrackerManager::shared, not a per-launch object.
  EXPECT_EQ(analytics->tracker(), TrackerManager::shared());

  // The router exposes the flow state by reference. Comparing addresses shows it is the launch's
  // shared instance, not a copy.
  EXPECT_EQ(&launch.resolve<TivaroRouter>()->appState(), launch.resolve<TivaroFlowState>().get());
  EXPECT_EQ(launch.resolve<FetchSenderDetailsUseCase>()->repository(), launch.resolve<SenderRepositoryProtocol>());
  EXPECT_EQ(launch.resolve<FetchRecipientListUseCase>()->repository(), launch.resolve<RecipientRepositoryProtocol>());
}

TEST_F(ServiceRegistrationsTest, ARelaunchGivesNewRouterAndFlowStateWhileEarlierObjectsKeepTheirs) {
  platform::TestScheduler main;
  auto tivaro = TivaroInternals::make({.logger = std::make_shared<testing::RecordingLogger>(), .mainScheduler = &main});
  auto navigation = std::make_shared<testing::FakeNavigation>();

  tivaro->launch(navigation, std::make_shared<testing::FakeDelegate>());
  // Inject takes no container here and resolves against the current launch. So after each launch
  // call it sees that launch's registrations.
  const auto router = Inject<TivaroRouter>().wrappedValue();
  EXPECT_EQ(Inject<TivaroRouter>().wrappedValue(), router);
  EXPECT_EQ(Inject<TivaroFlowState>().wrappedValue().get(), &router->appState());
  const auto model = Inject<ContainerViewModel>().wrappedValue();
  EXPECT_EQ(model->appState().get(), &router->appState());

  // The same navigation object is passed again, so only the launch itself changes between the two
  // halves.
  tivaro->launch(navigation, std::make_shared<testing::FakeDelegate>());
  const auto nextRouter = Inject<TivaroRouter>().wrappedValue();
  EXPECT_NE(nextRouter, router);
  EXPECT_NE(Inject<TivaroFlowState>().wrappedValue().get(), &router->appState());
  EXPECT_EQ(model->appState().get(), &router->appState());  // built in the first launch
}

}  // namespace
}  // namespace tivaro
