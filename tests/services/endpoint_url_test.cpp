/*
 * Checks EndpointURL, a builder that joins a base, a path, identifier segments and query
 * parameters, where build() gives the URL or nothing when an identifier cannot be placed as it is.
 * Identifiers are never encoded: they are either inserted verbatim or make the whole build fail.
 * Free text, by contrast, goes through percentEncoded. filledOptionsSourceURL uses the same
 * encoding to fill placeholders in an options URL.
 */
#include "services/endpoint_url.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tivaro {
namespace {

// Only unreserved characters pass, and the empty value passes both ways. As a path segment, "."
// and ".." are also refused while "..." is allowed. Any refused value makes build() return nothing
// rather than an escaped URL.
TEST(EndpointURL, IdentifiersAreInsertedAsTheyAreOrRefused) {
  struct Case {
    std::string value;
    bool inQuery;
    bool asSegment;
  };
  const Case cases[] = {
      {"rcp-1001", true, true},  {"A.b_c~9", true, true}, {"", true, true},        {".", true, false},
      {"..", true, false},       {"...", true, true},     {"r 1", false, false},   {"a&x=1", false, false},
      {"a/b", false, false},     {"a?b", false, false},   {"a#b", false, false},   {"%2e%2e", false, false},
      {"a+b", false, false},     {"México", false, false}, {"a\r\nb", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    const auto segment = EndpointURL("https://api").path("/v1/recipients/").segment(c.value).build();
    EXPECT_EQ(segment.has_value(), c.asSegment);
    if (segment) {
      EXPECT_EQ(*segment, "https://api/v1/recipients/" + c.value);
    }
    EXPECT_EQ(EndpointURL("https://api").path("/v1/q").query("k", std::string_view(c.value)).build().has_value(),
              c.inQuery);
  }
}

TEST(EndpointURL, QueryParametersKeepTheirOrderAndAbsentOnesLeaveNoTrace) {
  EndpointURL url("https://api");
  // Absent optional parameters add neither a name nor a separator, and the remaining parameters
  // keep their call order. An int64 is written in decimal with its sign.
  url.path("/v1/quote")
      .optionalQuery("first", std::nullopt)
      .query("a", std::string_view("1"))
      .optionalQuery("b", std::nullopt)
      .query("amount", std::int64_t{-10050})
      .optionalQuery("c", std::string("x"));
  EXPECT_EQ(url.build(), "https://api/v1/quote?a=1&amount=-10050&c=x");
}

TEST(EndpointURL, FreeTextStaysOneEncodedValue) {
  // textQuery escapes "&" and "=" so the free text cannot open a second parameter, while the query
  // value before it stays as given.
  EXPECT_EQ(EndpointURL("https://api").path("/v1/banks").query("c", std::string_view("MEX")).textQuery("q", "x&c=USA").build(),
            "https://api/v1/banks?c=MEX&q=x%26c%3DUSA");
  EXPECT_EQ(EndpointURL("https://api").path("/v1/banks").textQuery("q", "").build(), "https://api/v1/banks?q=");
}

TEST(EndpointURL, PercentEncodingLeavesOnlyUnreservedCharacters) {
  // "é" becomes its two UTF-8 bytes, %C3%A9, and "%" itself is escaped, so an already-encoded
  // sequence cannot pass through unchanged.
  EXPECT_EQ(percentEncoded("Ciudad de México & Co/1?#=+%"),
            "Ciudad%20de%20M%C3%A9xico%20%26%20Co%2F1%3F%23%3D%2B%25");
  EXPECT_EQ(percentEncoded("AZaz09-._~"), "AZaz09-._~");
  EXPECT_EQ(percentEncoded(""), "");
}

TEST(FilledOptionsSourceURL, FillsEveryPlaceholderOfAChosenFieldWithItsEncodedValue) {
  const std::string source = "https://api/v1/payers?state={STATE}&city={CITY}&again={STATE}&other={PAYER}";
  // Every occurrence of a named placeholder is replaced, and placeholders with no value ({PAYER})
  // stay as they are. The inserted text is encoded, so a "{STATE}" inside a value becomes
  // %7BSTATE%7D and is not expanded again.
  EXPECT_EQ(filledOptionsSourceURL(source, {{"STATE", "JAL"}, {"CITY", "San Pedro/1?x#{STATE}"}}),
            "https://api/v1/payers?state=JAL&city=San%20Pedro%2F1%3Fx%23%7BSTATE%7D&again=JAL&other={PAYER}");
  EXPECT_EQ(filledOptionsSourceURL(source, {}), source);
}

}  // namespace
}  // namespace tivaro
