#pragma once
// The analytics event client, as the module uses it: one main instance that is initialised with a
// project token, identifies the sender, carries super properties on every event, keeps a people
// profile, and sends tracked events in batches. BatchingAnalyticsClient is the real one; tests use
// recording fakes.
#include <map>
#include <optional>
#include <string>

#include "platform/async/clock.hpp"

namespace tivaro {

// Every property value the module sends is a text.
using AnalyticsProperties = std::map<std::string, std::string>;

struct AnalyticsClientConfiguration {
  std::string token;  // the project token
  bool trackAutomaticEvents = true;
  platform::Duration flushInterval{60.0};
  std::optional<std::string> instanceName;
  bool optOutTrackingByDefault = false;
  // Off: the anonymous id used before identify() is a fresh random one, not tied to the device.
  bool useUniqueDistinctId = false;
  // Registered as super properties at initialisation.
  AnalyticsProperties superProperties;

  friend bool operator==(const AnalyticsClientConfiguration&, const AnalyticsClientConfiguration&) = default;
};

// Called on the main thread. The client does its sending on its own; none of these report a
// result, and failures never reach the caller.
class AnalyticsClient {
 public:
  virtual ~AnalyticsClient() = default;

  // (Re)configures the main instance; a later call replaces the earlier configuration.
  virtual void initialize(AnalyticsClientConfiguration configuration) = 0;
  // The distinct id of later events, also identifying the people profile.
  virtual void identify(std::string distinctId) = 0;
  // Sets properties on the people profile that it does not hold yet.
  virtual void setPeopleOnce(AnalyticsProperties properties) = 0;
  // Properties added to every later event (an event's own property of the same name wins).
  virtual void registerSuperProperties(AnalyticsProperties properties) = 0;
  virtual void track(std::string event, AnalyticsProperties properties) = 0;
  // Sends what is queued now (not a full flush: no waiting, no completion).
  virtual void flush() = 0;
  // Forgets the identity, the super properties and anything still queued.
  virtual void reset() = 0;
};

}  // namespace tivaro
