#pragma once
// The analytics and feature-flag services the module talks to besides the platform:
//   POST "/analytics/batch"  a batch of tracked events and people updates (JSON)
//   POST "/flags/evaluate"   the flag values for an evaluation context (mobile key in "Authorization")
// Point the deployment settings' analytics and flag endpoints at these paths of the sandbox.
#include <map>
#include <mutex>
#include <string>

#include "sandbox/route_table.hpp"

namespace tivaro::sandbox {

// The flag values the sandbox serves: `flags` for every context, with per-context-key overrides
// ("customer-42"). Thread-safe: tests change it while the server answers.
class FlagStore {
 public:
  // "home-screen-v-2-sdk" on, "tivaro-sdk-holiday-banner" off.
  FlagStore();

  void set(std::string key, bool value);
  void setFor(std::string contextKey, std::string key, bool value);
  std::map<std::string, bool> valuesFor(const std::string& contextKey) const;

 private:
  mutable std::mutex mutex_;
  std::map<std::string, bool> flags_;
  std::map<std::string, std::map<std::string, bool>> overrides_;
};

// POST "/analytics/batch": 400 unless the body is a JSON object with a text "token", an "events"
// list whose entries have a text "event" and a "properties" object of texts, and an optional
// "people" list; 401 for a token that is not 32 lower-case hexadecimal digits; else 200
// {"accepted": <number of events>}.
void addAnalyticsRoutes(RouteTable& routes);

// POST "/flags/evaluate": 401 unless "Authorization" holds a mobile key ("mob-" and a UUID);
// 400 unless the body has a "context" object with text "kind" and "key"; else 200
// {"flags": {...}} with the store's values for that context key. The store must outlive the routes.
void addFlagRoutes(RouteTable& routes, const FlagStore& store);

}  // namespace tivaro::sandbox
