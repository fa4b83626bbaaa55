#include "platform/text/date_format.hpp"
#include "platform/text/icu_text.hpp"

#include <unicode/calendar.h>
#include <unicode/datefmt.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/text/locale.hpp"

namespace tivaro::platform {
namespace {

icu::Locale localeOf(const DateOptions& options) {
  return icu::Locale(options.locale.empty() ? currentLocale().c_str() : options.locale.c_str());
}

std::unique_ptr<icu::TimeZone> zoneOf(const DateOptions& options) {
  const std::string id = options.timeZone.empty() ? deviceTimeZone() : options.timeZone;
  return std::unique_ptr<icu::TimeZone>(icu::TimeZone::createTimeZone(icu_text::fromUtf8(id)));
}

std::unique_ptr<icu::Calendar> calendarOf(const DateOptions& options) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::Calendar> calendar;
  if (options.calendar == DateCalendar::gregorian) {
    calendar = std::make_unique<icu::GregorianCalendar>(zoneOf(options).release(), localeOf(options), status);
  } else {
    calendar.reset(icu::Calendar::createInstance(zoneOf(options).release(), localeOf(options), status));
  }
  if (U_FAILURE(status)) return nullptr;
  return calendar;
}

// Strict: no out-of-range fields, no numeric stand-ins for names. The calendar carries the zone.
std::unique_ptr<icu::DateFormat> configured(std::unique_ptr<icu::DateFormat> format, const DateOptions& options) {
  if (!format) return nullptr;
  auto calendar = calendarOf(options);
  if (!calendar) return nullptr;
  format->adoptCalendar(calendar.release());
  format->setLenient(false);
  return format;
}

std::unique_ptr<icu::DateFormat> makePatternFormat(std::string_view pattern, const DateOptions& options) {
  UErrorCode status = U_ZERO_ERROR;
  auto format = std::make_unique<icu::SimpleDateFormat>(icu_text::fromUtf8(pattern), localeOf(options), status);
  if (U_FAILURE(status)) return nullptr;
  return configured(std::move(format), options);
}

std::unique_ptr<icu::DateFormat> makeStyleFormat(DateStyle style, const DateOptions& options) {
  const auto icuStyle = style == DateStyle::shortStyle ? icu::DateFormat::kShort : icu::DateFormat::kMedium;
  return configured(std::unique_ptr<icu::DateFormat>(icu::DateFormat::createDateInstance(icuStyle, localeOf(options))),
                    options);
}

// What makes a formatter: its pattern or style ("p:..." / "s:..."), locale, zone and calendar.
std::string formatKey(std::string_view what, const DateOptions& options) {
  std::string key(what);
  key += '|';
  key += options.locale.empty() ? currentLocale() : options.locale;
  key += '|';
  key += options.timeZone.empty() ? deviceTimeZone() : options.timeZone;
  key += options.calendar == DateCalendar::gregorian ? "|g" : "|c";
  return key;
}

std::string patternKey(std::string_view pattern, const DateOptions& options) {
  return formatKey("p:" + std::string(pattern), options);
}

std::string styleKey(DateStyle style, const DateOptions& options) {
  return formatKey(style == DateStyle::shortStyle ? "s:short" : "s:medium", options);
}

// Formatters by key, per thread: making one loads the locale's data, which costs far more than
// formatting a date, and a list formats a date per row on every render. An ICU formatter is not
// safe to share between threads.
const icu::DateFormat* cachedFormat(const std::string& key, const std::function<std::unique_ptr<icu::DateFormat>()>& make) {
  thread_local std::unordered_map<std::string, std::unique_ptr<icu::DateFormat>> formats;
  if (auto it = formats.find(key); it != formats.end()) return it->second.get();
  if (formats.size() >= 64) formats.clear();
  return formats.emplace(key, make()).first->second.get();
}

// Results by formatter key and input, per thread: a list reads and writes the same dates on every
// render, and an ICU parse costs more than the rest of a row. Two generations bound the memory:
// when the newer one fills up it becomes the older one, and what the older one held is dropped.
template <class Value>
class RecentResults {
 public:
  std::optional<Value> find(const std::string& key) {
    if (auto it = newer_.find(key); it != newer_.end()) return it->second;
    if (auto it = older_.find(key); it != older_.end()) {
      Value value = it->second;
      add(key, value);
      return value;
    }
    return std::nullopt;
  }
  void add(const std::string& key, const Value& value) {
    if (newer_.size() >= kGeneration) {
      older_ = std::move(newer_);
      newer_.clear();
    }
    newer_.insert_or_assign(key, value);
  }

