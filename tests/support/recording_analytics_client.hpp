#pragma once
// An AnalyticsClient that records every call in order instead of sending anything.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "services/analytics_client.hpp"

namespace tivaro::testing {

class RecordingAnalyticsClient : public AnalyticsClient {
 public:
  struct Call {
    std::string operation;  // "initialize", "identify", "setPeopleOnce", "registerSuperProperties",
                            // "track", "flush", "reset"
    std::string text;       // the distinct id, or the event name
    AnalyticsProperties properties;
    friend bool operator==(const Call&, const Call&) = default;
  };

  void initialize(AnalyticsClientConfiguration configuration) override {
    configurations.push_back(configuration);
    record({"initialize", configuration.token, configuration.superProperties});
  }
  void identify(std::string distinctId) override { record({"identify", std::move(distinctId), {}}); }
  void setPeopleOnce(AnalyticsProperties properties) override { record({"setPeopleOnce", "", std::move(properties)}); }
  void registerSuperProperties(AnalyticsProperties properties) override {
    record({"registerSuperProperties", "", std::move(properties)});
  }
  void track(std::string event, AnalyticsProperties properties) override {
    record({"track", std::move(event), std::move(properties)});
  }
  void flush() override { record({"flush", "", {}}); }
  void reset() override { record({"reset", "", {}}); }

  // The operation names, in order.
  std::vector<std::string> operations() const {
    std::vector<std::string> names;
    for (const auto& call : calls) names.push_back(call.operation);
    return names;
  }
  // The track calls only.
  std::vector<Call> tracked() const {
    std::vector<Call> result;
    for (const auto& call : calls) {
      if (call.operation == "track") result.push_back(call);
    }
    return result;
  }
  // The names of the track calls, in order (the mirrored request outcomes included).
  std::vector<std::string> trackedNames() const {
    std::vector<std::string> names;
    for (const auto& call : tracked()) names.push_back(call.text);
    return names;
  }
  // How often `event` was tracked.
  long trackedCount(const std::string& event) const {
    const auto names = trackedNames();
    return std::count(names.begin(), names.end(), event);
  }
  // The request outcomes Analytics::logEvent mirrored (tracks carrying "success"), each as its
  // name, "success" and "details".
  std::vector<std::vector<std::string>> loggedEvents() const {
    std::vector<std::vector<std::string>> result;
    for (const auto& call : tracked()) {
      const auto success = call.properties.find("success");
      const auto details = call.properties.find("details");
      if (success == call.properties.end()) continue;
      result.push_back({call.text, success->second, details == call.properties.end() ? "" : details->second});
    }
    return result;
  }

  std::vector<Call> calls;
  std::vector<AnalyticsClientConfiguration> configurations;
  std::function<void(const Call&)> onCall;  // sees each call as it happens (ordering checks)

 private:
  void record(Call call) {
    if (onCall) onCall(call);
    calls.push_back(std::move(call));
  }
};

}  // namespace tivaro::testing
