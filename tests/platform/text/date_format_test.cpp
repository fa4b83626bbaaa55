/*
 * Tests the date functions against fixed locales, zones and calendars: parsing and formatting by
 * pattern and by style, the fixed timestamp text, device defaults set through ScopedLocale, and
 * day and month arithmetic. The helpers utc and at pin en_US_POSIX, UTC and the Gregorian
 * calendar, so expected instants are written as UTC text whatever the settings under test. The
 * cases show an Instant keeps milliseconds: a six-digit fraction parses to three digits and is
 * written back padded with zeros.
 */
#include <gtest/gtest.h>

#include <climits>

#include "platform/text/date_format.hpp"
#include "platform/text/locale.hpp"

namespace tivaro::platform {
namespace {

// Six fraction digits and a numeric offset, for example 2024-03-05T14:07:09.123456+0000.
constexpr const char* kServerPattern = "yyyy-MM-dd'T'HH:mm:ss.SSSSSSZ";

// The instant as UTC text, independent of the settings under test.
std::string utc(std::optional<Instant> instant) {
  // An empty optional becomes "(none)", so a failed parse shows as a readable mismatch rather than
  // a dereference of nothing.
  if (!instant) return "(none)";
  return formatDate(*instant, "yyyy-MM-dd'T'HH:mm:ss.SSS'Z'", {"en_US_POSIX", "UTC", DateCalendar::gregorian});
}

Instant at(const char* utcText) {
  // Dereferences without checking, so the text must match the pattern. It is called only with
  // literal, well-formed timestamps.
  return *parseDate(utcText, "yyyy-MM-dd'T'HH:mm:ss.SSS'Z'", {"en_US_POSIX", "UTC", DateCalendar::gregorian});
}

}  // namespace

TEST(DateFormat, PatternRoundTripsInAFixedZone) {
  struct Case {
    const char* pattern;
    const char* locale;
    const char* zone;
    const char* text;
    const char* instant;     // UTC
    const char* formatted;   // the instant written back with the same pattern
  };
  // When parsing, an offset in the text wins over the zone: 14:07:09 at -0600 is 20:07:09 UTC.
  // Formatting uses the zone, so 23:59:59 UTC in Kolkata (+05:30) is 05:29:59 the next day. Dates
  // without a time parse to local midnight, 06:00 UTC in Mexico City and 05:00 UTC in New York in
  // winter. A one-digit month parses under MM but is written back with two digits.
  const Case cases[] = {
      {kServerPattern, "en_US", "UTC", "2024-03-05T14:07:09.123456+0000", "2024-03-05T14:07:09.123Z",
       "2024-03-05T14:07:09.123000+0000"},
      {kServerPattern, "es_MX", "America/Mexico_City", "2024-03-05T14:07:09.123456-0600",
       "2024-03-05T20:07:09.123Z", "2024-03-05T14:07:09.123000-0600"},
      {kServerPattern, "en_US", "Asia/Kolkata", "2024-03-05T23:59:59.999999+0000", "2024-03-05T23:59:59.999Z",
       "2024-03-06T05:29:59.999000+0530"},
      {"MM/d/yyyy", "en_US", "America/Mexico_City", "3/5/2024", "2024-03-05T06:00:00.000Z", "03/5/2024"},
      {"d/MM/yyyy", "es_MX", "America/Mexico_City", "5/03/2024", "2024-03-05T06:00:00.000Z", "5/03/2024"},
      {"MM-dd-yyyy", "en_US_POSIX", "America/New_York", "12-25-2024", "2024-12-25T05:00:00.000Z", "12-25-2024"},
      {"MMM yyyy", "en_US", "UTC", "Mar 2024", "2024-03-01T00:00:00.000Z", "Mar 2024"},
      {"MMM yyyy", "es_MX", "UTC", "mar 2024", "2024-03-01T00:00:00.000Z", "mar 2024"},
      {"MMM dd, yyyy", "en_US", "UTC", "Dec 25, 2024", "2024-12-25T00:00:00.000Z", "Dec 25, 2024"},
  };
  // Both formatDate and formatDateOnce must give the same text for each case.
  for (const auto& c : cases) {
    const DateOptions options{c.locale, c.zone, DateCalendar::gregorian};
    const auto parsed = parseDate(c.text, c.pattern, options);
    EXPECT_EQ(utc(parsed), c.instant) << c.pattern << " " << c.text;
    if (parsed) {
      EXPECT_EQ(formatDate(*parsed, c.pattern, options), c.formatted) << c.pattern << " " << c.text;
      EXPECT_EQ(formatDateOnce(*parsed, c.pattern, options), c.formatted) << c.pattern << " " << c.text;
    }
  }
}

TEST(DateFormat, UnparseableTextGivesNothing) {
  struct Case {
    const char* pattern;
    std::string text;
  };
  const Case cases[] = {
      {kServerPattern, "2024-03-05T14:07:09Z"},             // no fraction
      {kServerPattern, "2024-03-05 14:07:09.123456+0000"},  // blank for 'T'
      {kServerPattern, ""},
      {"MM-dd-yyyy", "02-30-2024"},  // no such day
      {"MM-dd-yyyy", "12/25/2024"},
      {"MM/d/yyyy", "13/05/2024"},
      {"MM/d/yyyy", "03/05/2024x"},  // trailing text
      {"MMM yyyy", "Mar2024"},
      {"MMM yyyy", "\xff\xfe"},
      // A fraction of ten digits or more: ICU read ten nines as .141, and 35 digits or more killed
      // the process (division by zero), as the fuzzer found with a server timestamp.
      {kServerPattern, "2024-03-05T14:07:09.9999999999+0000"},
      {kServerPattern, "2026-05-14T16:42:09." + std::string(35, '3') + "+0000"},
      {kServerPattern, "2024-03-05T14:07:09.\u0663\u0663\u0663\u0663\u0663\u0663\u0663\u0663\u0663\u0663+0000"},
  };
  const DateOptions options{"en_US_POSIX", "UTC", DateCalendar::gregorian};
  // Every case uses en_US_POSIX and UTC, so any failure comes from the text and pattern alone.
  for (const auto& c : cases) EXPECT_EQ(parseDate(c.text, c.pattern, options), std::nullopt) << c.text;
}

TEST(DateFormat, TimestampIsTheFormattersTextInEveryZone) {
  constexpr const char* kTimestamp = "yyyy-MM-dd'T'HH:mm:ss.SSS";
  // Instants at and just before the epoch, on leap days, on both sides of each New York clock
  // change, far in the past and at both ends of four-digit years.
  const Instant instants[] = {
      Instant{},
      Instant{std::chrono::milliseconds(-1)},
      at("2024-03-05T14:07:09.123Z"),
      at("2000-02-29T00:00:00.000Z"),
      at("2024-02-29T23:59:59.999Z"),
      at("1900-03-01T00:00:00.000Z"),
      at("1937-07-01T12:00:00.000Z"),
      at("1969-07-20T20:17:40.000Z"),
      at("2024-03-10T06:59:59.999Z"),  // New York springs forward at 07:00 UTC
      at("2024-03-10T07:00:00.000Z"),
      at("2024-11-03T05:59:59.999Z"),  // and falls back at 06:00 UTC
      at("2024-11-03T06:00:00.000Z"),
      at("1600-01-01T12:00:00.000Z"),
      at("1599-12-31T12:00:00.000Z"),  // the formatter's own years from here on
      at("1582-10-04T12:00:00.000Z"),
      at("0001-01-01T00:00:00.000Z"),
      Instant{std::chrono::milliseconds(253402300799999)},  // 9999-12-31T23:59:59.999Z
      Instant{std::chrono::milliseconds(253402300800000)},  // 10000-01-01T00:00:00.000Z
  };
  const char* zones[] = {"UTC",
                         "America/New_York",
                         "Asia/Kathmandu",       // +05:45
                         "Pacific/Chatham",      // +12:45, +13:45 in summer
                         "Australia/Lord_Howe",  // half an hour of summer time
                         "Pacific/Kiritimati",   // +14:00
                         "Pacific/Pago_Pago",    // -11:00
                         "Europe/Amsterdam",     // +00:19:32 before 1937
                         "Africa/Monrovia",      // -00:44:30 until 1972
                         "GMT+05:30",
                         "Not/AZone"};
  // For every zone and instant, formatTimestamp must equal formatDate with the same pattern under
  // en_US_POSIX and the Gregorian calendar, including for the unknown zone.
  for (const char* zone : zones) {
    for (const Instant instant : instants) {
      EXPECT_EQ(formatTimestamp(instant, zone),
                formatDate(instant, kTimestamp, {"en_US_POSIX", zone, DateCalendar::gregorian}))
          << zone << " " << instant.time_since_epoch().count();
    }
  }
  // One millisecond before the epoch is written as the previous day's last millisecond, not as a
  // negative fraction.
  EXPECT_EQ(formatTimestamp(Instant{std::chrono::milliseconds(-1)}, "UTC"), "1969-12-31T23:59:59.999");
  // Kathmandu is at +05:45, so 14:07:09 UTC becomes 19:52:09.
  EXPECT_EQ(formatTimestamp(at("2024-03-05T14:07:09.123Z"), "Asia/Kathmandu"), "2024-03-05T19:52:09.123");
  // An unknown zone is treated as UTC, leaving the time unchanged.
  EXPECT_EQ(formatTimestamp(at("2024-03-05T14:07:09.123Z"), "Not/AZone"), "2024-03-05T14:07:09.123");
  ScopedLocale device("ar_EG", "Pacific/Chatham");
  // Without a zone, the device zone from ScopedLocale applies. Chatham in March is on summer time,
  // +13:45, so 14:07 UTC is 03:52 the next day, and the ar_EG locale leaves the digits as they
  // are.
  EXPECT_EQ(formatTimestamp(at("2024-03-05T14:07:09.123Z")), "2024-03-06T03:52:09.123");
}

TEST(DateFormat, DateStylesPerLocaleAndZone) {
  const Instant instant = at("2024-03-05T14:07:09.123Z");
  struct Case {
    const char* locale;
    const char* zone;
    DateStyle style;
    const char* text;
  };
  const Case cases[] = {
      {"en_US", "UTC", DateStyle::shortStyle, "3/5/24"},
      {"en_US", "UTC", DateStyle::mediumStyle, "Mar 5, 2024"},
      {"es_MX", "UTC", DateStyle::shortStyle, "05/03/24"},
      {"es_MX", "UTC", DateStyle::mediumStyle, "5 mar 2024"},
      {"en_US", "Pacific/Auckland", DateStyle::shortStyle, "3/6/24"},  // already the next day there
  };
  for (const auto& c : cases) {
    // Each style follows the locale's own field order and month names. In Auckland at +13:00 it is
    // already 03:07 on the 6th.
    EXPECT_EQ(formatDate(instant, c.style, {c.locale, c.zone}), c.text) << c.locale << " " << c.zone;
  }
  // Parsing by style gives local midnight, and text in another form gives no value.
  EXPECT_EQ(utc(parseDate("Mar 5, 2024", DateStyle::mediumStyle, {"en_US", "UTC"})), "2024-03-05T00:00:00.000Z");
  EXPECT_EQ(parseDate("2024-03-05", DateStyle::mediumStyle, {"en_US", "UTC"}), std::nullopt);
}

TEST(DateFormat, DefaultsComeFromTheDeviceSettings) {
  ScopedLocale device("es_MX", "America/Mexico_City");
  // With no options, parsing and formatting take the locale and zone from the device settings.
  const auto parsed = parseDate("2024-03-05T02:00:00.000000+0000", kServerPattern);
  ASSERT_TRUE(parsed);
  // 02:00 UTC is 20:00 on the 4th at the -06:00 offset the expected text implies.
  EXPECT_EQ(formatDate(*parsed, "dd/MM/yyyy"), "04/03/2024");  // the device's local day
  EXPECT_EQ(formatDate(*parsed, "MMM yyyy"), "mar 2024");
  EXPECT_EQ(formatDate(*parsed, DateStyle::mediumStyle), "4 mar 2024");
}

TEST(DateFormat, CalendarChoice) {
  const Instant instant = at("2024-12-25T00:00:00.000Z");
  // th_TH defaults to the Buddhist calendar, whose year is 543 more: 2024 + 543 = 2567.
  EXPECT_EQ(formatDate(instant, "yyyy", {"th_TH", "UTC"}), "2567");  // the locale's Buddhist calendar
  EXPECT_EQ(formatDate(instant, "yyyy", {"th_TH", "UTC", DateCalendar::gregorian}), "2024");
  EXPECT_EQ(utc(parseDate("12-25-2024", "MM-dd-yyyy", {"th_TH", "UTC", DateCalendar::gregorian})),
            "2024-12-25T00:00:00.000Z");
}

TEST(DateFormat, AddingCalendarDays) {
  const DateOptions newYork{"en_US", "America/New_York"};
  // The day clocks go forward is 23 hours long; the wall-clock time is kept.
  EXPECT_EQ(utc(addingDays(at("2024-03-09T17:00:00.000Z"), 1, newYork)), "2024-03-10T16:00:00.000Z");
  // Eight days from December 25 cross the year end to January 2, keeping 05:00 UTC, which is New
  // York local midnight.
  EXPECT_EQ(utc(addingDays(at("2024-12-25T05:00:00.000Z"), 8, newYork)), "2025-01-02T05:00:00.000Z");
  // One day back from March 1 in a leap year lands on February 29.
  EXPECT_EQ(utc(addingDays(at("2024-03-01T00:00:00.000Z"), -1, {"en_US", "UTC"})), "2024-02-29T00:00:00.000Z");
  // An unknown zone behaves as UTC here too.
  EXPECT_EQ(utc(addingDays(at("2024-03-01T00:00:00.000Z"), 1, {"en_US", "Not/AZone"})), "2024-03-02T00:00:00.000Z");
}

TEST(DateFormat, MonthArithmetic) {
  const DateOptions newYork{"en_US", "America/New_York"};
  // Local midnight in New York in winter is 05:00 UTC.
  EXPECT_EQ(utc(startOfMonth(2025, 12, newYork)), "2025-12-01T05:00:00.000Z");  // local midnight
  // Month numbers outside 1 to 12 carry into the year: 13 is January of the next year, 0 is
  // December of the previous one, and -11 in 2024 is January 2023.
  EXPECT_EQ(utc(startOfMonth(2025, 13, newYork)), "2026-01-01T05:00:00.000Z");
  EXPECT_EQ(utc(startOfMonth(2025, 0, newYork)), "2024-12-01T05:00:00.000Z");
  EXPECT_EQ(utc(startOfMonth(2024, 2, {"en_US", "UTC"})), "2024-02-01T00:00:00.000Z");
  EXPECT_EQ(utc(startOfMonth(2024, -11, {"en_US", "UTC"})), "2023-01-01T00:00:00.000Z");
  // Counts beyond a million years fail: `month - 1` of the smallest int overflowed, and the Hebrew
  // calendar steps through a month count one month at a time (seconds for the largest int).
  const DateOptions utcOnly{"en_US", "UTC"};
  const DateOptions hebrew{"he_IL@calendar=hebrew", "Asia/Jerusalem"};
  // Each pair overflows an int or passes the year limit, so startOfMonth must return no value.
  for (const auto& [year, month] : {std::pair{2024, INT_MIN}, std::pair{2024, INT_MAX}, std::pair{INT_MIN, 1},
                                    std::pair{INT_MAX, 12}, std::pair{1'000'001, 1}}) {
    EXPECT_EQ(startOfMonth(year, month, utcOnly), std::nullopt) << year << " " << month;
  }
  const Instant day = at("2024-01-31T00:00:00.000Z");
  EXPECT_EQ(addingMonths(day, INT_MAX, hebrew), std::nullopt);
  EXPECT_EQ(addingMonths(day, -12'000'001, utcOnly), std::nullopt);
  EXPECT_EQ(addingDays(day, INT_MIN, utcOnly), std::nullopt);
  // 12,000,000 months, a million years, is still within the limit, even under the Hebrew calendar.
  EXPECT_TRUE(addingMonths(day, 12'000'000, hebrew));
  // Year -997,976 plus 12,000,000 months: month - 1 = 11,999,999 is 999,999 years and 11 months,
  // so the result is December of year 2023.
  EXPECT_EQ(utc(startOfMonth(-997'976, 12'000'000, utcOnly)), "2023-12-01T00:00:00.000Z");  // at the limit
  EXPECT_EQ(utc(addingMonths(at("2025-12-01T05:00:00.000Z"), 1, newYork)), "2026-01-01T05:00:00.000Z");
  // Adding one month to January 31 clamps to the last day of February, which is the 29th in 2024.
  EXPECT_EQ(utc(addingMonths(at("2024-01-31T00:00:00.000Z"), 1, {"en_US", "UTC"})), "2024-02-29T00:00:00.000Z");
}

}  // namespace tivaro::platform
