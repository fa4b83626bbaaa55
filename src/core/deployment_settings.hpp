#pragma once
// Values that belong to a deployment rather than to the code: API hosts, service keys and the
// known-customer digest. Internal (not part of the public API): tests and the demo point the
// module at a local fake platform through setDeploymentSettings(). None of these values may be
// logged or shown.
#include <memory>
#include <string>

#include "tivaro/tivaro_environment.hpp"

namespace tivaro {

struct DeploymentSettings {
  // API base URLs: scheme and host, no path, no trailing slash.
  std::string sandboxBaseURL = "https://sandbox.api.tivaro.example";
  std::string productionBaseURL = "https://api.tivaro.example";
  std::string secondProductionBaseURL = "https://api2.tivaro.example";

  // Sent as "X-Api-Key" to the events endpoint, the same in every environment.
  std::string eventsApiKey = "C0E7A15D3B94F26E80D5A7C31E6B49F2";

  // Analytics project tokens: production, and every other environment.
  std::string trackerToken = "3f91c7a0e6b24d58a1f09e7c6b3d52e4";
  std::string devTrackerToken = "5c0e8b39d2a74f16e93b7a05c8d14f6a";

  // Feature-flag mobile keys are the vendor's prefix followed by a per-environment id.
  std::string flagMobileKeyPrefix = "mob-";
  std::string sandboxFlagMobileKeyId = "7f3b0c92-d58a-4e16-9a0d-62c8f1e4b357";
  std::string productionFlagMobileKeyId = "0a5d8e21-3c7f-49b2-8e64-f19b7d0c2a58";

  // The analytics client posts its event batches here (JSON, the project token in the body).
  std::string analyticsEndpointURL = "https://analytics.tivaro.example/batch";
  // The feature-flag client fetches the flag values of a context here (the mobile key in
  // "Authorization").
  std::string flagEndpointURL = "https://flags.tivaro.example/evaluate";

  // Hosts of the hosted card-entry page (scheme and host, no path, no trailing slash).
  std::string sandboxCardPageBaseURL = "https://sandbox.cards.tivaro.example";
  std::string productionCardPageBaseURL = "https://cards.tivaro.example";

  // Where senders write when a problem keeps happening; the receipt's refund and support text
  // names it.
  std::string supportEmailAddress = "support@tivaro.example";

  // The identity vendor's domain label: only its pages ("<label>.<tld>" and their subdomains) may
  // use the camera and microphone during identity verification.
  std::string identityVendorWord = "socure";

  // SHA-256 (lower-case hex) of the client id whose production traffic goes to the second
  // production host.
  std::string knownCustomerDigest = "12b1e32333a240a4921f0309cdf5bd83f5a8f50e932ecf9aa91517a8ee0bad91";

  // The host choice: sandbox for the sandbox environment; in production the second host for a
  // known customer, else the first. Any other stored value is treated as production.
  const std::string& apiBaseURL(TivaroEnvironment environment, bool isKnownCustomer) const;

  // The card page's host: sandbox for the sandbox environment, production for any other value.
  const std::string& cardPageBaseURL(TivaroEnvironment environment) const;

  // Production token for production, the development token for every other environment.
  const std::string& trackerTokenFor(TivaroEnvironment environment) const;

  // Sandbox key for sandbox, the production key otherwise.
  std::string flagMobileKey(TivaroEnvironment environment) const;

  // The access token carries the sender id under the first production base URL + "/sender_id".
  std::string senderIdClaimKey() const { return productionBaseURL + "/sender_id"; }
};

// The settings in force; safe to call from any thread.
std::shared_ptr<const DeploymentSettings> deploymentSettings();

// Replaces the settings in force (tests, the demo host). Safe from any thread.
void setDeploymentSettings(DeploymentSettings settings);

// Installs settings for a scope and restores the previous ones afterwards (tests).
class ScopedDeploymentSettings {
 public:
  explicit ScopedDeploymentSettings(DeploymentSettings settings);
  ~ScopedDeploymentSettings();
  ScopedDeploymentSettings(const ScopedDeploymentSettings&) = delete;
  ScopedDeploymentSettings& operator=(const ScopedDeploymentSettings&) = delete;

 private:
  std::shared_ptr<const DeploymentSettings> previous_;
};

}  // namespace tivaro
