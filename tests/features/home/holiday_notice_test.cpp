/*
 * Checks how holidayNoticeLines turns corridors and holidays into notice lines. Only countries
 * reached by a CASH_PICKUP corridor count, and country names must match case for case. Each line
 * reads "name, date[, date]: countries". A table of cases runs against one fixed now, 20 December
 * 2024 10:00 UTC, with dates formatted in each case's locale. A second test moves now across
 * midnight in Asia/Manila. Helpers build only the Corridor and Holidays fields the function reads,
 * and date each holiday at the start of its day in a given zone.
 */
#include "features/home/holiday_notice.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/text/locale.hpp"

namespace tivaro {
namespace {

using platform::Instant;

// Fills only the destination country's name and the transfer method; every other corridor field
// keeps its default.
Corridor corridor(const std::string& country, const std::string& method) {
  Corridor c;
  c.destinationCountry.name = country;
  c.transferMethod = method;
  return c;
}

// The start of the day "MM-dd-yyyy" in `zone`, as the holiday resource is read.
Instant day(const std::string& date, const std::string& zone = "UTC") {
  return *platform::parseDate(date, "MM-dd-yyyy",
                              {.locale = "en_US_POSIX", .timeZone = zone, .calendar = platform::DateCalendar::gregorian});
}

// The holiday's instant is the start of its day in `zone`, so one date string lands at a different
// UTC time in each zone.
Holidays holiday(const std::string& country, const std::string& name, const std::string& date,
                 const std::string& zone = "UTC") {
  return Holidays{country, name, day(date, zone)};
}

// Options handed to holidayNoticeLines for its date formatting and day arithmetic; the tests keep
// the locale equal to the one set process-wide.
platform::DateOptions calendarIn(const std::string& locale, const std::string& zone) {
  return {.locale = locale, .timeZone = zone, .calendar = platform::DateCalendar::gregorian};
}

// 20 December 2024, 10:00 UTC.
const Instant kNow = day("12-20-2024") + std::chrono::hours(10);

TEST(HolidayNoticeLines, PicksTheCashPickupCountriesHolidaysOfTheNextEightDays) {
  // Mexico appears in two cash-pickup corridors, which the duplicate-name case relies on; India is
  // reached only by bank account.
  const std::vector<Corridor> corridors = {corridor("Mexico", "CASH_PICKUP"), corridor("Philippines", "CASH_PICKUP"),
                                           corridor("India", "BANK_ACCOUNT"), corridor("Mexico", "CASH_PICKUP")};
  struct Case {
    const char* name;
    std::vector<Holidays> holidays;
    std::vector<std::string> lines;
    const char* locale = "en_US";
  };
  // With now at 10:00 on the 20th, the expected lines keep holidays from the 21st through the
  // 28th. The 20th's midnight is already past, and the 29th's midnight lies beyond now plus eight
  // days (28th 10:00). One name's dates are listed in ascending order, and lines are ordered by
  // their earliest date.
  const std::vector<Case> cases = {
      {"today, tomorrow, in 8 and in 9 days",
       {holiday("Mexico", "Today", "12-20-2024"), holiday("Mexico", "Tomorrow", "12-21-2024"),
        holiday("Mexico", "Eight", "12-28-2024"), holiday("Mexico", "Nine", "12-29-2024")},
       {"Tomorrow, Dec 21, 2024: Mexico", "Eight, Dec 28, 2024: Mexico"}},
      {"a country reached only by a bank-account corridor", {holiday("India", "Republic", "12-21-2024")}, {}},
      {"one name in two countries on one day",
       {holiday("Philippines", "Christmas Day", "12-25-2024"), holiday("Mexico", "Christmas Day", "12-25-2024")},
       {"Christmas Day, Dec 25, 2024: Mexico, Philippines"}},
      {"one name on two days in two countries, placed by its earlier date",
       {holiday("Mexico", "A Day", "12-27-2024"), holiday("Philippines", "Christmas Day", "12-26-2024"),
        holiday("Mexico", "Christmas Day", "12-25-2024")},
       {"Christmas Day, Dec 25, 2024, Dec 26, 2024: Mexico, Philippines", "A Day, Dec 27, 2024: Mexico"}},
      {"a country name differing in case", {holiday("mexico", "Christmas Day", "12-25-2024")}, {}},
      {"a country of two corridors once; two entries of one name in a country twice",
       {holiday("Mexico", "Fiesta", "12-22-2024"), holiday("Mexico", "Fiesta", "12-21-2024")},
       {"Fiesta, Dec 21, 2024, Dec 22, 2024: Mexico, Mexico"}},
      {"lines by earliest date whatever their names; equal dates keep their first order",
       {holiday("Mexico", "Alpha", "12-24-2024"), holiday("Mexico", "Zeta", "12-21-2024"),
        holiday("Philippines", "Beta", "12-24-2024")},
       {"Zeta, Dec 21, 2024: Mexico", "Alpha, Dec 24, 2024: Mexico", "Beta, Dec 24, 2024: Philippines"}},
      {"Spanish dates", {holiday("Mexico", "Navidad", "12-25-2024")}, {"Navidad, 25 dic 2024: Mexico"}, "es_MX"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Sets the process locale to the case's locale as well as passing it in the options, as the
    // es_MX case expects "25 dic 2024".
    platform::ScopedLocale locale(c.locale);
    EXPECT_EQ(holidayNoticeLines(corridors, c.holidays, kNow, calendarIn(c.locale, "UTC")), c.lines);
  }

  // Without cash-pickup corridors, still a (empty) list of lines.
  EXPECT_EQ(holidayNoticeLines({corridor("Mexico", "BANK_ACCOUNT")}, {holiday("Mexico", "Fiesta", "12-21-2024")}, kNow,
                               calendarIn("en_US", "UTC")),
            std::vector<std::string>{});
  // A holiday dated today counts when now is the very start of the day.
  EXPECT_EQ(holidayNoticeLines(corridors, {holiday("Mexico", "Today", "12-20-2024")}, day("12-20-2024"),
                               calendarIn("en_US", "UTC")),
            std::vector<std::string>{"Today, Dec 20, 2024: Mexico"});
}

TEST(HolidayNoticeLines, DaysFollowTheDevicesTimeZone) {
  // 04:00 on 21 December in Manila, still the 20th in UTC.
  const std::string zone = "Asia/Manila";
  // 20:00 UTC is 04:00 on the 21st in Manila (UTC+8). "Local today" (21st 00:00 Manila) is four
  // hours before now and drops out. "In eight" (29th 00:00 Manila) comes before now plus eight
  // days (29th 04:00 Manila) and stays. "In nine" falls outside.
  const Instant now = day("12-20-2024") + std::chrono::hours(20);
  const std::vector<Holidays> holidays = {
      holiday("Philippines", "Local today", "12-21-2024", zone), holiday("Philippines", "Local tomorrow", "12-22-2024", zone),
      holiday("Philippines", "In eight", "12-29-2024", zone), holiday("Philippines", "In nine", "12-30-2024", zone)};
  // The same zone goes into the date options, so the lines show Manila calendar dates.
  EXPECT_EQ(holidayNoticeLines({corridor("Philippines", "CASH_PICKUP")}, holidays, now, calendarIn("en_US", zone)),
            (std::vector<std::string>{"Local tomorrow, Dec 22, 2024: Philippines", "In eight, Dec 29, 2024: Philippines"}));
}

}  // namespace
}  // namespace tivaro
