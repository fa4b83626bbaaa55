#pragma once
// The one tracker of the process: owns the analytics event client's set-up for each launch
// (project token by environment, identity, the properties every event carries), reports events
// under literal names, and flushes and resets the client when the module closes. Main thread only.
#include <memory>
#include <string>
#include <string_view>

#include "services/analytics_client.hpp"

namespace tivaro {

class TrackerManager {
 public:
  // The process-wide instance over the real batching client: created on first use, never
  // released, the same for every launch.
  static std::shared_ptr<TrackerManager> shared();

  // A tracker over another client (tests, hosts of the module in tests).
  explicit TrackerManager(std::shared_ptr<AnalyticsClient> client);

  // Configures the client for the environment and token claims in force: the production project
  // token in production, the development one otherwise; identifies with the token's sender id
  // ("" when the claim is absent); sets "sender_id" and "client_id" once on the people profile
  // and registers them as super properties.
  void setUp();

  // Tracks `eventName` with the given properties.
  void track(std::string_view eventName, const AnalyticsProperties& properties = {});

  // Sends what the client still holds, then clears its identity and stored properties.
  void flushAndReset();

  const std::shared_ptr<AnalyticsClient>& client() const { return client_; }

 private:
  std::shared_ptr<AnalyticsClient> client_;
};

}  // namespace tivaro
