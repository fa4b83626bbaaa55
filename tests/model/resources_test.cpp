// Every JSON document the module ships decodes into its record type.
#include <gtest/gtest.h>

#include "model/country.hpp"
#include "model/country_calling_code.hpp"
#include "model/holidays.hpp"
#include "platform/data/print.hpp"
#include "platform/text/locale.hpp"

namespace tivaro {
namespace {

TEST(ShippedResources, DecodeIntoTheirRecords) {
  platform::ScopedLocale locale("en_US", "America/Bogota");
  platform::PrintCapture printed;
  const auto english = decodeCountries("Countries_en");
  const auto spanish = decodeCountries("Countries_es");
  const auto codes = decodeCountryCallingCodes("CountryCallingCodes");
  const auto holidays = decodeHolidays("Holidays-2024");
  EXPECT_EQ(printed.lines(), std::vector<std::string>{});
  EXPECT_GT(english.size(), 240u);
  EXPECT_EQ(english.size(), spanish.size());
  EXPECT_GT(codes.size(), 240u);
  EXPECT_FALSE(holidays.empty());
  // Every spelling in the lists is a country of the other list.
  for (const auto& country : spanish) EXPECT_TRUE(countryMatching(country.iso3Code, english)) << country.iso3Code;
}

TEST(ShippedResources, AMissingOrBrokenDocumentIsReportedAndGivesAnEmptyList) {
  platform::PrintCapture printed;
  EXPECT_TRUE(decodeCountries("Countries_fr").empty());
  EXPECT_EQ(printed.lines(), std::vector<std::string>{"Failed to locate Countries_fr in bundle."});
}

}  // namespace
}  // namespace tivaro
