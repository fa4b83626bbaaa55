#pragma once
// Gives a test the shared configuration record with its defaults and restores the defaults
// afterwards, so tests that write the record do not leak into each other.
#include "core/tivaro_configuration.hpp"

namespace tivaro::testing {

class ConfigurationScope {
 public:
  ConfigurationScope() { TivaroConfiguration::shared().resetForTesting(); }
  ~ConfigurationScope() { TivaroConfiguration::shared().resetForTesting(); }
  ConfigurationScope(const ConfigurationScope&) = delete;
  ConfigurationScope& operator=(const ConfigurationScope&) = delete;

  TivaroConfiguration& operator*() const { return TivaroConfiguration::shared(); }
  TivaroConfiguration* operator->() const { return &TivaroConfiguration::shared(); }
};

}  // namespace tivaro::testing
