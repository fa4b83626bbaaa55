#pragma once
// An amount typed as digits, shown through a number formatter: the digits are minor units of the
// formatter's maximum fraction digits ("12a34" with two gives the formatter's text for 12.34).
#include <string>
#include <string_view>

#include "platform/text/number_format.hpp"

namespace tivaro {

// Every character but 0-9 is dropped; no digits, or only zeros, give the empty text.
std::string digitsToAmountText(std::string_view typed, const platform::DecimalFormatter& formatter);

}  // namespace tivaro
