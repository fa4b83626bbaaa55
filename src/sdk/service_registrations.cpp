#include "sdk/service_registrations.hpp"

namespace tivaro {

namespace {

// Stands in for the service layer's event logger until it is part of the build: the records are
// dropped, which is what a failed post amounts to.
class DroppingLogger final : public Logger {
 public:
  void logEvent(EventOperation, const EventOutcome&, const std::optional<std::string>&) override {}
  void logAction(std::string, std::string, HeaderMap) override {}
};

}  // namespace

std::shared_ptr<Logger> makeEventLogger() { return std::make_shared<DroppingLogger>(); }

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
