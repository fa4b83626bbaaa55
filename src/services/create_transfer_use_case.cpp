/*
 * Turns a confirmed quote, corridor, recipient and cash-pickup choices into one transfer request
 * and passes it to the repository; the amount text is re-read in minor units and the fee
 * truncated, both falling back to 0 on input that cannot be held.
 */
#include "services/create_transfer_use_case.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "platform/text/number_format.hpp"

namespace tivaro {
namespace {

// A whole minor-unit value; 0 when it cannot be held.
std::int64_t truncatedMinorUnits(double value) {
  const double truncated = std::trunc(value);
  // The bound stays just inside the int64 range (about 9.22e18), so the cast below cannot
  // overflow; NaN and infinities also give 0.
  if (!std::isfinite(truncated) || truncated < -9.2e18 || truncated > 9.2e18) return 0;
  return static_cast<std::int64_t>(truncated);
}

}  // namespace

std::int64_t minorUnitsOfAmountText(std::string_view amountText, std::int64_t decimalPlaces) {
  std::string text(amountText);
  // A comma decimal separator is read as a point: "100,50" parses as 100.5.
  std::replace(text.begin(), text.end(), ',', '.');
  const double value = platform::parseDecimal(text).value_or(0);
  // A currency never has more places than a double can hold; keep the formatter in range.
  const int places = static_cast<int>(std::clamp<std::int64_t>(decimalPlaces, 0, 15));
  platform::DecimalFormatter formatter;
  formatter.minimumFractionDigits = places;
  formatter.maximumFractionDigits = places;
  // Grouping is off so that no thousands separator survives into the digits; only decimal
  // separators are stripped next.
  formatter.usesGroupingSeparator = false;
  std::string written = formatter.formatOrFixed(value);
  std::erase_if(written, [](char c) { return c == '.' || c == ','; });
  // Example with 2 places: 100.5 is written "100.50", stripped to "10050", giving 10050;
  // unreadable text parses as 0 and comes out 0.
  return platform::parseInteger(written).value_or(0);
}

std::vector<Tivaro::RequestField> makeRequestFields(const std::vector<CashPickupFields>& fromCashPickup) {
  std::vector<Tivaro::RequestField> fields;
  fields.reserve(fromCashPickup.size());
  for (const auto& entry : fromCashPickup) {
    const auto& option = entry.selectedOption;
    // Without a chosen option the field still goes out, with empty type, value and display name.
    fields.emplace_back(entry.id, entry.label, option ? option->type : std::string(),
                        option ? option->value : std::string(), option ? option->displayName : std::string());
  }
  return fields;
}

CreateTransferUseCase::CreateTransferUseCase(std::shared_ptr<TransferRepositoryProtocol> repository)
    : repository_(std::move(repository)) {}

APIPublisher<std::string> CreateTransferUseCase::execute(const Quote& quote, bool quoteByReceive,
                                                         const Corridor& corridor, const RecipientData& recipient,
                                                         const std::optional<RecipientAccount>& account,
                                                         const std::vector<Tivaro::RequestField>& fields,
                                                         const std::optional<std::string>& sourceAccountId) {
  const std::string quoteBy = quoteByReceive ? "RECEIVE_AMOUNT" : "SEND_AMOUNT";
  const Amount& converted = quoteByReceive ? quote.receiveAmount : quote.sendAmount;
  const std::string amountText = quoteByReceive ? quote.formattedReceiveAmount(false, false) : quote.formattedSendAmount();
  const auto& currencies = quoteByReceive ? corridor.destinationCurrency : corridor.sourceCurrency;
  // A corridor without a currency on this side would read "100.50" as 0: the amount's own
  // currency tells its places instead.
  const std::int64_t places = currencies.empty() ? converted.currency.decimalPlaces : currencies.front().decimalPlaces;
  const std::int64_t amount = minorUnitsOfAmountText(amountText, places);
  // Only the first adjustment counts; a value of 3.99 would become a fee of 3.
  const std::int64_t fee = quote.adjustments.empty() ? 0 : truncatedMinorUnits(quote.adjustments.front().amount.value);

  // An empty field list is sent as absent, not as an empty list; a missing quote-history id
  // becomes the empty text.
  auto request = std::make_shared<Tivaro::TransferRequest>(
      quote.destinationCountryISO3Code, quote.destinationCurrencyISO3Code, quote.sourceCurrencyIso3Code,
      quote.transferMethod, quoteBy, amount, fee, recipient.recipientId,
      account ? account->recipientAccountId : std::nullopt,
      fields.empty() ? std::nullopt : std::optional<std::vector<Tivaro::RequestField>>(fields),
      quote.quoteHistoryId.value_or(std::string()), sourceAccountId);
  return repository_->createTransfer(std::move(request));
}

}  // namespace tivaro
