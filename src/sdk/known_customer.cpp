#include "sdk/known_customer.hpp"

#include "core/deployment_settings.hpp"

namespace tivaro {

std::optional<KnownCustomer> knownCustomer(std::string_view digest) {
  // The digest is a deployment setting, so it is read at each look-up rather than frozen.
  const auto settings = deploymentSettings();
  if (!settings->knownCustomerDigest.empty() && digest == settings->knownCustomerDigest) {
    return KnownCustomer::OSM_TRELLIS;
  }
  return std::nullopt;
}

}  // namespace tivaro