 private:
  static constexpr std::size_t kGeneration = 4096;
  std::unordered_map<std::string, Value> newer_;
  std::unordered_map<std::string, Value> older_;
};

// ICU dates span about ±290 000 years; anything else is not a date.
std::optional<Instant> toInstant(UDate date) {
  if (!std::isfinite(date) || std::fabs(date) > 1e18) return std::nullopt;
  return Instant(std::chrono::milliseconds(static_cast<int64_t>(std::floor(date))));
}

// ICU reads a fraction of a second of ten digits or more wrongly (it overflows), and one of 35 or
// more divides by zero and kills the process. No date field needs ten digits: such a run (of any
// script's digits) is refused before ICU sees it.
bool hasLongDigitRun(const icu::UnicodeString& text) {
  int32_t run = 0;
  for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1)) {
    run = u_isdigit(text.char32At(i)) ? run + 1 : 0;
    if (run > 9) return true;
  }
  return false;
}

std::optional<Instant> parseWith(const icu::DateFormat* format, std::string_view text) {
  if (format == nullptr) return std::nullopt;
  const icu::UnicodeString subject = icu_text::fromUtf8(text);
  if (hasLongDigitRun(subject)) return std::nullopt;
  icu::ParsePosition position(0);
  const UDate date = format->parse(subject, position);
  if (position.getErrorIndex() >= 0 || position.getIndex() != subject.length()) return std::nullopt;
  return toInstant(date);
}

std::string formatWith(const icu::DateFormat* format, Instant instant) {
  if (format == nullptr) return {};
  icu::UnicodeString text;
  format->format(static_cast<UDate>(instant.time_since_epoch().count()), text);
  std::string out;
  text.toUTF8String(out);
  return out;
}

// A parse or format through the formatter of `key`, remembered by the key and the input.
std::optional<Instant> parseKeyed(std::string key, std::string_view text,
                                  const std::function<std::unique_ptr<icu::DateFormat>()>& make) {
  thread_local RecentResults<std::optional<Instant>> results;
  const icu::DateFormat* format = cachedFormat(key, make);
  key += '\0';
  key += text;
  if (auto known = results.find(key)) return *known;
  const auto date = parseWith(format, text);
  results.add(key, date);
  return date;
}

std::string formatKeyed(std::string key, Instant instant, const std::function<std::unique_ptr<icu::DateFormat>()>& make) {
  thread_local RecentResults<std::string> results;
  const icu::DateFormat* format = cachedFormat(key, make);
  key += '\0';
  key += std::to_string(instant.time_since_epoch().count());
  if (auto known = results.find(key)) return *std::move(known);
  std::string text = formatWith(format, instant);
  results.add(key, text);
  return text;
}

}  // namespace

Instant instantNow() {
  return std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::system_clock::now());
}

std::optional<Instant> parseDate(std::string_view text, std::string_view pattern, const DateOptions& options) {
  return parseKeyed(patternKey(pattern, options), text, [&] { return makePatternFormat(pattern, options); });
}

std::optional<Instant> parseDate(std::string_view text, DateStyle style, const DateOptions& options) {
  return parseKeyed(styleKey(style, options), text, [&] { return makeStyleFormat(style, options); });
}

std::string formatDate(Instant instant, std::string_view pattern, const DateOptions& options) {
  return formatKeyed(patternKey(pattern, options), instant, [&] { return makePatternFormat(pattern, options); });
}

std::string formatDate(Instant instant, DateStyle style, const DateOptions& options) {
  return formatKeyed(styleKey(style, options), instant, [&] { return makeStyleFormat(style, options); });
}

std::string formatDateOnce(Instant instant, std::string_view pattern, const DateOptions& options) {
  return formatWith(cachedFormat(patternKey(pattern, options), [&] { return makePatternFormat(pattern, options); }),
                    instant);
}

