#pragma once
#include <string>

namespace tivaro {
// The module version reported in request headers, event records and error suffixes.
std::string sdkVersion();
}  // namespace tivaro
