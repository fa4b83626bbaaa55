#pragma once
#include <optional>
#include <string>

namespace tivaro {

// The module version reported in request headers, event records and error suffixes: the
// version the build embedded, or "9.0" when it embedded none. Read anew at each call.
std::string sdkVersion();

// The rule itself, for a given embedded version.
std::string sdkVersion(const std::optional<std::string>& embeddedVersion);

}  // namespace tivaro
