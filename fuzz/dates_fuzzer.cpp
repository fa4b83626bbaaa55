// Dates: the server's timestamps turned into the date format the host chose (each of the five, in
// both module languages), the date patterns the module reads and writes ("MM-dd-yyyy" holidays,
// "MMM yyyy" month headers, the events' timestamps) in a few locales, calendars and time zones,
// and the calendar arithmetic with any int.
#include <fuzzer/FuzzedDataProvider.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/tivaro_configuration.hpp"
#include "core/tivaro_date_formatter.hpp"
#include "fuzz_check.hpp"
#include "platform/text/date_format.hpp"
#include "platform/text/locale.hpp"

using namespace tivaro;

namespace {

// The patterns the module reads and writes, and a few option sets: the server's fixed form, the
// module's two languages, calendars other than the Gregorian one, odd zones and an unknown one.
// Few enough that the formatters made for them stay cached.
constexpr const char* kPatterns[] = {"yyyy-MM-dd'T'HH:mm:ss.SSSSSSZ", "MM-dd-yyyy", "MMM yyyy",
                                     "yyyy-MM-dd'T'HH:mm:ss.SSS"};
const platform::DateOptions kOptions[] = {
    {"en_US_POSIX", "UTC", platform::DateCalendar::gregorian},
    {"es_MX", "America/Mexico_City", platform::DateCalendar::localeDefault},
    {"en_US", "America/New_York", platform::DateCalendar::localeDefault},
    {"th_TH", "Asia/Bangkok", platform::DateCalendar::localeDefault},
    {"he_IL@calendar=hebrew", "Asia/Jerusalem", platform::DateCalendar::localeDefault},
    {"fa_IR", "Asia/Tehran", platform::DateCalendar::localeDefault},
    {"en_US", "Pacific/Chatham", platform::DateCalendar::gregorian},
    {"es_MX", "Not/AZone", platform::DateCalendar::gregorian},
};
constexpr TivaroDateFormats kFormats[] = {TivaroDateFormats::yearMonthDay, TivaroDateFormats::dayMonthYear,
                                          TivaroDateFormats::monthDayYear, TivaroDateFormats::fullDate,
                                          TivaroDateFormats::locale};

template <class T, std::size_t N>
const T& pick(FuzzedDataProvider& input, const T (&list)[N]) {
  return list[input.ConsumeIntegralInRange<std::size_t>(0, N - 1)];
}

}  // namespace

// The device: the demo's language and zone.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  platform::setCurrentLocale("es_MX");
  platform::setDeviceTimeZone("America/Mexico_City");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const platform::DateOptions& options = pick(input, kOptions);
  const std::string pattern = pick(input, kPatterns);
  const auto days = input.ConsumeIntegral<int>();
  const auto months = input.ConsumeIntegral<int>();
  const platform::Instant instant{std::chrono::milliseconds(input.ConsumeIntegral<std::int64_t>())};

  // The calendar arithmetic takes any int and any instant.
  (void)platform::addingDays(instant, days, options);
  (void)platform::addingMonths(instant, months, options);
  (void)platform::startOfMonth(days, months, options);
  (void)platform::formatDate(instant, pattern, options);
  (void)platform::formatDate(instant, platform::DateStyle::mediumStyle, options);
  // The event timestamp is the formatter's text, computed without it, for any instant.
  FUZZ_CHECK(platform::formatTimestamp(instant, options.timeZone) ==
             platform::formatDate(instant, "yyyy-MM-dd'T'HH:mm:ss.SSS",
                                  {"en_US_POSIX", options.timeZone, platform::DateCalendar::gregorian}));

  auto& configuration = TivaroConfiguration::shared();
  configuration.setDateFormat(pick(input, kFormats));
  configuration.setIsSpanish(input.ConsumeBool());
  const std::string text = input.ConsumeRemainingBytesAsString();
  (void)TivaroDateFormatter::format(text);
  (void)TivaroDateFormatter::format(text, pattern, platform::DateStyle::mediumStyle);

  if (const auto parsed = platform::parseDate(text, pattern, options)) {
    (void)platform::formatDate(*parsed, pattern, options);
  }
  // A server timestamp in the years the module meets reads back from what it writes.
  platform::DateOptions server;
  server.locale = "en_US_POSIX";
  server.timeZone = "UTC";
  server.calendar = platform::DateCalendar::gregorian;
  constexpr std::string_view kServer = TivaroDateFormatter::defaultInputPattern;
  if (const auto parsed = platform::parseDate(text, kServer, server)) {
    const auto year = std::chrono::floor<std::chrono::days>(*parsed).time_since_epoch().count() / 365.2425 + 1970;
    if (year > 1900 && year < 2200) {
      FUZZ_CHECK(platform::parseDate(platform::formatDate(*parsed, kServer, server), kServer, server) == parsed);
    }
  }
  return 0;
}
