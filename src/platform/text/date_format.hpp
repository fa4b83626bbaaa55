#pragma once
// Date texts through ICU: parsing and formatting with patterns ("yyyy-MM-dd'T'HH:mm:ss.SSSSSSZ",
// "MMM yyyy", "MM-dd-yyyy"...) or date styles, in a given locale, time zone and calendar, plus
// calendar day arithmetic. Parsing is strict: the pattern must cover the whole text, fields must
// be in range ("02-30-2024" does not parse), and a text that does not parse gives nothing. A text
// with a run of ten or more digits never parses (no field of the patterns used needs that many,
// and ICU misreads, or crashes on, a fraction of a second that long).
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace tivaro::platform {

// An instant: milliseconds since 1970-01-01 00:00 UTC (the precision ICU dates carry; a
// microsecond field in a text is read to the millisecond).
using Instant = std::chrono::sys_time<std::chrono::milliseconds>;

// The current instant from the system clock (code under test takes instants from its callers).
Instant instantNow();

// Date-only styles (no time part): en_US short "3/5/24", medium "Mar 5, 2024";
// es_MX short "05/03/24", medium "5 mar 2024".
enum class DateStyle { shortStyle, mediumStyle };

enum class DateCalendar {
  localeDefault,  // the locale's own calendar (Buddhist in th_TH...), as the device would use
  gregorian,      // fixed Gregorian, for fixed-format server texts
};

struct DateOptions {
  std::string locale{};    // ICU locale id ("en_US_POSIX" for fixed formats); empty: currentLocale()
  std::string timeZone{};  // IANA zone id; empty: deviceTimeZone(). An unknown id acts as UTC.
  DateCalendar calendar = DateCalendar::localeDefault;
};

std::optional<Instant> parseDate(std::string_view text, std::string_view pattern, const DateOptions& options = {});
std::optional<Instant> parseDate(std::string_view text, DateStyle style, const DateOptions& options = {});

// The empty text only when ICU cannot format at all.
std::string formatDate(Instant instant, std::string_view pattern, const DateOptions& options = {});
std::string formatDate(Instant instant, DateStyle style, const DateOptions& options = {});
// The same text as formatDate, for an instant that is formatted once (a timestamp): the result is
// not kept among the recent ones, which would only fill up with instants never asked for again.
std::string formatDateOnce(Instant instant, std::string_view pattern, const DateOptions& options = {});

// "yyyy-MM-dd'T'HH:mm:ss.SSS" in the Gregorian calendar with ASCII digits, at the instant's wall-clock
// time in `timeZone` (empty: deviceTimeZone()): the text formatDate gives with that pattern in
// "en_US_POSIX", without making a formatter, whose locale data costs more than a session's timestamps.
std::string formatTimestamp(Instant instant, const std::string& timeZone = {});

// Adds calendar days in the options' calendar and zone: the same wall-clock time `days` days
// later (23 or 25 hours across a daylight-saving change). Nothing when the calendar fails, and
// for a count beyond a million years either way (as for the two below).
std::optional<Instant> addingDays(Instant instant, int days, const DateOptions& options = {});
// Adds calendar months the same way (the day is kept, or the month's last day when it is shorter).
std::optional<Instant> addingMonths(Instant instant, int months, const DateOptions& options = {});

// 00:00 on the first day of `month` (1 to 12) of `year` in the options' calendar and zone. A month
// outside 1 to 12 rolls into the neighbouring years: 0 is the last month of the year before, 13
// the first of the year after. Nothing when the calendar fails.
std::optional<Instant> startOfMonth(int year, int month, const DateOptions& options = {});

}  // namespace tivaro::platform
