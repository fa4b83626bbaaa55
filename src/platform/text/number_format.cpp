/*
 * Formats decimals through ICU number formatters cached per thread. Doubles are printed, parsed
 * and round-tripped with the C++ charconv functions, so the process locale plays no part.
 * DecimalFormatter::format resolves the locale, clamps the digit counts, and reuses or builds a
 * formatter for that combination. formatOrFixed falls back to formatFixed when ICU gives nothing.
 * The separator getters build a fresh symbol table for the locale on each call.
 */
#include "platform/text/number_format.hpp"

#include <unicode/dcfmtsym.h>
#include <unicode/locid.h>
#include <unicode/numberformatter.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <unordered_map>

#include "platform/text/locale.hpp"

namespace tivaro::platform {
namespace {

// ICU's limit on fraction digits.
constexpr int kMaxFractionDigits = 999;

icu::Locale numberLocaleOf(const DecimalFormatter& formatter) {
  return icu::Locale(formatter.locale.empty() ? currentLocale().c_str() : formatter.locale.c_str());
}

std::string symbol(const DecimalFormatter& formatter, icu::DecimalFormatSymbols::ENumberFormatSymbol which) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::DecimalFormatSymbols symbols(numberLocaleOf(formatter), status);
  // A symbol table that fails to load gives an empty text, not a guessed separator.
  if (U_FAILURE(status)) return {};
  std::string out;
  symbols.getSymbol(which).toUTF8String(out);
  return out;
}

// A single leading "+" is accepted as the platform's number parsing does; from_chars does not.
std::string_view withoutPlus(std::string_view text) {
  // Exactly one plus is removed, and only when something other than a sign follows. "+5" reads as
  // "5", while "+", "++5" and "+-5" are left for from_chars to reject.
  if (text.size() > 1 && text[0] == '+' && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
  return text;
}

}  // namespace

std::optional<std::string> DecimalFormatter::format(double value) const {
  const int minimum = std::clamp(minimumFractionDigits, 0, kMaxFractionDigits);
  // The maximum is raised to the minimum, so minimum 2 with maximum 1 formats with exactly 2
  // fraction digits.
  const int maximum = std::clamp(maximumFractionDigits, minimum, kMaxFractionDigits);
  // ICU formatters by locale and settings, per thread: setting one up loads the locale's data,
  // which costs far more than formatting, and a list formats an amount per row on every render.
  thread_local std::unordered_map<std::string, icu::number::LocalizedNumberFormatter> formatters;
  // The key names the resolved locale, so a change of currentLocale() selects another entry. In
  // de_DE with default settings it reads "de_DE|0|3|g".
  std::string key = locale.empty() ? currentLocale() : locale;
  key += '|';
  key += std::to_string(minimum);
  key += '|';
  key += std::to_string(maximum);
  key += usesGroupingSeparator ? "|g" : "|n";
  auto it = formatters.find(key);
  if (it == formatters.end()) {
    // At 64 entries the whole per-thread cache is dropped rather than one entry evicted, which
    // bounds memory when many locales or digit settings pass through.
    if (formatters.size() >= 64) formatters.clear();
    it = formatters
             .emplace(std::move(key), icu::number::NumberFormatter::withLocale(numberLocaleOf(*this))
                                          .precision(icu::number::Precision::minMaxFraction(minimum, maximum))
                                          .roundingMode(UNUM_ROUND_HALFEVEN)
                                          .grouping(usesGroupingSeparator ? UNUM_GROUPING_AUTO : UNUM_GROUPING_OFF))
             .first;
  }
  const auto& formatter = it->second;
  UErrorCode status = U_ZERO_ERROR;
  const icu::number::FormattedNumber formatted = formatter.formatDouble(value, status);
  const icu::UnicodeString text = formatted.toString(status);
  if (U_FAILURE(status) || text.isEmpty()) return std::nullopt;
  std::string out;
  text.toUTF8String(out);
  return out;
}

std::string DecimalFormatter::formatOrFixed(double value) const {
  if (auto text = format(value)) return *std::move(text);
  // Uses the larger digit count, matching format()'s rule that a maximum below the minimum counts
  // as the minimum. formatFixed clamps it to 0..999.
  return formatFixed(value, std::max(minimumFractionDigits, maximumFractionDigits));
}

std::string DecimalFormatter::decimalSeparator() const {
  return symbol(*this, icu::DecimalFormatSymbols::kDecimalSeparatorSymbol);
}

std::string DecimalFormatter::groupingSeparator() const {
  return symbol(*this, icu::DecimalFormatSymbols::kGroupingSeparatorSymbol);
}

std::string DecimalFormatter::currencyDecimalSeparator() const {
  return symbol(*this, icu::DecimalFormatSymbols::kMonetarySeparatorSymbol);
}

std::string DecimalFormatter::currencyGroupingSeparator() const {
  return symbol(*this, icu::DecimalFormatSymbols::kMonetaryGroupingSeparatorSymbol);
}

std::string formatFixed(double value, int fractionDigits) {
  const int digits = std::clamp(fractionDigits, 0, kMaxFractionDigits);
  // Up to 309 integer digits, a sign, a point and the fraction.
  std::string out(static_cast<std::size_t>(digits) + 320, '\0');
  const auto result = std::to_chars(out.data(), out.data() + out.size(), value, std::chars_format::fixed, digits);
  if (result.ec != std::errc()) return {};
  out.resize(static_cast<std::size_t>(result.ptr - out.data()));
  return out;
}

std::optional<double> parseDecimal(std::string_view text) {
  text = withoutPlus(text);
  if (text.empty()) return std::nullopt;
  double value = 0;
  // from_chars rejects leading blanks and plus signs, and rejects hexadecimal under the general
  // format. It does accept "inf" and "nan", which the finite check then refuses. "1e400" is out of
  // range and gives nothing, and so does "1.5x", because parsing stops before the end.
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

std::optional<int64_t> parseInteger(std::string_view text) {
  text = withoutPlus(text);
  if (text.empty()) return std::nullopt;
  int64_t value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value, 10);
  // A value beyond the 64-bit range reports result_out_of_range, and "12a" stops before the end;
  // both give nothing.
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

std::string shortestDecimalText(double value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  const double magnitude = std::fabs(value);
  // Zero stays in fixed form, so 0 prints "0.0" and -0 prints "-0.0". Exactly 1e-4 and exactly
  // 2^54 are still fixed; only values strictly outside that range switch.
  const bool exponentForm = magnitude != 0 && (magnitude < 1e-4 || magnitude > 0x1.0p54);
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                    exponentForm ? std::chars_format::scientific : std::chars_format::fixed);
  std::string out(buffer, result.ptr);
  // Without a precision, to_chars gives the shortest round-trip digits. So 120 prints "120" and
  // needs the added fraction, while the exponent form is left as it is.
  if (!exponentForm && out.find('.') == std::string::npos) out += ".0";
  return out;
}

}  // namespace tivaro::platform
