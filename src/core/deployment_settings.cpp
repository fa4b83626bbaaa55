/*
 * Holds the process-wide deployment settings as an atomically swapped shared pointer to an
 * immutable record, and answers the per-environment choices from that record. Readers take a
 * snapshot with deploymentSettings(). A replacement installs a new record, and a snapshot already
 * taken stays alive and unchanged after the swap. The scoped guard puts the pointer it found back
 * when it ends.
 */
#include "core/deployment_settings.hpp"

#include <atomic>

namespace tivaro {
namespace {
std::atomic<std::shared_ptr<const DeploymentSettings>>& current() {
  // Never destroyed: request threads may still read it while the process exits.
  static auto& settings =
      *new std::atomic<std::shared_ptr<const DeploymentSettings>>(std::make_shared<const DeploymentSettings>());
  return settings;
}
}  // namespace

const std::string& DeploymentSettings::apiBaseURL(TivaroEnvironment environment,
                                                  bool isKnownCustomer) const {
  if (environment == TivaroEnvironment::sandbox) return sandboxBaseURL;
  // In production with isKnownCustomer true this gives secondProductionBaseURL; with false it
  // gives productionBaseURL.
  return isKnownCustomer ? secondProductionBaseURL : productionBaseURL;
}

const std::string& DeploymentSettings::cardPageBaseURL(TivaroEnvironment environment) const {
  return environment == TivaroEnvironment::sandbox ? sandboxCardPageBaseURL : productionCardPageBaseURL;
}

const std::string& DeploymentSettings::trackerTokenFor(TivaroEnvironment environment) const {
  return environment == TivaroEnvironment::production ? trackerToken : devTrackerToken;
}

std::string DeploymentSettings::flagMobileKey(TivaroEnvironment environment) const {
  // The key is built anew on each call as the prefix followed by the chosen id.
  return flagMobileKeyPrefix + (environment == TivaroEnvironment::sandbox
                                    ? sandboxFlagMobileKeyId
                                    : productionFlagMobileKeyId);
}

std::shared_ptr<const DeploymentSettings> deploymentSettings() { return current().load(); }

void setDeploymentSettings(DeploymentSettings settings) {
  current().store(std::make_shared<const DeploymentSettings>(std::move(settings)));
}

ScopedDeploymentSettings::ScopedDeploymentSettings(DeploymentSettings settings)
    : previous_(current().load()) {
  setDeploymentSettings(std::move(settings));
}

// Restores the pointer taken at construction, which also discards any settings installed by others
// in the meantime.
ScopedDeploymentSettings::~ScopedDeploymentSettings() { current().store(previous_); }

}  // namespace tivaro
