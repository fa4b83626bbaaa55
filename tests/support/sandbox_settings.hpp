#pragma once
// Points the module at a local fake platform: every API host of the deployment settings becomes
// the sandbox's loopback base URL for the lifetime of the scope.
#include <string>

#include "core/deployment_settings.hpp"
#include "sandbox/events_routes.hpp"
#include "sandbox/sandbox.hpp"

namespace tivaro::testing {

inline DeploymentSettings sandboxSettings(const sandbox::Sandbox& server) {
  DeploymentSettings settings;
  settings.sandboxBaseURL = server.baseUrl();
  settings.productionBaseURL = server.baseUrl();
  settings.secondProductionBaseURL = server.baseUrl();
  settings.sandboxCardPageBaseURL = server.baseUrl();
  settings.productionCardPageBaseURL = server.baseUrl();
  return settings;
}

// The same with the sandbox's events endpoint on: its routes accept `eventsApiKey` and the
// settings send it.
inline DeploymentSettings sandboxEventsSettings(sandbox::Sandbox& server, const std::string& eventsApiKey) {
  sandbox::addEventsRoutes(server.routes(), eventsApiKey);
  DeploymentSettings settings = sandboxSettings(server);
  settings.eventsApiKey = eventsApiKey;
  return settings;
}

class SandboxSettingsScope : public ScopedDeploymentSettings {
 public:
  explicit SandboxSettingsScope(const sandbox::Sandbox& server) : ScopedDeploymentSettings(sandboxSettings(server)) {}
};

}  // namespace tivaro::testing
