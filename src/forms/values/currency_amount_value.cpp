/*
 * Keeps an amount's currency, text and error message as published properties; setAmount notes an
 * edit when the text differs, before storing it.
 */
#include "forms/values/currency_amount_value.hpp"

#include <utility>

namespace tivaro {

CurrencyAmountValue::CurrencyAmountValue(std::optional<Currency> currency, std::string amount,
                                         std::string customErrorMessage)
    : currency_(std::move(currency)), amount_(std::move(amount)), customErrorMessage_(std::move(customErrorMessage)) {
  relay(currency_, amount_, customErrorMessage_);
}

void CurrencyAmountValue::setAmount(std::string amount) {
  noteEdit(amount_.get(), amount);
  amount_.set(std::move(amount));
}

}  // namespace tivaro