std::string formatTimestamp(Instant instant, const std::string& timeZone) {
  const std::string id = timeZone.empty() ? deviceTimeZone() : timeZone;
  // The zone's offsets come from ICU's zone data, as a formatter's calendar takes them.
  thread_local std::string zoneId;
  thread_local std::unique_ptr<icu::TimeZone> zone;
  if (!zone || zoneId != id) {
    zone.reset(icu::TimeZone::createTimeZone(icu_text::fromUtf8(id)));
    zoneId = id;
  }
  const std::int64_t utcMillis = instant.time_since_epoch().count();
  // Far beyond the years written with four digits (a day past either end, for any zone offset), the
  // arithmetic below could overflow: the formatter takes those.
  constexpr std::int64_t kFourDigitYears = 253'402'400'000'000;
  if (utcMillis < -kFourDigitYears || utcMillis > kFourDigitYears) {
    return formatDateOnce(instant, "yyyy-MM-dd'T'HH:mm:ss.SSS", {"en_US_POSIX", id, DateCalendar::gregorian});
  }
  int32_t rawOffset = 0;
  int32_t dstOffset = 0;
  UErrorCode status = U_ZERO_ERROR;
  if (zone) zone->getOffset(static_cast<UDate>(utcMillis), false, rawOffset, dstOffset, status);
  const std::int64_t local = utcMillis + rawOffset + dstOffset;
  constexpr std::int64_t kDayMillis = 86'400'000;
  const std::int64_t dayIndex = local >= 0 ? local / kDayMillis : -((-local + kDayMillis - 1) / kDayMillis);
  const std::int64_t dayMillis = local - dayIndex * kDayMillis;
  // Civil date of a day count (days since 1970-01-01) in the proleptic Gregorian calendar.
  const std::int64_t shifted = dayIndex + 719468;
  const std::int64_t era = (shifted >= 0 ? shifted : shifted - 146096) / 146097;
  const std::int64_t dayOfEra = shifted - era * 146097;
  const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const std::int64_t monthIndex = (5 * dayOfYear + 2) / 153;
  const std::int64_t day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
  const std::int64_t month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
  const std::int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
  // ICU's Gregorian calendar is Julian before 1582 and a year past 9999 has more digits: those
  // few take the formatter.
  if (U_FAILURE(status) || !zone || year < 1600 || year > 9999) {
    return formatDateOnce(instant, "yyyy-MM-dd'T'HH:mm:ss.SSS", {"en_US_POSIX", id, DateCalendar::gregorian});
  }
  char text[24];
  const auto digits = [&text](int at, std::int64_t value, int count) {
    for (int i = at + count - 1; i >= at; --i, value /= 10) text[i] = static_cast<char>('0' + value % 10);
  };
  digits(0, year, 4);
  text[4] = '-';
  digits(5, month, 2);
  text[7] = '-';
  digits(8, day, 2);
  text[10] = 'T';
  digits(11, dayMillis / 3'600'000, 2);
  text[13] = ':';
  digits(14, dayMillis / 60'000 % 60, 2);
  text[16] = ':';
  digits(17, dayMillis / 1000 % 60, 2);
  text[19] = '.';
  digits(20, dayMillis % 1000, 3);
  return std::string(text, 23);
}

// Calendar arithmetic stops at a million years either way: beyond, ICU's calendars overflow, and
// some (the Hebrew one) step through a month count one month at a time.
constexpr int kYearLimit = 1'000'000;

std::optional<Instant> addingDays(Instant instant, int days, const DateOptions& options) {
  if (days < -366 * kYearLimit || days > 366 * kYearLimit) return std::nullopt;
  auto calendar = calendarOf(options);
  if (!calendar) return std::nullopt;
  UErrorCode status = U_ZERO_ERROR;
  calendar->setTime(static_cast<UDate>(instant.time_since_epoch().count()), status);
  calendar->add(UCAL_DATE, days, status);
  const UDate date = calendar->getTime(status);
  if (U_FAILURE(status)) return std::nullopt;
  return toInstant(date);
}

std::optional<Instant> addingMonths(Instant instant, int months, const DateOptions& options) {
  if (months < -12 * kYearLimit || months > 12 * kYearLimit) return std::nullopt;
  auto calendar = calendarOf(options);
  if (!calendar) return std::nullopt;
  UErrorCode status = U_ZERO_ERROR;
  calendar->setTime(static_cast<UDate>(instant.time_since_epoch().count()), status);
  calendar->add(UCAL_MONTH, months, status);
  const UDate date = calendar->getTime(status);
  if (U_FAILURE(status)) return std::nullopt;
  return toInstant(date);
}

std::optional<Instant> startOfMonth(int year, int month, const DateOptions& options) {
  // The calendar rolls a month outside the year itself, by its own year length (`month - 1` is
  // safe within the limit).
  if (year < -kYearLimit || year > kYearLimit || month < -12 * kYearLimit || month > 12 * kYearLimit) {
    return std::nullopt;
  }
  auto calendar = calendarOf(options);
  if (!calendar) return std::nullopt;
  calendar->setLenient(true);
  calendar->clear();
  calendar->set(year, month - 1, 1, 0, 0, 0);
  UErrorCode status = U_ZERO_ERROR;
  const UDate date = calendar->getTime(status);
  if (U_FAILURE(status)) return std::nullopt;
  return toInstant(date);
}

}  // namespace tivaro::platform
