/*
 * Configures the shared analytics client from one configuration snapshot and forwards events to
 * it. setUp() builds the client configuration, then identifies the sender and registers the common
 * properties. track() and flushAndReset() only forward to the client.
 */
#include "services/tracker_manager.hpp"

#include <utility>

#include "core/deployment_settings.hpp"
#include "core/tivaro_configuration.hpp"
#include "services/batching_analytics_client.hpp"

namespace tivaro {

std::shared_ptr<TrackerManager> TrackerManager::shared() {
  // Leaked on purpose: the tracker lives for the whole process and is never torn down at exit.
  static auto* instance = new std::shared_ptr<TrackerManager>(
      std::make_shared<TrackerManager>(std::make_shared<BatchingAnalyticsClient>()));
  return *instance;
}

TrackerManager::TrackerManager(std::shared_ptr<AnalyticsClient> client) : client_(std::move(client)) {}

void TrackerManager::setUp() {
  const auto configuration = TivaroConfiguration::shared().snapshot();
  // Absent ids become empty strings, so identify() and the properties receive "" rather than
  // failing.
  const AnalyticsProperties common{
      {"sender_id", configuration->tokenSenderId.value_or("")},
      {"client_id", configuration->clientId.value_or("")},
  };

  AnalyticsClientConfiguration clientConfiguration;
  // The tracker token is chosen by the snapshot's environment.
  clientConfiguration.token = deploymentSettings()->trackerTokenFor(configuration->environment);
  clientConfiguration.trackAutomaticEvents = true;
  clientConfiguration.flushInterval = platform::Duration(60.0);
  clientConfiguration.instanceName = std::nullopt;
  clientConfiguration.optOutTrackingByDefault = false;
  clientConfiguration.useUniqueDistinctId = false;
  // The common pair is passed as super properties here and registered again after identify().
  clientConfiguration.superProperties = common;

  client_->initialize(std::move(clientConfiguration));
  client_->identify(configuration->tokenSenderId.value_or(""));
  client_->setPeopleOnce(common);
  client_->registerSuperProperties(common);
}

void TrackerManager::track(std::string_view eventName, const AnalyticsProperties& properties) {
  client_->track(std::string(eventName), properties);
}

void TrackerManager::flushAndReset() {
  // Events still queued are flushed before the client is reset.
  client_->flush();
  client_->reset();
}

}  // namespace tivaro
