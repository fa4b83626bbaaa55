#pragma once
// The process-wide "current locale" and "device time zone", as the phone platform would report
// them. Formatters that are not given a locale or zone read these at the moment they format, so a
// test (or a host) fixes them once. The module's own language setting is a separate thing.
#include <optional>
#include <string>
#include <string_view>

namespace tivaro::platform {

// ICU locale identifier such as "en_US" or "es_MX". Default: the environment's locale (LC_ALL,
// then LANG, without encoding or modifier), or "en_US" when that is unset, "C" or "POSIX".
std::string currentLocale();
// Overrides the current locale for the whole process; an empty text restores the default.
void setCurrentLocale(std::string localeId);

// IANA zone identifier such as "America/Mexico_City". Default: the host's zone (TZ, then the
// system setting), or "UTC" when it cannot be determined.
std::string deviceTimeZone();
// Overrides the device time zone for the whole process; an empty text restores the default.
void setDeviceTimeZone(std::string zoneId);

// Fixes the current locale and device time zone for its lifetime (tests), then puts back
// whatever was set before.
class ScopedLocale {
 public:
  explicit ScopedLocale(std::string localeId, std::string zoneId = "UTC");
  ~ScopedLocale();
  ScopedLocale(const ScopedLocale&) = delete;
  ScopedLocale& operator=(const ScopedLocale&) = delete;

 private:
  std::optional<std::string> previousLocale_;
  std::optional<std::string> previousZone_;
};

// Display name of a region given by its ISO 3166 alpha-2 code ("MX") in a locale ("es_MX" gives
// "México"); nothing when the code is not a region the locale data names.
std::optional<std::string> regionDisplayName(std::string_view alpha2Code, std::string_view localeId);

}  // namespace tivaro::platform
