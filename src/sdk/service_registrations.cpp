#include "sdk/service_registrations.hpp"

#include "services/logging_api.hpp"

namespace tivaro {

std::shared_ptr<Logger> makeEventLogger() { return std::make_shared<LoggingAPI>(); }

void registerCoreServices(Container& container) {
  // One of each per launch.
  container.registerService<Logger>([](Resolver&) { return makeEventLogger(); })
      .inObjectScope(ObjectScope::container);
}

void registerRepositories(Container&) {}

void registerUseCases(Container&) {}

void registerViewModels(Container&) {}

void registerServiceGroups(Container& container) {
  registerCoreServices(container);
  registerRepositories(container);
  registerUseCases(container);
  registerViewModels(container);
}

}  // namespace tivaro
