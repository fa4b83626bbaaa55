#pragma once
// A FeatureFlagClient that records its starts and answers reads from values the test sets. Like
// the real one it runs from its first start on; `values` stands for what has arrived.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "services/feature_flag_client.hpp"

namespace tivaro::testing {

class RecordingFeatureFlagClient : public FeatureFlagClient {
 public:
  struct Start {
    FlagClientConfiguration configuration;
    FlagContext context;
    platform::Duration startWait;
  };

  void start(FlagClientConfiguration configuration, FlagContext context, platform::Duration startWait,
             std::function<void()> completion) override {
    starts.push_back({std::move(configuration), std::move(context), startWait});
    running = true;
    if (completion) completion();
  }
  bool isRunning() const override { return running; }
  bool boolVariation(std::string_view key, bool defaultValue) const override {
    const auto it = values.find(std::string(key));
    return it == values.end() ? defaultValue : it->second;
  }

  std::vector<Start> starts;
  std::map<std::string, bool> values;
  bool running = false;
};

}  // namespace tivaro::testing
