#pragma once
// The four summary lines of one quote (arrival time, fee, total paid, amount received), each a
// label on the left and its value on the right. The start-transfer page shows them under the
// delivery-method card, the quote selection sheet inside each quoted card. The superscripts on
// the first two labels point at footnotes that those containers print.
#include <string>

#include "model/quote.hpp"
#include "platform/ui/node.hpp"

namespace tivaro {

// `key` in the secondary text colour on the left; `value` trailing-aligned on the right, wrapping
// onto at most 5 lines and never squeezed vertically. 16 points of horizontal padding.
platform::Node QuoteKeyValue(std::string key, std::string value);

// The four rows, 12 apart, with `verticalPadding` above and below.
platform::Node QuoteAdjusmentsView(const Quote& quote, double verticalPadding);

}  // namespace tivaro
