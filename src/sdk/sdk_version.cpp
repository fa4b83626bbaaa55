#include "sdk/sdk_version.hpp"

#ifndef TIVARO_VERSION
#define TIVARO_VERSION ""
#endif

namespace tivaro {
std::string sdkVersion() {
  // A build without an embedded version reports the fixed fallback the platform expects.
  constexpr const char* embedded = TIVARO_VERSION;
  return embedded[0] != '\0' ? std::string(embedded) : std::string("9.0");
}
}  // namespace tivaro
