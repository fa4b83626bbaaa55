/*
 * Builds the review's money texts by joining the currency symbol, an amount text taken from the
 * quote, a blank and an ISO code. Without a quote each returns a single blank, except the rate
 * text.
 */
#include "features/review/transfer_review_amounts.hpp"

namespace tivaro {

std::string reviewSendText(const std::optional<Quote>& quote) {
  if (!quote) return " ";
  const Currency& currency = quote->sendAmount.currency;
  return currency.symbol + quote->formattedSendAmount() + " " + currency.iso3Code;
}

std::string reviewFeeText(const std::optional<Quote>& quote) {
  if (!quote) return " ";
  const Currency& currency = quote->sendAmount.currency;
  return currency.symbol + quote->feeText(false) + " " + currency.iso3Code;
}

// The send currency's symbol and code frame the total, although the number is read from totalCost.
std::string reviewTotalText(const std::optional<Quote>& quote) {
  if (!quote) return " ";
  const Currency& currency = quote->sendAmount.currency;
  return currency.symbol + formatDecimal(quote->totalCost.value / 100, 2) + " " + currency.iso3Code;
}

// Unlike the other texts, this returns an empty string rather than a blank when there is no quote.
std::string reviewRateText(const std::optional<Quote>& quote) { return quote ? formatDecimal(quote->rate, 4) : ""; }

std::string reviewReceiveText(const std::optional<Quote>& quote) {
  if (!quote) return " ";
  const Currency& currency = quote->receiveAmount.currency;
  return currency.symbol + quote->formattedReceiveAmount(false, false) + " " + currency.iso3Code;
}

}  // namespace tivaro
