#pragma once
// Feature flags: FlagManager starts the process's flag client for the customer of the launch's
// sender; screens read flags through it. A read answers the site's fallback while no client runs
// (before the first start of the process, or after refused starts only) and otherwise the
// client's value, or the site's default for a flag the client does not hold. Main thread only.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "services/feature_flag_client.hpp"

namespace tivaro {

inline constexpr std::string_view kHomeScreenV2Flag = "home-screen-v-2-sdk";
inline constexpr std::string_view kHolidayBannerFlag = "tivaro-sdk-holiday-banner";

// One place where a screen reads a flag.
struct FlagRead {
  std::string_view key;
  bool defaultValue;  // while a client runs
  bool fallback;      // while no client runs
};

namespace FlagReads {
// The root container choosing its first screen: home unless the flag is off.
inline constexpr FlagRead containerHomeScreen{kHomeScreenV2Flag, true, true};
// The recipient list beside the home screen.
inline constexpr FlagRead recipientListHomeScreen{kHomeScreenV2Flag, false, true};
// The home screen's holiday banner.
inline constexpr FlagRead holidayBanner{kHolidayBannerFlag, false, false};
}  // namespace FlagReads

class FlagManager {
 public:
  // Over the process-wide flag client.
  FlagManager();
  explicit FlagManager(std::shared_ptr<FeatureFlagClient> client);

  // Starts the client for the context {kind "customer", key "customer-" + id, "name": [name]}
  // with the mobile key of the configured environment, and does not wait for the values. With the
  // id or the name absent it prints one line and starts nothing (a client started by an earlier
  // launch keeps answering).
  void start(const std::optional<std::string>& customerId, const std::optional<std::string>& customerName);

  // Whether a flag client runs in this process.
  bool isClientRunning() const;
  // The flag's value at this reading site.
  bool value(const FlagRead& read) const;

  const std::shared_ptr<FeatureFlagClient>& client() const { return client_; }

 private:
  std::shared_ptr<FeatureFlagClient> client_;
};

}  // namespace tivaro
