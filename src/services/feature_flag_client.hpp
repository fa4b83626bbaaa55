#pragma once
// The feature-flag client, as the module uses it: started once per launch for a context that
// names the platform customer, then asked for boolean flag values. RemoteFeatureFlagClient is the
// real one; tests use recording fakes.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/async/clock.hpp"
#include "platform/async/result.hpp"

namespace tivaro {

struct FlagClientConfiguration {
  std::string mobileKey;
  // Lets the client add what it knows of the application and device to the evaluation.
  bool automaticEnvironmentAttributes = false;

  friend bool operator==(const FlagClientConfiguration&, const FlagClientConfiguration&) = default;
};

// Who flags are evaluated for. Attribute values are lists of texts (all the module sets).
struct FlagContext {
  std::string kind;
  std::string key;
  std::map<std::string, std::vector<std::string>> attributes;

  friend bool operator==(const FlagContext&, const FlagContext&) = default;
};

struct FlagContextError {
  std::string description;
  friend bool operator==(const FlagContextError&, const FlagContextError&) = default;
};

class FlagContextBuilder {
 public:
  explicit FlagContextBuilder(std::string key);

  void kind(std::string kind);
  // False (and nothing set) for an empty name or a reserved one ("kind", "key").
  bool trySetValue(std::string name, std::vector<std::string> value);
  // Fails for an empty key, or a kind that is empty, "kind", "multi" or holds a character other
  // than letters, digits, ".", "_" and "-".
  platform::Result<FlagContext, FlagContextError> build() const;

 private:
  FlagContext context_;
};

// Called on the main thread; reads answer at once from what the client holds.
class FeatureFlagClient {
 public:
  virtual ~FeatureFlagClient() = default;

  // Starts (or restarts with a new context) and returns at once. `completion` runs once, when the
  // values have arrived or `startWait` has passed, whichever comes first; nobody has to wait.
  virtual void start(FlagClientConfiguration configuration, FlagContext context, platform::Duration startWait,
                     std::function<void()> completion) = 0;
  // Whether an instance runs for the primary environment: false before the first start.
  virtual bool isRunning() const = 0;
  // The flag's value, or `defaultValue` for a flag the client does not hold (yet).
  virtual bool boolVariation(std::string_view key, bool defaultValue) const = 0;
};

}  // namespace tivaro
