/*
 * Tests the constant table that maps three-letter country codes to two-letter ones, checking exact
 * lookups and agreement with ICU's region data.
 */
#include "features/recipient_accounts/country_iso2_by_iso3.hpp"

#include <gtest/gtest.h>
#include <unicode/uloc.h>

#include <set>
#include <string>

namespace tivaro {
namespace {

TEST(CountryIso2ByIso3, FindsAssignedCodesByExactText) {
  const auto& table = countryIso2ByIso3();
  const std::pair<std::string, std::string> found[] = {{"XKX", "XK"}, {"PHL", "PH"}, {"GHA", "GH"}, {"USA", "US"},
                                                       {"ALA", "AX"}, {"BES", "BQ"}, {"SSD", "SS"}};
  for (const auto& [iso3, iso2] : found) {
    ASSERT_TRUE(table.contains(iso3)) << iso3;
    EXPECT_EQ(table.at(iso3), iso2);
  }
  // Lookup is by exact key: a lowercase code, a two-letter code, an empty string and a code absent
  // from the table all miss.
  for (const char* absent : {"phl", "US", "", "ANT"}) EXPECT_FALSE(table.contains(absent)) << absent;
}

TEST(CountryIso2ByIso3, HoldsTwoHundredFiftyDistinctPairsThatAgreeWithICU) {
  const auto& table = countryIso2ByIso3();
  // 250 entries with 250 distinct values means no two keys share a two-letter code.
  EXPECT_EQ(table.size(), 250u);
  std::set<std::string> values;
  for (const auto& [iso3, iso2] : table) {
    values.insert(iso2);
    if (iso3 == "XKX") continue;  // user-assigned; ICU names Kosovo "XKK"
    // uloc_getISO3Country reads a locale id, so the region code is given a leading underscore.
    const std::string region = "_" + iso2;
    EXPECT_STREQ(uloc_getISO3Country(region.c_str()), iso3.c_str()) << iso2;
  }
  EXPECT_EQ(values.size(), 250u);

  // Every region ICU lists under an official code is in the table.
  const std::set<std::string> notOfficial = {"DG", "EA", "IC", "XK"};
  for (const char* const* code = uloc_getISOCountries(); *code != nullptr; ++code) {
    if (notOfficial.contains(*code)) continue;
    EXPECT_TRUE(values.contains(*code)) << *code;
  }
}

}  // namespace
}  // namespace tivaro
