#include "model/digits_to_amount_text.hpp"

#include <cmath>

#include "platform/text/regex.hpp"

namespace tivaro {

std::string digitsToAmountText(std::string_view typed, const platform::DecimalFormatter& formatter) {
  static const auto nonDigits = platform::Regex::compile("[^0-9]");
  if (!nonDigits) return {};
  const std::string digits = nonDigits->replaceAll(typed, "");
  // More digits than a double can hold count as nothing typed.
  const double number = digits.empty() ? 0.0 : platform::parseDecimal(digits).value_or(0.0);
  const double amount = number / std::pow(10.0, formatter.maximumFractionDigits);
  if (amount == 0) return {};
  return formatter.format(amount).value_or(std::string());
}

}  // namespace tivaro
