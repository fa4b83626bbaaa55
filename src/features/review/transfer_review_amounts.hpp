#pragma once
// The money texts of the review's amount cards, each a plain function of the quote under review.
// Without a quote every part taken from it is the empty text and the joining blanks stay (the
// send text is then " "). Numbers follow the current locale.
#include <optional>
#include <string>

#include "model/quote.hpp"

namespace tivaro {

// Send symbol, the send amount with its currency's places (not grouped), a blank, the send code.
std::string reviewSendText(const std::optional<Quote>& quote);
// Send symbol, the first adjustment with its own currency's places ("0.00" without one), a blank,
// the send code. Later adjustments are not shown.
std::string reviewFeeText(const std::optional<Quote>& quote);
// Send symbol, `totalCost.value` / 100 with 2 grouped places whatever the currencies, a blank,
// the send code (not the total's own currency).
std::string reviewTotalText(const std::optional<Quote>& quote);
// The rate with exactly 4 grouped places, no symbol or code.
std::string reviewRateText(const std::optional<Quote>& quote);
// Receive symbol, the receive amount with its currency's places (not grouped), a blank, the
// receive code.
std::string reviewReceiveText(const std::optional<Quote>& quote);

}  // namespace tivaro
