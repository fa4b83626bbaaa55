/*
 * Keeps process-wide locale and time-zone overrides in one mutex-guarded pair of optionals. Each
 * falls back to a default read once, on first use, from the environment or the host. Getters
 * return the override or the default, and setters replace or clear it. ScopedLocale saves both
 * overrides when constructed and writes them back when destroyed. regionDisplayName checks the
 * code and then asks ICU for the country's name.
 */
#include "platform/text/locale.hpp"

#include <unicode/locid.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <cstdlib>
#include <memory>
#include <mutex>

namespace tivaro::platform {
namespace {

// Both fields are touched only under mutex. An empty optional, not an empty string, means no
// override, because every writer turns empty text into a reset.
struct Settings {
  std::mutex mutex;
  std::optional<std::string> locale;  // overrides; nothing means the default
  std::optional<std::string> zone;
};

Settings& settings() {
  static Settings& s = *new Settings();  // never destroyed: read by threads still running at exit
  return s;
}

std::string environmentLocale() {
  for (const char* name : {"LC_ALL", "LANG"}) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') continue;
    std::string id(value);
    id = id.substr(0, id.find_first_of(".@"));  // "es_MX.UTF-8@euro" -> "es_MX"
    // Only the first non-empty variable is used. So LC_ALL set to "C.UTF-8" cuts to "C" and gives
    // "en_US" without ever reading LANG, and a value such as ".UTF-8" cuts to empty and gives the
    // same.
    if (id.empty() || id == "C" || id == "POSIX") return "en_US";
    return icu::Locale::createCanonical(id.c_str()).getName();
  }
  return "en_US";
}

std::string hostTimeZone() {
  std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::detectHostTimeZone());
  if (!zone) return "UTC";
  icu::UnicodeString id;
  zone->getID(id);
  std::string text;
  id.toUTF8String(text);
  if (text.empty() || text == "Etc/Unknown") return "UTC";
  return text;
}

const std::string& defaultLocale() {
  // Computed on the first call only, so later changes to LC_ALL or LANG are not seen. It is never
  // freed, like settings(), so it outlives static destruction.
  static const std::string& value = *new std::string(environmentLocale());
  return value;
}

const std::string& defaultZone() {
  static const std::string& value = *new std::string(hostTimeZone());
  return value;
}

}  // namespace

std::string currentLocale() {
  auto& s = settings();
  std::lock_guard lock(s.mutex);
  return s.locale ? *s.locale : defaultLocale();
}

void setCurrentLocale(std::string localeId) {
  auto& s = settings();
  std::lock_guard lock(s.mutex);
  if (localeId.empty()) {
    s.locale.reset();
  } else {
    s.locale = std::move(localeId);
  }
}

std::string deviceTimeZone() {
  auto& s = settings();
  std::lock_guard lock(s.mutex);
  return s.zone ? *s.zone : defaultZone();
}

void setDeviceTimeZone(std::string zoneId) {
  auto& s = settings();
  std::lock_guard lock(s.mutex);
  if (zoneId.empty()) {
    s.zone.reset();
  } else {
    s.zone = std::move(zoneId);
  }
}

ScopedLocale::ScopedLocale(std::string localeId, std::string zoneId) {
  auto& s = settings();
  std::lock_guard lock(s.mutex);
  previousLocale_ = s.locale;
  previousZone_ = s.zone;
  s.locale = localeId.empty() ? std::nullopt : std::optional<std::string>(std::move(localeId));
  s.zone = zoneId.empty() ? std::nullopt : std::optional<std::string>(std::move(zoneId));
}

// Restores the overrides seen at construction, not the defaults. Overlapping scopes must therefore
// end in reverse order of creation, or an older state wins.
ScopedLocale::~ScopedLocale() {
  auto& s = settings();
  std::lock_guard lock(s.mutex);
  s.locale = std::move(previousLocale_);
  s.zone = std::move(previousZone_);
}

std::optional<std::string> regionDisplayName(std::string_view alpha2Code, std::string_view localeId) {
  if (alpha2Code.size() != 2) return std::nullopt;
  std::string code;
  for (char c : alpha2Code) {
    // Lowercase ASCII letters are upcased, so "mx" asks for "MX". Any other byte, non-ASCII
    // included, gives nothing.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c < 'A' || c > 'Z') return std::nullopt;
    code.push_back(c);
  }
  const icu::Locale region("", code.c_str());
  const icu::Locale display(std::string(localeId).c_str());
  icu::UnicodeString name;
  region.getDisplayCountry(display, name);
  std::string text;
  name.toUTF8String(text);
  // ICU echoes the code back when it has no name for it.
  if (text.empty() || text == code) return std::nullopt;
  return text;
}

}  // namespace tivaro::platform
