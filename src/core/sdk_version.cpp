/*
 * The no-argument form feeds the platform's embedded version into the one-argument rule.
 */
#include "core/sdk_version.hpp"

#include "platform/data/bundle.hpp"

namespace tivaro {

std::string sdkVersion(const std::optional<std::string>& embeddedVersion) {
  return embeddedVersion.value_or("9.0");
}

std::string sdkVersion() { return sdkVersion(platform::embeddedModuleVersion()); }

}  // namespace tivaro
