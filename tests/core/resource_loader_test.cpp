/*
 * Tests decodeResource against the shipped JSON lists and against in-memory bundles. Each element
 * type decodes through a static decode that reads its required keys and then finishes. A list that
 * cannot be produced comes back empty with one printed line, whose wording tells a missing file,
 * an unreadable file and a bad document apart, while an empty list prints nothing. The shipped
 * checks also hold the calling-code and holiday lists to the English country names.
 */
#include "core/resource_loader.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <regex>
#include <set>
#include <vector>

namespace tivaro {
namespace {

// A stand-in element record; the module's own records decode the same way.
struct NamedCode {
  std::string name;
  std::string iso3Code;
  // Reads both keys with required and lets finish produce the result; the cases below show it
  // failing on a missing key, a wrong type or null.
  static platform::JsonResult<NamedCode> decode(const platform::JsonReader& reader) {
    NamedCode value;
    value.name = reader.required<std::string>("name");
    value.iso3Code = reader.required<std::string>("iso3Code");
    return reader.finish(std::move(value));
  }
};

// Returns "" when no entry has the code, so a missing country makes the name comparisons below
// fail instead of crashing.
std::string nameOf(const std::vector<NamedCode>& list, const std::string& code) {
  const auto it = std::find_if(list.begin(), list.end(), [&](const NamedCode& c) { return c.iso3Code == code; });
  return it == list.end() ? "" : it->name;
}

TEST(ResourceLoader, DecodesTheShippedCountryLists) {
  platform::PrintCapture printed;
  const auto en = decodeResource<std::vector<NamedCode>>("Countries_en");
  const auto es = decodeResource<std::vector<NamedCode>>("Countries_es");
  // Both languages list the same number of countries.
  EXPECT_EQ(en.size(), es.size());
  EXPECT_GT(en.size(), 240u);
  EXPECT_EQ(nameOf(en, "USA"), "United States of America");
  EXPECT_EQ(nameOf(en, "PHL"), "Philippines");
  EXPECT_EQ(nameOf(es, "MEX"), "México");
  EXPECT_EQ(nameOf(es, "PER"), "Perú");
  // No printed line means every element decoded.
  EXPECT_TRUE(printed.lines().empty());
}

struct CallingCode {
  std::string name;
  std::string iso3Code;
  std::string callingCode;
  static platform::JsonResult<CallingCode> decode(const platform::JsonReader& reader) {
    CallingCode value;
    value.name = reader.required<std::string>("name");
    value.iso3Code = reader.required<std::string>("iso3Code");
    value.callingCode = reader.required<std::string>("callingCode");
    return reader.finish(std::move(value));
  }
};

struct Holiday {
  std::string countryName;
  std::string holidayName;
  std::string holidayDate;
  static platform::JsonResult<Holiday> decode(const platform::JsonReader& reader) {
    Holiday value;
    value.countryName = reader.required<std::string>("Country Name");
    value.holidayName = reader.required<std::string>("Holiday Name");
    value.holidayDate = reader.required<std::string>("Holiday Date");
    return reader.finish(std::move(value));
  }
};

// The calling codes and holidays name countries exactly as the English list does: the fake
// platform serves those names, and the holiday banner compares them character for character.
TEST(ResourceLoader, ShippedCallingCodesAndHolidaysMatchTheEnglishCountryList) {
  platform::PrintCapture printed;
  const auto countries = decodeResource<std::vector<NamedCode>>("Countries_en");
  const auto codes = decodeResource<std::vector<CallingCode>>("CountryCallingCodes");
  const auto holidays = decodeResource<std::vector<Holiday>>("Holidays-2024");
  EXPECT_TRUE(printed.lines().empty());
  // ASSERT stops the test when the list is short or empty, since the loop would otherwise check
  // nothing.
  ASSERT_GT(codes.size(), 240u);
  for (const auto& code : codes) {
    EXPECT_EQ(nameOf(countries, code.iso3Code), code.name);
    // A calling code is one to four digits with no leading zero: "52" and "1" pass, "052" fails.
    EXPECT_TRUE(std::regex_match(code.callingCode, std::regex("[1-9][0-9]{0,3}"))) << code.callingCode;
  }
  // "PRI" must appear in exactly two calling-code entries.
  EXPECT_EQ(std::count_if(codes.begin(), codes.end(), [](const CallingCode& c) { return c.iso3Code == "PRI"; }), 2);

  std::set<std::string> holidayCountries;
  std::set<std::string> years;
  for (const auto& holiday : holidays) {
    holidayCountries.insert(holiday.countryName);
    // Dates are month-day-year with a four-digit year beginning "20", for example "12-25-2026";
    // substr(6) then keeps "2026".
    EXPECT_TRUE(std::regex_match(holiday.holidayDate, std::regex("(0[1-9]|1[0-2])-(0[1-9]|[12][0-9]|3[01])-20[0-9]{2}")))
        << holiday.holidayDate;
    years.insert(holiday.holidayDate.substr(6));
  }
  // Each of these countries must have at least one holiday under its exact English name.
  for (const char* code : {"MEX", "GTM", "COL", "PHL", "IND"}) {
    EXPECT_TRUE(holidayCountries.contains(nameOf(countries, code))) << code;
  }
  // No holiday may name a country that is missing from the English list.
  for (const auto& name : holidayCountries) {
    EXPECT_TRUE(std::any_of(countries.begin(), countries.end(), [&](const NamedCode& c) { return c.name == name; }))
        << name;
  }
  // The holiday data covers exactly the years 2026 and 2027.
  EXPECT_EQ(years, (std::set<std::string>{"2026", "2027"}));
}

TEST(ResourceLoader, AMissingResourceIsReportedAndGivesAnEmptyResult) {
  platform::PrintCapture printed;
  // A name that is not in the bundle prints "Failed to locate".
  EXPECT_TRUE(decodeResource<std::vector<NamedCode>>("Countries_fr").empty());
  EXPECT_EQ(printed.lines(), std::vector<std::string>{"Failed to locate Countries_fr in bundle."});
}

// A resource that is there but cannot be read is not reported as missing.
TEST(ResourceLoader, AnUnreadableResourceIsReportedAsSuchAndGivesAnEmptyResult) {
  auto files = std::make_shared<platform::MemoryBundle>();
  // The file exists but cannot be read, which prints "Failed to load" instead.
  files->addUnreadable("Holidays-2024.json");
  platform::ScopedModuleBundle bundle(files);
  platform::PrintCapture printed;
  EXPECT_TRUE(decodeResource<std::vector<Holiday>>("Holidays-2024").empty());
  // This bundle holds only the holidays file, so the calling codes are missing rather than
  // unreadable; the lines come out in call order.
  EXPECT_TRUE(decodeResource<std::vector<Holiday>>("CountryCallingCodes").empty());
  EXPECT_EQ(printed.lines(), (std::vector<std::string>{"Failed to load Holidays-2024 from bundle.",
                                                       "Failed to locate CountryCallingCodes in bundle."}));
}

TEST(ResourceLoader, ABrokenDocumentIsReportedByCauseAndGivesAnEmptyResult) {
  struct Case {
    const char* json;
    const char* message;
  };
  // Cases by cause: a missing key, a number where text is needed, null, a truncated array and
  // empty input (both invalid JSON), and an object where a list is expected.
  const Case cases[] = {
      {R"([{"name":"Mexico"}])",
       "Failed to decode Countries_en from bundle due to missing key 'iso3Code' not found \u2013 "},
      {R"([{"name":52,"iso3Code":"MEX"}])", "Failed to decode Countries_en from bundle due to type mismatch \u2013 "},
      {R"([{"name":null,"iso3Code":"MEX"}])",
       "Failed to decode Countries_en from bundle due to missing String value \u2013 "},
      {R"([{"name":"Mexico","iso3Code":"MEX"},)",
       "Failed to decode Countries_en from bundle because it appears to be invalid JSON"},
      {"", "Failed to decode Countries_en from bundle because it appears to be invalid JSON"},
      {R"({"name":"Mexico","iso3Code":"MEX"})", "Failed to decode Countries_en from bundle due to type mismatch \u2013 "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    platform::PrintCapture printed;
    platform::ScopedModuleBundle bundle(
        std::make_shared<platform::MemoryBundle>(std::initializer_list<std::pair<const std::string, std::string>>{
            {"Countries_en.json", c.json}}));
    EXPECT_TRUE(decodeResource<std::vector<NamedCode>>("Countries_en").empty());
    // Exactly one line is printed per failed decode.
    ASSERT_EQ(printed.lines().size(), 1u);
    // A prefix check, since the message goes on after the dash.
    EXPECT_EQ(printed.lines()[0].rfind(c.message, 0), 0u) << printed.lines()[0];
  }
}

TEST(ResourceLoader, AnEmptyListDecodesQuietly) {
  platform::PrintCapture printed;
  platform::ScopedModuleBundle bundle(std::make_shared<platform::MemoryBundle>(
      std::initializer_list<std::pair<const std::string, std::string>>{{"Countries_en.json", "[]"}}));
  // An empty array is a valid empty list and prints nothing, unlike the failures above.
  EXPECT_TRUE(decodeResource<std::vector<NamedCode>>("Countries_en").empty());
  EXPECT_TRUE(printed.lines().empty());
}

}  // namespace
}  // namespace tivaro
