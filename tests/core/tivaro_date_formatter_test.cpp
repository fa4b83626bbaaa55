/*
 * Checks TivaroDateFormatter::format on a fixed server timestamp under different device locales,
 * time zones and configured formats. Each case installs a platform::ScopedLocale for the device
 * and writes the date format and language into the configuration scope before formatting. Text
 * that does not parse, an explicit input pattern and a device with a non-Gregorian calendar are
 * tested separately.
 */
#include "core/tivaro_date_formatter.hpp"

#include <gtest/gtest.h>

#include "platform/text/locale.hpp"
#include "support/configuration_scope.hpp"

namespace tivaro {
namespace {

// The server's timestamp shape: a microsecond fraction and a numeric offset. This one is 14:07 UTC
// on 5 March.
constexpr const char* kCreatedAt = "2024-03-05T14:07:09.123456+0000";

TEST(TivaroDateFormatter, EachFormatInTheDeviceLocaleAndZone) {
  struct Case {
    const char* deviceLocale;
    const char* zone;
    TivaroDateFormats format;
    bool spanish;
    std::optional<platform::DateStyle> style;
    const char* expected;
  };
  // Tokyo, UTC+9, turns 14:07 UTC into 23:07, still on the 5th. Kiritimati, UTC+14, gives 04:07 on
  // the 6th. The short English style writes 3/5/24 while the Spanish one writes 05/03/24.
  const Case cases[] = {
      {"en_US", "UTC", TivaroDateFormats::yearMonthDay, false, {}, "2024-03-05"},
      {"en_US", "UTC", TivaroDateFormats::dayMonthYear, false, {}, "05/03/2024"},
      {"en_US", "UTC", TivaroDateFormats::monthDayYear, false, {}, "03/05/2024"},
      {"en_US", "UTC", TivaroDateFormats::fullDate, false, {}, "Mar 05, 2024"},
      // The patterns follow the device, not the module's language.
      {"es_MX", "UTC", TivaroDateFormats::fullDate, false, {}, "mar 05, 2024"},
      {"en_US", "UTC", TivaroDateFormats::fullDate, true, {}, "Mar 05, 2024"},
      // The day is the device's local day.
      {"en_US", "Asia/Tokyo", TivaroDateFormats::dayMonthYear, false, {}, "05/03/2024"},
      {"en_US", "Pacific/Kiritimati", TivaroDateFormats::dayMonthYear, false, {}, "06/03/2024"},
      // `locale`: the module's language decides, short style unless one is given.
      {"en_US", "UTC", TivaroDateFormats::locale, false, {}, "3/5/24"},
      {"en_US", "UTC", TivaroDateFormats::locale, true, {}, "05/03/24"},
      {"en_US", "UTC", TivaroDateFormats::locale, true, platform::DateStyle::mediumStyle, "5 mar 2024"},
      {"es_MX", "UTC", TivaroDateFormats::locale, false, platform::DateStyle::mediumStyle, "Mar 5, 2024"},
  };
  testing::ConfigurationScope configuration;
  for (const auto& c : cases) {
    // The trace names the locale, zone and format, so a failing row in the loop can be told apart
    // from the others.
    SCOPED_TRACE(std::string(c.deviceLocale) + " " + c.zone + " " + std::string(rawValue(c.format)));
    platform::ScopedLocale device(c.deviceLocale, c.zone);
    configuration->setDateFormat(c.format);
    configuration->setIsSpanish(c.spanish);
    // Passing nullopt as the input pattern uses the formatter's default one. These rows pass a
    // style only for the locale format.
    EXPECT_EQ(TivaroDateFormatter::format(kCreatedAt, std::nullopt, c.style), c.expected);
  }
}

TEST(TivaroDateFormatter, TextThatDoesNotParseComesBackUnchanged) {
  testing::ConfigurationScope configuration;
  platform::ScopedLocale device("en_US", "UTC");
  configuration->setDateFormat(TivaroDateFormats::dayMonthYear);
  // Each text lacks part of the full shape. "2024-03-05T14:07:09Z", for example, has a letter zone
  // and no fraction, so format must return it unchanged.
  for (const char* text : {"", "2024-03-05", "05/03/2024", "yesterday", "2024-03-05T14:07:09Z"}) {
    EXPECT_EQ(TivaroDateFormatter::format(text), text);
  }
  // A timestamp with a 35-digit fraction once crashed the parse (found by fuzzing).
  const std::string longFraction = "2026-05-14T16:42:09." + std::string(35, '3') + "+0000";
  // The expected output is the input itself, so the long fraction must be treated as a non-match
  // rather than parsed.
  EXPECT_EQ(TivaroDateFormatter::format(longFraction), longFraction);
}

TEST(TivaroDateFormatter, DateAvailableTextWithItsOwnInputPattern) {
  testing::ConfigurationScope configuration;
  platform::ScopedLocale device("en_US", "America/Mexico_City");
  // A date-only text is read in the device's zone. fullDate writes the day with two digits, so "7"
  // becomes "07".
  configuration->setDateFormat(TivaroDateFormats::fullDate);
  // The same date in month-first and day-first input shows that the given pattern, not the device
  // locale, decides the field order.
  EXPECT_EQ(TivaroDateFormatter::format("03/7/2024", "MM/d/yyyy"), "Mar 07, 2024");
  EXPECT_EQ(TivaroDateFormatter::format("7/03/2024", "d/MM/yyyy"), "Mar 07, 2024");
}

TEST(TivaroDateFormatter, ServerTextsParseWhateverTheDeviceCalendar) {
  testing::ConfigurationScope configuration;
  platform::ScopedLocale device("th_TH", "UTC");  // Buddhist calendar by default
  configuration->setDateFormat(TivaroDateFormats::yearMonthDay);
  // Parsed as the Gregorian 2024; written in the device's own calendar (Buddhist year 2567).
  EXPECT_EQ(TivaroDateFormatter::format(kCreatedAt), "2567-03-05");
}

}  // namespace
}  // namespace tivaro
