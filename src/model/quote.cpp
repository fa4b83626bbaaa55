/*
 * Decodes and encodes a quote and its parts, and builds the texts the screens show for it. Amounts
 * arrive in minor units. majorUnits divides them by ten to the currency's decimal places, and the
 * formatters then print exactly that many fraction digits. The send and receive texts use the
 * ungrouped helper, while the rate, fee and total go through the grouped formatDecimal.
 * receiptRows joins all of these with localised labels. Delivery times map the SLA id to a
 * localisation key through a fixed table.
 */
#include "model/quote.hpp"

#include <cmath>

#include "core/localization.hpp"
#include "model/country.hpp"
#include "model/transfer_method_display_text.hpp"
#include "platform/text/number_format.hpp"

namespace tivaro {
namespace {

// Decimal places as a digit count for the formatters (they clamp to what they support).
int fractionDigitsOf(const Currency& currency) {
  // Negative places give 0 digits and places above 999 are capped at 999, so the narrowing cast
  // stays in range.
  if (currency.decimalPlaces < 0) return 0;
  if (currency.decimalPlaces > 999) return 999;
  return static_cast<int>(currency.decimalPlaces);
}

double majorUnits(const Amount& amount) {
  // Example: value 12345 with 2 decimal places gives 12345 / 100 = 123.45.
  return amount.value / std::pow(10.0, static_cast<double>(amount.currency.decimalPlaces));
}

// An amount in major units with its currency's places, without grouping, in the current locale;
// printf-style fixed notation when the formatter gives nothing.
std::string ungroupedAmountText(const Amount& amount) {
  platform::DecimalFormatter formatter;
  formatter.minimumFractionDigits = fractionDigitsOf(amount.currency);
  // Minimum and maximum are equal, so the text pads with zeros. For example, 100 in a 2-place
  // currency prints "1.00".
  formatter.maximumFractionDigits = formatter.minimumFractionDigits;
  formatter.usesGroupingSeparator = false;
  return formatter.formatOrFixed(majorUnits(amount));
}

struct DeliveryTimeKey {
  std::string_view id;
  std::string_view key;
};

// Maps deliverySLA.id to the localisation key of its text. Any id not listed here gets no text.
constexpr DeliveryTimeKey kDeliveryTimeKeys[] = {
    {"INSTANT", "tvk_sla_seconds"},
    {"TEN_MINUTES", "tvk_sla_10_minutes"},
    {"THIRTY_MINUTES", "tvk_sla_30_minutes"},
    {"SAME_BUSINESS_DAY", "tvk_sla_same_business_day"},
    {"NEXT_BUSINESS_DAY", "tvk_sla_next_business_day"},
    {"TWO_BUSINESS_DAYS", "tvk_sla_1_to_2_business_days"},
    {"FIVE_BUSINESS_DAYS", "tvk_sla_1_to_5_business_days"},
    {"THIRTY_MINUTES_TO_TWO_BUSINESS_DAYS", "tvk_sla_between_30_minutes_and_2_business_days"},
};

}  // namespace

std::string formatDecimal(double value, int fractionDigits) {
  platform::DecimalFormatter formatter;  // the current locale, read now
  formatter.minimumFractionDigits = fractionDigits;
  formatter.maximumFractionDigits = fractionDigits;
  formatter.usesGroupingSeparator = true;
  // A failed format gives the empty text, not the fixed-notation fallback that ungroupedAmountText
  // uses.
  return formatter.format(value).value_or(std::string());
}

platform::JsonResult<Amount> Amount::decode(const platform::JsonReader& reader) {
  Amount amount;
  // value is read as a double, so fractional minor units survive decoding.
  amount.value = reader.required<double>("value");
  amount.currency = reader.required<Currency>("currency");
  return reader.finish(std::move(amount));
}

void Amount::encode(platform::JsonWriter& writer) const {
  writer.put("value", value);
  writer.put("currency", currency);
}

platform::JsonResult<Adjustment> Adjustment::decode(const platform::JsonReader& reader) {
  Adjustment adjustment;
  adjustment.label = reader.required<std::string>("label");
  adjustment.amount = reader.required<Amount>("amount");
  return reader.finish(std::move(adjustment));
}

void Adjustment::encode(platform::JsonWriter& writer) const {
  writer.put("label", label);
  writer.put("amount", amount);
}

platform::JsonResult<DeliverySLA> DeliverySLA::decode(const platform::JsonReader& reader) {
  DeliverySLA sla;
  sla.id = reader.required<std::string>("id");
  sla.name = reader.required<std::string>("name");
  return reader.finish(std::move(sla));
}

void DeliverySLA::encode(platform::JsonWriter& writer) const {
  writer.put("id", id);
  writer.put("name", name);
}

platform::JsonResult<Disclosure> Disclosure::decode(const platform::JsonReader& reader) {
  Disclosure disclosure;
  disclosure.dummy = reader.required<std::string>("dummy");
  return reader.finish(std::move(disclosure));
}

void Disclosure::encode(platform::JsonWriter& writer) const { writer.put("dummy", dummy); }

platform::JsonResult<Quote> Quote::decode(const platform::JsonReader& reader) {
  Quote quote;
  // Only requestId and quoteHistoryId may be absent. Every other key must be present, the
  // adjustments and disclosures lists included.
  quote.requestId = reader.optional<std::string>("requestId");
  quote.sourceCurrencyIso3Code = reader.required<std::string>("sourceCurrencyIso3Code");
  quote.destinationCountryISO3Code = reader.required<std::string>("destinationCountryISO3Code");
  quote.destinationCurrencyISO3Code = reader.required<std::string>("destinationCurrencyISO3Code");
  quote.sendAmount = reader.required<Amount>("sendAmount");
  quote.receiveAmount = reader.required<Amount>("receiveAmount");
  quote.rate = reader.required<double>("rate");
  quote.adjustments = reader.required<std::vector<Adjustment>>("adjustments");
  quote.totalCost = reader.required<Amount>("totalCost");
  quote.disclosures = reader.required<std::vector<Disclosure>>("disclosures");
  quote.deliverySLA = reader.required<DeliverySLA>("deliverySLA");
  quote.quoteHistoryId = reader.optional<std::string>("quoteHistoryId");
  quote.transferMethod = reader.required<std::string>("transferMethod");
  return reader.finish(std::move(quote));
}

void Quote::encode(platform::JsonWriter& writer) const {
  // Uses the same key names that decode reads.
  writer.put("requestId", requestId);
  writer.put("sourceCurrencyIso3Code", sourceCurrencyIso3Code);
  writer.put("destinationCountryISO3Code", destinationCountryISO3Code);
  writer.put("destinationCurrencyISO3Code", destinationCurrencyISO3Code);
  writer.put("sendAmount", sendAmount);
  writer.put("receiveAmount", receiveAmount);
  writer.put("rate", rate);
  writer.put("adjustments", adjustments);
  writer.put("totalCost", totalCost);
  writer.put("disclosures", disclosures);
  writer.put("deliverySLA", deliverySLA);
  writer.put("quoteHistoryId", quoteHistoryId);
  writer.put("transferMethod", transferMethod);
}

std::string Quote::formattedSendAmount() const { return ungroupedAmountText(sendAmount); }

std::string Quote::formattedReceiveAmount(bool withSymbol, bool withCurrencyCode) const {
  std::string text = ungroupedAmountText(receiveAmount);
  // The symbol is prepended without a blank. The trailing code is destinationCurrencyISO3Code, not
  // the receive amount's own currency code.
  if (withSymbol) text = receiveAmount.currency.symbol + text;
  if (withCurrencyCode) text += " " + destinationCurrencyISO3Code;
  return text;
}

std::string Quote::exchangeRateText() const {
  // The rate is grouped and fixed to four digits. For example, rate 18.5 prints as "18.5000" after
  // the symbol.
  return "$1 USD = " + receiveAmount.currency.symbol + formatDecimal(rate, 4) + " " + destinationCurrencyISO3Code;
}

std::string Quote::feeText(bool withCurrency) const {
  // Without adjustments the result is the literal "0.00" whatever the currency's places or locale,
  // and it is never framed, even when withCurrency is set.
  if (adjustments.empty()) return "0.00";
  const Amount& fee = adjustments.front().amount;
  // Only the first adjustment counts, and its sign is kept. For example, -250 in a 2-place
  // currency prints "-2.50".
  const std::string text = formatDecimal(majorUnits(fee), fractionDigitsOf(fee.currency));
  if (!withCurrency) return text;
  return sendAmount.currency.symbol + text + " " + sourceCurrencyIso3Code;
}

std::string Quote::deliveryTimeText() const {
  for (const auto& entry : kDeliveryTimeKeys) {
    // The id must match exactly, case included. The first matching entry wins.
    if (entry.id == deliverySLA.id) return localizedString(entry.key);
  }
  return {};
}

std::string Quote::destinationCountryName() const { return countryName(destinationCountryISO3Code); }

std::vector<TransferDetails> Quote::receiptRows(const std::vector<TransferDetails>& appended) const {
  // The receipt states dollars whatever the quote's currencies, and the total always in hundredths:
  // that is how the platform's receipts read.
  std::string fee = "0.00";
  if (!adjustments.empty()) {
    const Amount& amount = adjustments.front().amount;
    // Unlike feeText, fabs drops the sign, so the receipt shows the fee's size. -250 in a 2-place
    // currency prints "2.50".
    fee = formatDecimal(std::fabs(majorUnits(amount)), fractionDigitsOf(amount.currency));
  }
  // The send, fee and total rows use the literal "$ … USD" frame. The receive row uses the receive
  // amount's own currency code. The total divides by 100 whatever the currency's places, so 10250
  // prints "102.50".
  std::vector<TransferDetails> rows{
      {localizedString("tvk_recipient_new_destination_country"), destinationCountryName()},
      {localizedString("tvk_transfer_type"), transferMethodDisplayText(transferMethod)},
      {localizedString("tvk_send_amount"), "$" + formattedSendAmount() + " USD"},
      {localizedString("tvk_receive_amount"),
       receiveAmount.currency.symbol + formattedReceiveAmount(false, false) + " " + receiveAmount.currency.iso3Code},
      {localizedString("tvk_exchange_rate"), exchangeRateText()},
      {localizedString("tvk_transfer_fee"), "$" + fee + " USD"},
      {localizedString("tvk_total_cost"), "$" + formatDecimal(totalCost.value / 100, 2) + " USD"},
  };
  // The appended rows follow the seven summary rows in their given order.
  rows.insert(rows.end(), appended.begin(), appended.end());
  return rows;
}

// A value with no case in jsonEnumCases gives an empty view.
std::string_view rawValue(Quote::QuoteType type) { return platform::jsonEnumText(type).value_or(std::string_view()); }

std::optional<Quote::QuoteType> quoteTypeFromRawValue(std::string_view text) {
  // Looks the text up in the jsonEnumCases table defined in the header.
  return platform::jsonEnumValue<Quote::QuoteType>(text);
}

}  // namespace tivaro
