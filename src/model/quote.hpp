#pragma once
// The platform's offer for one transfer, the small records it is made of, and the texts the
// screens show for it. Amounts are held in minor units of their currency.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/currency.hpp"
#include "model/transfer_details.hpp"
#include "platform/data/json.hpp"

namespace tivaro {

// The number in the current locale with exactly `fractionDigits` digits, grouped (1234.5 with 2
// digits: "1,234.50" in en_US), rounding half to even; the empty text when it cannot be formatted.
std::string formatDecimal(double value, int fractionDigits);

// A sum of money in minor units of its currency (10000 with 2 decimal places is 100.00).
struct Amount {
  double value = 0;
  Currency currency;

  static platform::JsonResult<Amount> decode(const platform::JsonReader& reader);
  void encode(platform::JsonWriter& writer) const;
};

// One fee line; a quote's first one is its transfer fee.
struct Adjustment {
  std::string label;
  Amount amount;

  static platform::JsonResult<Adjustment> decode(const platform::JsonReader& reader);
  void encode(platform::JsonWriter& writer) const;
};

// The promised delivery time. Only `id` drives the texts; `name` is the platform's own wording.
struct DeliverySLA {
  std::string id;
  std::string name;

  static platform::JsonResult<DeliverySLA> decode(const platform::JsonReader& reader);
  void encode(platform::JsonWriter& writer) const;
};

struct Disclosure {
  std::string dummy;

  static platform::JsonResult<Disclosure> decode(const platform::JsonReader& reader);
  void encode(platform::JsonWriter& writer) const;
};

struct Quote {
  static constexpr bool isLoggableModel = true;

  // Which amount a quote was asked for. Not a key of the quote itself: the quote request, the
  // flow state and the transfer request carry it.
  enum class QuoteType { sendAmount, receiveAmount };

  std::optional<std::string> requestId;
  std::string sourceCurrencyIso3Code;
  std::string destinationCountryISO3Code;
  std::string destinationCurrencyISO3Code;
  Amount sendAmount;
  Amount receiveAmount;
  double rate = 0;  // destination units per one source unit, in major units
  std::vector<Adjustment> adjustments;
  Amount totalCost;
  std::vector<Disclosure> disclosures;
  DeliverySLA deliverySLA;
  std::optional<std::string> quoteHistoryId;
  std::string transferMethod;  // a delivery-method id such as "BANK_ACCOUNT"

  static platform::JsonResult<Quote> decode(const platform::JsonReader& reader);
  void encode(platform::JsonWriter& writer) const;

  // The send amount in major units with its currency's decimal places, never grouped, in the
  // current locale. The create-transfer use case reads this text back as the amount it sends.
  std::string formattedSendAmount() const;
  // The receive amount the same way, optionally with the currency's symbol in front and a blank
  // and the destination currency code behind.
  std::string formattedReceiveAmount(bool withSymbol, bool withCurrencyCode) const;
  // "$1 USD = " + receive symbol + rate with 4 digits + " " + destination currency code. The
  // "$1 USD" prefix is the platform's wording whatever the source currency.
  std::string exchangeRateText() const;
  // The first adjustment in major units, sign kept ("0.00" without adjustments); with the flag,
  // framed by the send currency's symbol and the source currency code.
  std::string feeText(bool withCurrency) const;
  // The localised delivery time for a known `deliverySLA.id`, else the empty text.
  std::string deliveryTimeText() const;
  // The destination country's name in the selected language, or its code when unlisted.
  std::string destinationCountryName() const;
  // The seven summary rows of a receipt (country, method, amounts, rate, fee, total) followed by
  // `appended`.
  std::vector<TransferDetails> receiptRows(const std::vector<TransferDetails>& appended = {}) const;
};

constexpr auto jsonEnumCases(Quote::QuoteType) {
  using C = platform::JsonEnumCase<Quote::QuoteType>;
  return std::array{C{"SEND_AMOUNT", Quote::QuoteType::sendAmount},
                    C{"RECEIVE_AMOUNT", Quote::QuoteType::receiveAmount}};
}

// "SEND_AMOUNT" or "RECEIVE_AMOUNT".
std::string_view rawValue(Quote::QuoteType type);
// The case of an exact text; nothing for any other text.
std::optional<Quote::QuoteType> quoteTypeFromRawValue(std::string_view text);

}  // namespace tivaro
