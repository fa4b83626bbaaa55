/*
 * Tests locale-aware decimal formatting and locale-independent number text. DecimalFormatter takes
 * a locale, minimum and maximum fraction digits and a grouping flag, and an empty locale follows
 * the current one. formatFixed writes with printf-style rounding in the C locale. parseDecimal and
 * parseInteger accept only a whole string with no spaces, and shortestDecimalText gives the
 * shortest text that reads back as the same double.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/text/locale.hpp"
#include "platform/text/number_format.hpp"

namespace tivaro::platform {

TEST(DecimalFormatter, LocalesGroupingAndHalfEvenRounding) {
  struct Case {
    const char* locale;
    double value;
    // Fraction digit bounds: the cases show a maximum below the minimum raised to the minimum, and
    // negative counts treated as zero.
    int minDigits, maxDigits;
    bool grouping;
    const char* expected;
  };
  // Ties round to even: 0.125 gives 0.12, 0.375 gives 0.38, 2.5 gives 2 and 3.5 gives 4. These
  // values are exact in binary, so they are true ties.
  const Case cases[] = {
      {"en_US", 1234.5, 2, 2, true, "1,234.50"},
      {"es_MX", 1234.5, 2, 2, true, "1,234.50"},
      {"de_DE", 1234.5, 2, 2, true, "1.234,50"},
      {"en_US", 1234.5, 2, 2, false, "1234.50"},
      {"es_MX", 1234.5, 2, 2, false, "1234.50"},
      {"de_DE", 1234.5, 2, 2, false, "1234,50"},
      {"en_US", 1234567.891, 0, 3, true, "1,234,567.891"},
      {"de_DE", 1234567.0, 0, 3, true, "1.234.567"},
      {"es_ES", 1234.5, 1, 1, true, "1234,5"},  // Spanish groups from five integer digits
      {"es_ES", 12345.5, 1, 1, true, "12.345,5"},
      {"en_US", 0.125, 2, 2, true, "0.12"},  // ties go to the even digit
      {"en_US", 0.375, 2, 2, true, "0.38"},
      {"en_US", 2.5, 0, 0, true, "2"},
      {"en_US", 3.5, 0, 0, true, "4"},
      {"en_US", -2.5, 0, 0, true, "-2"},
      {"en_US", 17.5, 4, 4, true, "17.5000"},
      {"en_US", 0.000123, 4, 4, true, "0.0001"},
      {"en_US", 12.5, 0, 2, true, "12.5"},
      {"en_US", 1.5, 2, 0, true, "1.50"},  // a maximum below the minimum counts as the minimum
      {"en_US", 7, -3, -1, true, "7"},     // negative counts as zero
  };
  for (const auto& c : cases) {
    const DecimalFormatter formatter{c.locale, c.minDigits, c.maxDigits, c.grouping};
    EXPECT_EQ(formatter.format(c.value), c.expected) << c.locale << " " << c.value;
    // formatOrFixed must give the same text as format for every case here.
    EXPECT_EQ(formatter.formatOrFixed(c.value), c.expected) << c.locale << " " << c.value;
  }
}

TEST(DecimalFormatter, EmptyLocaleFollowsTheCurrentLocale) {
  // Only the minimum is set, so the locale stays empty and is read at each call.
  const DecimalFormatter formatter{.minimumFractionDigits = 1};
  {
    ScopedLocale locale("de_DE");
    EXPECT_EQ(formatter.format(1234.5), "1.234,5");
  }
  {
    ScopedLocale locale("en_US");
    EXPECT_EQ(formatter.format(1234.5), "1,234.5");
    // 0.0001 rounds to zero at three digits and is padded to the one-digit minimum.
    EXPECT_EQ(formatter.format(0.0001), "0.0");  // default maximum: three digits
  }
}

TEST(DecimalFormatter, SeparatorsPerLocale) {
  struct Case {
    const char* locale;
    const char* decimal;
    const char* grouping;
  };
  // Currency separators are expected to equal the plain ones in each of these locales.
  for (const Case& c : {Case{"en_US", ".", ","}, Case{"es_MX", ".", ","}, Case{"de_DE", ",", "."}}) {
    const DecimalFormatter formatter{c.locale};
    EXPECT_EQ(formatter.decimalSeparator(), c.decimal) << c.locale;
    EXPECT_EQ(formatter.groupingSeparator(), c.grouping) << c.locale;
    EXPECT_EQ(formatter.currencyDecimalSeparator(), c.decimal) << c.locale;
    EXPECT_EQ(formatter.currencyGroupingSeparator(), c.grouping) << c.locale;
  }
}

TEST(NumberText, FormatFixedIsPrintfStyleInTheCLocale) {
  EXPECT_EQ(formatFixed(1234.5, 2), "1234.50");
  EXPECT_EQ(formatFixed(0.125, 2), "0.12");
  EXPECT_EQ(formatFixed(2.5, 0), "2");
  EXPECT_EQ(formatFixed(1.005, 2), "1.00");  // 1.005 is slightly below in binary
  EXPECT_EQ(formatFixed(-0.0, 1), "-0.0");
  // A negative digit count is treated as zero, so 3.7 rounds to 4.
  EXPECT_EQ(formatFixed(3.7, -1), "4");
  // 1e300 is written out in full with no exponent: 301 integer digits and no point.
  EXPECT_EQ(formatFixed(1e300, 0).size(), 301u);
}

TEST(NumberText, StrictDecimalParsing) {
  struct Case {
    const char* text;
    std::optional<double> value;
  };
  // Signs, a missing integer or fraction part, and exponents are accepted. Spaces, commas, hex,
  // inf, nan, a second sign and values that overflow a double are rejected.
  const Case cases[] = {
      {"12.5", 12.5},  {"+3", 3.0},           {"-0.5", -0.5},         {".5", 0.5},
      {"5.", 5.0},     {"1e3", 1000.0},       {"007", 7.0},           {"1,5", std::nullopt},
      {" 1", std::nullopt}, {"1 ", std::nullopt}, {"", std::nullopt}, {"abc", std::nullopt},
      {"12a", std::nullopt}, {"inf", std::nullopt}, {"nan", std::nullopt}, {"0x10", std::nullopt},
      {"1e999", std::nullopt}, {"+-1", std::nullopt}, {"--1", std::nullopt}, {"+", std::nullopt},
      {"-", std::nullopt}, {".", std::nullopt}, {"1e", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(parseDecimal(c.text), c.value) << '"' << c.text << '"';
}

TEST(NumberText, StrictIntegerParsing) {
  EXPECT_EQ(parseInteger("123"), 123);
  EXPECT_EQ(parseInteger("+7"), 7);
  // The smallest int64 parses, while one more than the largest is rejected rather than wrapped.
  EXPECT_EQ(parseInteger("-9223372036854775808"), std::numeric_limits<int64_t>::min());
  EXPECT_EQ(parseInteger("9223372036854775808"), std::nullopt);
  for (const char* bad : {"1.0", "1e3", " 1", "1 ", "", "-", "+-1", "x"}) {
    EXPECT_EQ(parseInteger(bad), std::nullopt) << '"' << bad << '"';
  }
}

TEST(NumberText, ShortestRoundTripTextAlwaysHasAFraction) {
  struct Case {
    double value;
    const char* text;
  };
  // Whole numbers gain .0. Very small or very large magnitudes use exponent form with a signed, at
  // least two-digit exponent, for example 1e-05 and 1e+20.
  const Case cases[] = {
      {120, "120.0"},
      {90.5, "90.5"},
      {61, "61.0"},
      {0.1, "0.1"},
      {0.0, "0.0"},
      {-0.0, "-0.0"},
      {-2.5, "-2.5"},
      {1.0 / 3, "0.3333333333333333"},
      {123456789012345.0, "123456789012345.0"},
      {0.0001, "0.0001"},
      {0.00001, "1e-05"},
      {1.5e-7, "1.5e-07"},
      {1e20, "1e+20"},
      {5e-324, "5e-324"},
      {std::nan(""), "nan"},
      {std::numeric_limits<double>::infinity(), "inf"},
      {-std::numeric_limits<double>::infinity(), "-inf"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(shortestDecimalText(c.value), c.text);
    if (std::isfinite(c.value)) {
      // Reading the text back with strtod must give the same double. NaN and the infinities are
      // skipped, since NaN never compares equal to itself.
      EXPECT_EQ(std::strtod(shortestDecimalText(c.value).c_str(), nullptr), c.value);
    }
  }
}

}  // namespace tivaro::platform
