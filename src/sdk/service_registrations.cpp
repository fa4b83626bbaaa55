/*
 * Fills a launch's dependency container with four groups, registered in order by
 * registerServiceGroups: core services, repositories, use cases and view models; the bank search
 * sheet is registered after them. Each factory asks the resolver it is given for what it needs,
 * and a missing dependency stops the process through required. Object scopes decide sharing: a
 * container-scoped entry gives one object per container, and a transient one gives a new object at
 * each resolution. As a result, use cases are fresh but share their container-scoped repository
 * and HTTP service.
 */
#include "sdk/service_registrations.hpp"

#include "core/deployment_settings.hpp"
#include "features/recipient_accounts/bank/bank_receipt_bottom_modal_view.hpp"
#include "features/recipient_accounts/push_to_card/recipient_card_view_model.hpp"
#include "features/sender/add_card/sender_card_view_model.hpp"
#include "features/start_transfer/start_transfer_view_model.hpp"
#include "flow/inject.hpp"
#include "flow/tivaro_flow_state.hpp"
#include "flow/tivaro_router.hpp"
#include "features/recipient_accounts/cash_pickup/pickup_location_view_model.hpp"
#include "features/recipient_accounts/mobile_wallet/mobile_wallet_view_model.hpp"
#include "sdk/container_view_model.hpp"
#include "services/analytics.hpp"
#include "services/api_request.hpp"
#include "services/app_insights_repository.hpp"
#include "services/card_repository.hpp"
#include "services/card_session_poller.hpp"
#include "services/country_repository.hpp"
#include "services/create_transfer_use_case.hpp"
#include "services/fetch_option_source_use_case.hpp"
#include "services/flag_manager.hpp"
#include "services/generic_repository.hpp"
#include "services/logging_api.hpp"
#include "services/post_app_insight_event_use_case.hpp"
#include "services/quote_repository.hpp"
#include "services/quote_use_cases.hpp"
#include "services/recipient_repository.hpp"
#include "services/recipient_use_cases.hpp"
#include "services/requestable.hpp"
#include "services/sender_repository.hpp"
#include "services/sender_use_cases.hpp"
#include "services/tracker_manager.hpp"
#include "services/transfer_repository.hpp"
#include "services/transfer_use_cases.hpp"

