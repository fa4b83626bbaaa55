#pragma once
// The platform environment a host selects: it decides the API host, the analytics project and
// the feature-flag key the module talks to.
#include <optional>

namespace tivaro {

enum class TivaroEnvironment : int {
  production = 0,
  sandbox = 1,
};

constexpr int rawValue(TivaroEnvironment environment) { return static_cast<int>(environment); }

// Nothing for any value other than 0 and 1.
constexpr std::optional<TivaroEnvironment> environmentFromRawValue(int raw) {
  if (raw == 0) return TivaroEnvironment::production;
  if (raw == 1) return TivaroEnvironment::sandbox;
  return std::nullopt;
}

}  // namespace tivaro
