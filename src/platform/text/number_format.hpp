#pragma once
// Number texts: locale-aware decimal formatting (ICU), fixed-point printing, strict parsing and
// the shortest round-trip text of a double. Plain data in and out; ICU stays in the .cpp.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tivaro::platform {

// A decimal-style number formatter. Rounds half to even. The settings are plain fields, read at
// each call, so one value can be adjusted and reused. Safe to share between threads while unchanged.
struct DecimalFormatter {
  std::string locale{};  // ICU locale id; empty: currentLocale() at the time of the call
  int minimumFractionDigits = 0;
  int maximumFractionDigits = 3;  // a maximum below the minimum counts as the minimum
  bool usesGroupingSeparator = true;  // grouping as the locale groups (es: not below 10 000)

  // The number as text ("1,234.5" in en_US, "1.234,5" in de_DE); nothing when ICU cannot format it.
  std::optional<std::string> format(double value) const;
  // format(), or formatFixed(value, maximum fraction digits) when that gives nothing.
  std::string formatOrFixed(double value) const;

  // The locale's symbols ("." and "," in en_US and es_MX, "," and "." in de_DE).
  std::string decimalSeparator() const;
  std::string groupingSeparator() const;
  std::string currencyDecimalSeparator() const;
  std::string currencyGroupingSeparator() const;
};

// printf-style "%.Nf": fixed point with `fractionDigits` digits, always with "." and never
// grouped, whatever the process locale. Negative digit counts count as 0.
std::string formatFixed(double value, int fractionDigits);

// Reads a whole text as a number in the C locale: an optional sign, digits with an optional
// "." fraction, an optional exponent. Blanks, other characters, hexadecimal, "inf", "nan" and
// values beyond the double range give nothing.
std::optional<double> parseDecimal(std::string_view text);
// Reads a whole text as a signed 64-bit decimal integer (optional sign, digits only).
std::optional<int64_t> parseInteger(std::string_view text);

// The shortest decimal text that reads back as the same double, always with a fraction part:
// 120 -> "120.0", 90.5 -> "90.5", 0.1 -> "0.1". Magnitudes below 1e-4 or above 2^54 use the
// exponent form ("1e-05"); non-finite values give "nan", "inf" and "-inf".
std::string shortestDecimalText(double value);

}  // namespace tivaro::platform