namespace tivaro {

namespace {

// What a factory needs from the container it runs in; a missing registration is fatal, as for
// Inject.
template <Injectable T>
std::shared_ptr<T> required(Resolver& resolver) {
  auto service = resolver.resolve<T>();
  // A null resolution is fatal here, so no factory ever builds a service around a null dependency.
  if (!service) inject_detail::stopUnresolved(injectionTypeName<T>());
  return service;
}

// A repository, one per launch, over the launch's HTTP service.
template <class Service, class Repository>
void registerRepository(Container& container) {
  // Service may be an interface type such as SenderRepositoryProtocol, resolved to the concrete
  // Repository; every repository gets the container's one Requestable.
  container.registerService<Service>([](Resolver& r) { return std::make_shared<Repository>(required<Requestable>(r)); })
      .inObjectScope(ObjectScope::container);
}

// A use case over its repository, made anew at each resolution.
template <class UseCase, class Repository>
void registerUseCase(Container& container) {
  // Only the use case is transient. The repository it takes is container-scoped, so two
  // resolutions give two use cases over the same repository.
  container
      .registerService<UseCase>([](Resolver& r) { return std::make_shared<UseCase>(required<Repository>(r)); })
      .inObjectScope(ObjectScope::transient);
}

}  // namespace

// Builds a new LoggingAPI on each call; with container scope, the Logger entry calls it once per
// container.
std::shared_ptr<Logger> makeEventLogger() { return std::make_shared<LoggingAPI>(); }

void registerCoreServices(Container& container) {
  // One of each per launch.
  container.registerService<TivaroFlowState>([](Resolver&) { return std::make_shared<TivaroFlowState>(); })
      .inObjectScope(ObjectScope::container);
  container
      .registerService<Analytics>([](Resolver& r) {
        // Resolving Analytics pulls in PostAppInsightEventUseCase, then AppInsightsRepository,
        // Requestable and Logger. The tracker manager is the process-wide shared one rather than a
        // container entry.
        return std::make_shared<Analytics>(required<PostAppInsightEventUseCase>(r), TrackerManager::shared());
      })
      .inObjectScope(ObjectScope::container);
  container.registerService<Logger>([](Resolver&) { return makeEventLogger(); })
      .inObjectScope(ObjectScope::container);
  container
      .registerService<Requestable>([](Resolver&) {
        auto request = std::make_shared<APIRequest>();  // with its own new LoggingAPI
        // The timeout is set on the one APIRequest each container makes, so every repository built
        // here shares that value.
        request->requestTimeOut = 30;
        return request;
      })
      .inObjectScope(ObjectScope::container);
  // With container scope on both sides, the router holds the same flow state that every other
  // resolution in this container receives.
  container
      .registerService<TivaroRouter>([](Resolver& r) { return std::make_shared<TivaroRouter>(required<TivaroFlowState>(r)); })
      .inObjectScope(ObjectScope::container);
  container.registerService<FlagManager>([](Resolver&) { return std::make_shared<FlagManager>(); })
      .inObjectScope(ObjectScope::container);
}

void registerRepositories(Container& container) {
  // Each repository is one object per container over the shared Requestable, and callers resolve
  // it by the first type argument.
  registerRepository<CardRepository, CardRepository>(container);
  registerRepository<SenderRepositoryProtocol, SenderRepository>(container);
  registerRepository<GenericRepository, GenericRepository>(container);
  registerRepository<QuoteRepositoryProtocol, QuoteRepository>(container);
  registerRepository<CountryRepository, CountryRepository>(container);
  registerRepository<RecipientRepositoryProtocol, RecipientRepository>(container);
  registerRepository<TransferRepositoryProtocol, TransferRepository>(container);
  container
      .registerService<AppInsightsRepository>([](Resolver& r) {
        // The events key is read from the deployment settings when the factory runs, not at
        // registration.
        return std::make_shared<AppInsightsRepository>(required<Requestable>(r), required<Logger>(r),
                                                       deploymentSettings()->eventsApiKey);
      })
      .inObjectScope(ObjectScope::container);
}

void registerUseCases(Container& container) {
  // Each use case below is transient and resolves its repository through the type registered
  // above, for example SenderRepositoryProtocol for the sender use cases.
  registerUseCase<FetchCardListUseCase, SenderRepositoryProtocol>(container);
  registerUseCase<FetchSenderDetailsUseCase, SenderRepositoryProtocol>(container);
  registerUseCase<FetchRecipientListUseCase, RecipientRepositoryProtocol>(container);
  registerUseCase<FetchSenderTermsStatusUseCase, SenderRepositoryProtocol>(container);
  registerUseCase<SetSenderTermsUseCase, SenderRepositoryProtocol>(container);
  // Keeps the container's default scope (one per top-level resolution).
  container.registerService<FetchOptionSourceUseCase>(
      [](Resolver& r) { return std::make_shared<FetchOptionSourceUseCase>(required<GenericRepository>(r)); });
  registerUseCase<FetchQuotesUseCase, QuoteRepositoryProtocol>(container);  // its own corridor list
  registerUseCase<FetchCountriesUseCase, CountryRepository>(container);
  registerUseCase<FetchRecipientFieldsUseCase, RecipientRepositoryProtocol>(container);
  registerUseCase<FetchTransferFieldsUseCase, TransferRepositoryProtocol>(container);
  registerUseCase<CreateRecipientAccountUseCase, RecipientRepositoryProtocol>(container);
  registerUseCase<PollCardSessionUseCase, CardRepository>(container);
  registerUseCase<CreateCardSessionUseCase, CardRepository>(container);
  registerUseCase<DeleteCardUseCase, SenderRepositoryProtocol>(container);
  registerUseCase<CreateSederAccountUseCase, SenderRepositoryProtocol>(container);
  registerUseCase<FetchRecipientAccountFieldsUseCase, RecipientRepositoryProtocol>(container);
  registerUseCase<UpdateRecipientAccountUseCase, RecipientRepositoryProtocol>(container);
  registerUseCase<FetchMobileWalletProvidersUseCase, RecipientRepositoryProtocol>(container);
  registerUseCase<CancelTransferUseCase, TransferRepositoryProtocol>(container);
  // This use case sits over AppInsightsRepository, the one repository with its own factory, which
  // also needs Logger and the events key.
  registerUseCase<PostAppInsightEventUseCase, AppInsightsRepository>(container);
  registerUseCase<FetchTransferUseCase, TransferRepositoryProtocol>(container);
  registerUseCase<DeleteRecipientUseCase, RecipientRepositoryProtocol>(container);
  registerUseCase<DeleteRecipientAccountUseCase, RecipientRepositoryProtocol>(container);
  registerUseCase<CreateTransferUseCase, TransferRepositoryProtocol>(container);
  // A separate transient use case over the same quote repository that FetchQuotesUseCase uses.
  registerUseCase<FetchCorridorsUseCase, QuoteRepositoryProtocol>(container);
  registerUseCase<UpdateRecipientUseCase, RecipientRepositoryProtocol>(container);
  registerUseCase<CreateRecipientUseCase, RecipientRepositoryProtocol>(container);
}

void registerViewModels(Container& container) {
  // The screens make their own view models; resolving one gives a fresh model as well.
  container.registerService<StartTransferViewModel>([](Resolver&) { return std::make_shared<StartTransferViewModel>(); })
      .inObjectScope(ObjectScope::transient);
  container.registerService<MobileWalletViewModel>([](Resolver&) { return std::make_shared<MobileWalletViewModel>(); })
      .inObjectScope(ObjectScope::transient);
  container.registerService<PickupLocationViewModel>([](Resolver&) { return std::make_shared<PickupLocationViewModel>(); })
      .inObjectScope(ObjectScope::transient);
  container.registerService<RecipientCardViewModel>([](Resolver&) { return std::make_shared<RecipientCardViewModel>(); })
      .inObjectScope(ObjectScope::transient);
  container.registerService<SenderCardViewModel>([](Resolver&) { return std::make_shared<SenderCardViewModel>(); })
      .inObjectScope(ObjectScope::transient);
  // Each resolution builds a new root model; a ContainerView keeps the one it resolves first.
  container.registerService<ContainerViewModel>([](Resolver&) { return std::make_shared<ContainerViewModel>(); })
      .inObjectScope(ObjectScope::transient);
}

void registerServiceGroups(Container& container) {
  // All four groups share one container, so use cases and view models resolve repositories and
  // core services registered by the earlier calls.
  registerCoreServices(container);
  registerRepositories(container);
  registerUseCases(container);
  registerViewModels(container);
  // Not a service: the form's bank field searches through the bank search sheet.
  registerBankSearchSheet();
}

}  // namespace tivaro
