/*
 * Starts the flag client for a customer context and answers flag reads through it. value() asks
 * the client whether it runs on every read: until a start takes effect it answers each site's
 * fallback, and afterwards the client's value or the site's default.
 */
#include "services/flag_manager.hpp"

#include <utility>

#include "core/deployment_settings.hpp"
#include "core/tivaro_configuration.hpp"
#include "platform/data/print.hpp"
#include "services/remote_feature_flag_client.hpp"

namespace tivaro {

FlagManager::FlagManager() : FlagManager(RemoteFeatureFlagClient::shared()) {}

FlagManager::FlagManager(std::shared_ptr<FeatureFlagClient> client) : client_(std::move(client)) {}

void FlagManager::start(const std::optional<std::string>& customerId, const std::optional<std::string>& customerName) {
  if (!customerId || !customerName) {
    platform::print("Failed to initialize the feature flag client: customer data is nil");
    return;
  }

  FlagClientConfiguration configuration;
  configuration.mobileKey = deploymentSettings()->flagMobileKey(TivaroConfiguration::shared().environment());
  configuration.automaticEnvironmentAttributes = true;

  // The key is the id with a prefix, e.g. id "42" gives "customer-42", so the key is never empty
  // even for an empty id.
  FlagContextBuilder builder("customer-" + *customerId);
  builder.kind("customer");
  (void)builder.trySetValue("name", {*customerName});
  auto context = builder.build();
  if (!context) {
    platform::print("Failed to initialize the feature flag client: " + context.error().description);
    return;
  }

  // The one-second wait only bounds when the empty completion runs; start() itself returns at
  // once, and reads meanwhile answer whatever the client holds.
  client_->start(std::move(configuration), std::move(context).value(), platform::Duration(1.0), [] {});
}

bool FlagManager::isClientRunning() const { return client_->isRunning(); }

bool FlagManager::value(const FlagRead& read) const {
  // Checked on every read rather than remembered, so reads move from the fallback to client values
  // as soon as the client runs.
  if (!client_->isRunning()) return read.fallback;
  return client_->boolVariation(read.key, read.defaultValue);
}

}  // namespace tivaro
