#pragma once
// What every launch puts into its new container, in this order:
// - core services, one per launch: TivaroFlowState, Analytics (over PostAppInsightEventUseCase and
//   TrackerManager::shared()), Logger, Requestable (an APIRequest with its own logger), TivaroRouter
//   (over the launch's flow state), FlagManager;
// - repositories, one per launch, each over the launch's Requestable: CardRepository,
//   SenderRepositoryProtocol, GenericRepository, QuoteRepositoryProtocol, CountryRepository,
//   RecipientRepositoryProtocol, TransferRepositoryProtocol, and AppInsightsRepository (with the
//   launch's Logger and the events key of the deployment settings);
// - use cases, new at every resolution over their repository, except FetchOptionSourceUseCase,
//   which keeps the container's default scope;
// - view models, each new at every resolution: StartTransferViewModel, MobileWalletViewModel,
//   PickupLocationViewModel, RecipientCardViewModel, SenderCardViewModel, then ContainerViewModel.
//   The screens still make their own.
#include <memory>

#include "core/logger.hpp"
#include "flow/dependency_container.hpp"

namespace tivaro {

// A new event logger posting to the platform's events endpoint: the entry class's own logger
// and the container's `Logger`.
std::shared_ptr<Logger> makeEventLogger();

void registerCoreServices(Container& container);
void registerRepositories(Container& container);
void registerUseCases(Container& container);
void registerViewModels(Container& container);

// The four groups in their order, then the bank search sheet.
void registerServiceGroups(Container& container);

}  // namespace tivaro
