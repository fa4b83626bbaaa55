#pragma once
// An amount being typed with its currency and an error text to show beside it.
#include <optional>
#include <string>

#include "forms/values/observable_value.hpp"
#include "model/currency.hpp"
#include "platform/async/published.hpp"

namespace tivaro {

class CurrencyAmountValue final : public ObservableValue {
 public:
  CurrencyAmountValue(std::optional<Currency> currency, std::string amount, std::string customErrorMessage);

  const std::optional<Currency>& currency() const { return currency_.get(); }
  void setCurrency(std::optional<Currency> currency) { currency_.set(std::move(currency)); }

  const std::string& amount() const { return amount_.get(); }
  platform::Stream<std::string> amountPublisher() const { return amount_.publisher(); }
  // An amount that differs from the current one marks the object edited.
  void setAmount(std::string amount);

  const std::string& customErrorMessage() const { return customErrorMessage_.get(); }
  void setCustomErrorMessage(std::string message) { customErrorMessage_.set(std::move(message)); }

  // Two values are equal when their amount texts are.
  friend bool operator==(const CurrencyAmountValue& a, const CurrencyAmountValue& b) { return a.amount() == b.amount(); }

 private:
  platform::Published<std::optional<Currency>> currency_;
  platform::Published<std::string> amount_;
  platform::Published<std::string> customErrorMessage_;
};

}  // namespace tivaro
