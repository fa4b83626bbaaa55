#include "sdk/service_registrations.hpp"

#include "sdk/deployment_settings.hpp"
#include "sdk/inject.hpp"
#include "sdk/tivaro_flow_state.hpp"
#include "sdk/tivaro_router.hpp"
#include "services/analytics.hpp"
#include "services/api_request.hpp"
#include "services/app_insights_repository.hpp"
#include "services/flag_manager.hpp"
#include "services/logging_api.hpp"
#include "services/post_app_insight_event_use_case.hpp"
#include "services/requestable.hpp"
#include "services/tracker_manager.hpp"

namespace tivaro {

namespace {

// What a factory needs from the container it runs in; a missing registration is fatal, as for
// Inject.
template <Injectable T>
std::shared_ptr<T> required(Resolver& resolver) {
  auto service = resolver.resolve<T>();
  if (!service) inject_detail::stopUnresolved(injectionTypeName<T>());
  return service;
}

}  // namespace

std::shared_ptr<Logger> makeEventLogger() { return std::make_shared<LoggingAPI>(); }

void registerCoreServices(Container& container) {
  // One of each per launch.
  container.registerService<TivaroFlowState>([](Resolver&) { return std::make_shared<TivaroFlowState>(); })
      .inObjectScope(ObjectScope::container);
  container
      .registerService<Analytics>([](Resolver& r) {
        return std::make_shared<Analytics>(required<PostAppInsightEventUseCase>(r), TrackerManager::shared());
      })
      .inObjectScope(ObjectScope::container);
  container.registerService<Logger>([](Resolver&) { return makeEventLogger(); })
      .inObjectScope(ObjectScope::container);
  container
      .registerService<Requestable>([](Resolver&) {
        auto request = std::make_shared<APIRequest>();  // with its own new LoggingAPI
        request->requestTimeOut = 30;
        return request;
      })
      .inObjectScope(ObjectScope::container);
  container
      .registerService<TivaroRouter>([](Resolver& r) { return std::make_shared<TivaroRouter>(required<TivaroFlowState>(r)); })
      .inObjectScope(ObjectScope::container);
  container.registerService<FlagManager>([](Resolver&) { return std::make_shared<FlagManager>(); })
      .inObjectScope(ObjectScope::container);
}

void registerRepositories(Container& container) {
  container
      .registerService<AppInsightsRepository>([](Resolver& r) {
        return std::make_shared<AppInsightsRepository>(required<Requestable>(r), required<Logger>(r),
                                                       deploymentSettings()->eventsApiKey);
      })
      .inObjectScope(ObjectScope::container);
}

void registerUseCases(Container& container) {
  container
      .registerService<PostAppInsightEventUseCase>(
          [](Resolver& r) { return std::make_shared<PostAppInsightEventUseCase>(required<AppInsightsRepository>(r)); })
      .inObjectScope(ObjectScope::transient);
}

void registerViewModels(Container&) {}

void registerServiceGroups(Container& container) {
  registerCoreServices(container);
  registerRepositories(container);
  registerUseCases(container);
  registerViewModels(container);
}

}  // namespace tivaro
