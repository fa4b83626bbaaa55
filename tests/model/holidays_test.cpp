/*
 * Checks how a holiday record decodes from JSON. The month-day-year date text becomes the instant
 * of local midnight in the device time zone, which ScopedLocale sets for the block it lives in. A
 * wrong date order, an impossible date, or a missing, null or wrongly cased key fails the whole
 * decoded list. Each failure reports an error kind and the key that caused it.
 */
#include "model/holidays.hpp"

#include <gtest/gtest.h>

#include <chrono>

#include "platform/text/locale.hpp"

namespace tivaro {
namespace {

using namespace std::chrono;

TEST(Holidays, DatesAreMidnightInTheDeviceTimeZone) {
  constexpr const char* json = R"({"Country Name":"Mexico","Holiday Name":"Christmas","Holiday Date":"12-25-2024","x":1})";
  {
    platform::ScopedLocale locale("es_MX", "America/Mexico_City");  // UTC-6, no daylight saving in December
    const auto holiday = platform::decodeJsonText<Holidays>(json);
    ASSERT_TRUE(holiday) << holiday.error().message();
    EXPECT_EQ(holiday->countryName, "Mexico");
    EXPECT_EQ(holiday->holidayName, "Christmas");
    // Local midnight at UTC-6 is 06:00 UTC on the same day, so the expected instant is 25 December
    // plus six hours.
    EXPECT_EQ(holiday->holidayDate, sys_days(2024y / December / 25) + 6h);
  }
  {
    platform::ScopedLocale locale("th_TH", "Asia/Manila");  // UTC+8; a Buddhist-calendar locale does not matter
    // At UTC+8, local midnight on 25 December is 16:00 UTC on the 24th, so the stored day can
    // differ from the day in the text.
    EXPECT_EQ(platform::decodeJsonText<Holidays>(json)->holidayDate, sys_days(2024y / December / 24) + 16h);
  }
}

TEST(Holidays, FailuresFailTheWholeList) {
  platform::ScopedLocale locale("en_US", "UTC");
  struct Case {
    const char* json;
    platform::JsonErrorKind kind;
    const char* key;
  };
  // Key lookup is exact: the lower-case key in the last case counts as missing, not as a match.
  const Case cases[] = {
      {R"([{"Country Name":"Mexico","Holiday Name":"X","Holiday Date":"2024-12-25"}])",
       platform::JsonErrorKind::dataCorrupted, "Holiday Date"},
      {R"([{"Country Name":"Mexico","Holiday Name":"X","Holiday Date":"02-30-2024"}])",
       platform::JsonErrorKind::dataCorrupted, "Holiday Date"},
      {R"([{"Country Name":"Mexico","Holiday Date":"12-25-2024"}])", platform::JsonErrorKind::keyNotFound, "Holiday Name"},
      {R"([{"Country Name":null,"Holiday Name":"X","Holiday Date":"12-25-2024"}])", platform::JsonErrorKind::valueNotFound,
       "Country Name"},
      {R"([{"country name":"Mexico","Holiday Name":"X","Holiday Date":"12-25-2024"}])",
       platform::JsonErrorKind::keyNotFound, "Country Name"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    const auto list = platform::decodeJsonText<std::vector<Holidays>>(c.json);
    ASSERT_FALSE(list);
    EXPECT_EQ(list.error().kind, c.kind);
    EXPECT_EQ(list.error().key, c.key);
    // Only date parse failures carry the formatter's description text. Both the year-first date
    // and the impossible 30 February reach this branch.
    if (c.kind == platform::JsonErrorKind::dataCorrupted) {
      EXPECT_EQ(list.error().description, "Date string does not match format expected by formatter.");
    }
  }
}

}  // namespace
}  // namespace tivaro
