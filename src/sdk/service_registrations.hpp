#pragma once
// What every launch puts into its new container, in this order: core services, repositories,
// use cases, view models. Each group registers the services that exist so far.
#include <memory>

#include "sdk/dependency_container.hpp"
#include "sdk/logger.hpp"

namespace tivaro {

// A new event logger posting to the platform's events endpoint: the entry class's own logger
// and the container's `Logger`.
std::shared_ptr<Logger> makeEventLogger();

void registerCoreServices(Container& container);
void registerRepositories(Container& container);
void registerUseCases(Container& container);
void registerViewModels(Container& container);

// The four groups in their order.
void registerServiceGroups(Container& container);

}  // namespace tivaro
