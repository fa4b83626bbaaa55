/*
 * Stops the process with Inject's messages when no resolver is installed or a required service is
 * missing.
 */
#include "flow/inject.hpp"

#include "platform/data/print.hpp"

namespace tivaro::inject_detail {

void stopWithoutResolver() { platform::fatalStop("Make sure InjectSettings.resolver is set!"); }

void stopUnresolved(const std::string& typeName) {
  platform::fatalStop("Could not resolve non-optional " + typeName);
}

}  // namespace tivaro::inject_detail
