/*
 * Checks that ScopedLocale and the setters override currentLocale and deviceTimeZone and then
 * restore the previous values. Also checks that regionDisplayName names two-letter region codes in
 * a given locale. A nested ScopedLocale given only a locale sets the zone to UTC rather than
 * keeping the outer zone.
 */
#include <gtest/gtest.h>

#include "platform/text/locale.hpp"

namespace tivaro::platform {

TEST(Locale, ScopedOverridesNestAndRestore) {
  const std::string locale = currentLocale();
  const std::string zone = deviceTimeZone();
  EXPECT_FALSE(locale.empty());
  EXPECT_FALSE(zone.empty());
  {
    ScopedLocale outer("es_MX", "America/Mexico_City");
    EXPECT_EQ(currentLocale(), "es_MX");
    EXPECT_EQ(deviceTimeZone(), "America/Mexico_City");
    {
      ScopedLocale inner("de_DE");
      EXPECT_EQ(currentLocale(), "de_DE");
      EXPECT_EQ(deviceTimeZone(), "UTC");
    }
    EXPECT_EQ(currentLocale(), "es_MX");
    EXPECT_EQ(deviceTimeZone(), "America/Mexico_City");
  }
  EXPECT_EQ(currentLocale(), locale);
  EXPECT_EQ(deviceTimeZone(), zone);
}

TEST(Locale, SettersOverrideUntilClearedWithEmptyText) {
  const std::string locale = currentLocale();
  setCurrentLocale("fr_FR");
  setDeviceTimeZone("Europe/Paris");
  EXPECT_EQ(currentLocale(), "fr_FR");
  EXPECT_EQ(deviceTimeZone(), "Europe/Paris");
  // Empty text removes the override, bringing back the locale read at the start of the test.
  setCurrentLocale("");
  setDeviceTimeZone("");
  EXPECT_EQ(currentLocale(), locale);
}

TEST(Locale, RegionDisplayNames) {
  struct Case {
    const char* code;
    const char* locale;
    std::optional<std::string> name;
  };
  // Only two-letter codes that name a known region give a name, and lower case is accepted.
  const Case cases[] = {
      {"MX", "es_MX", "México"},
      {"MX", "en_US", "Mexico"},
      {"gt", "en_US", "Guatemala"},  // lower case accepted
      {"XK", "en_US", "Kosovo"},
      {"US", "es_MX", "Estados Unidos"},
      {"QQ", "en_US", std::nullopt},  // not a region
      {"MEX", "en_US", std::nullopt},
      {"M1", "en_US", std::nullopt},
      {"", "en_US", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(regionDisplayName(c.code, c.locale), c.name) << c.code << " in " << c.locale;
  }
}

}  // namespace tivaro::platform
