/*
 * Decodes and encodes a transfer with its nested recipient, customer, currency and extra-field
 * records, and builds the rows that the transfer screens show from it. Decoding fills every
 * JSON-backed member and leaves requestId untouched; encoding writes the same keys in the same
 * order. The display builders read only decoded members. Recipient rows come from
 * recipientDetails. Detail rows come from the quote and, through locationText, the extra fields.
 * The summary and date-available texts go through TivaroDateFormatter with patterns chosen here.
 */
#include "model/transfer.hpp"

#include <algorithm>
#include <array>
#include <string_view>

#include "core/localization.hpp"
#include "core/tivaro_configuration.hpp"
#include "core/tivaro_date_formatter.hpp"
#include "model/country.hpp"
#include "model/transfer_method_display_text.hpp"

namespace tivaro {
namespace {

// Linear search by id that returns the first match, or nullptr. The pointer points into `fields`
// and stays valid only while that vector is unchanged.
const Transfer::TransferAdditionalField* findTransferField(const std::vector<Transfer::TransferAdditionalField>& fields,
                                                           std::string_view id) {
  const auto it = std::find_if(fields.begin(), fields.end(), [&](const auto& field) { return field.id == id; });
  return it == fields.end() ? nullptr : &*it;
}

// A detail row without a display value.
AdditionalField textRow(std::string type, std::string id, std::string name, std::string value) {
  // Only type, id, name and value are set; every other AdditionalField member keeps its default.
  AdditionalField row;
  row.type = std::move(type);
  row.id = std::move(id);
  row.name = std::move(name);
  row.value = DynamicFieldValue::string(std::move(value));
  return row;
}

}  // namespace

platform::JsonResult<RecipientDetails> RecipientDetails::decode(const platform::JsonReader& reader) {
  RecipientDetails details;
  // Every key of the recipient block is required.
  details.fields = reader.required<std::vector<AdditionalField>>("fields");
  details.senderId = reader.required<std::string>("senderId");
  details.recipientId = reader.required<std::string>("recipientId");
  details.recipientType = reader.required<std::string>("recipientType");
  details.firstName = reader.required<std::string>("firstName");
  details.lastName = reader.required<std::string>("lastName");
  return reader.finish(std::move(details));
}

void RecipientDetails::encode(platform::JsonWriter& writer) const {
  writer.put("fields", fields);
  writer.put("senderId", senderId);
  writer.put("recipientId", recipientId);
  writer.put("recipientType", recipientType);
  writer.put("firstName", firstName);
  writer.put("lastName", lastName);
}

// Every customer key is optional, so any member can come back absent.
platform::JsonResult<Customer> Customer::decode(const platform::JsonReader& reader) {
  Customer customer;
  customer.name = reader.optional<std::string>("name");
  customer.addressLine1 = reader.optional<std::string>("addressLine1");
  customer.addressCity = reader.optional<std::string>("addressCity");
  customer.addressState = reader.optional<std::string>("addressState");
  customer.addressCountry = reader.optional<std::string>("addressCountry");
  customer.addressZipCode = reader.optional<std::string>("addressZipCode");
  customer.phoneNumber = reader.optional<std::string>("phoneNumber");
  customer.website = reader.optional<std::string>("website");
  return reader.finish(std::move(customer));
}

void Customer::encode(platform::JsonWriter& writer) const {
  writer.put("name", name);
  writer.put("addressLine1", addressLine1);
  writer.put("addressCity", addressCity);
  writer.put("addressState", addressState);
  writer.put("addressCountry", addressCountry);
  writer.put("addressZipCode", addressZipCode);
  writer.put("phoneNumber", phoneNumber);
  writer.put("website", website);
}

platform::JsonResult<DestinationCurrency> DestinationCurrency::decode(const platform::JsonReader& reader) {
  DestinationCurrency currency;
  currency.name = reader.required<std::string>("name");
  currency.iso3Code = reader.required<std::string>("iso3Code");
  currency.symbol = reader.required<std::string>("symbol");
  currency.decimalPlaces = reader.required<std::int64_t>("decimalPlaces");
  currency.roundDirection = reader.required<std::string>("roundDirection");
  return reader.finish(std::move(currency));
}

void DestinationCurrency::encode(platform::JsonWriter& writer) const {
  writer.put("name", name);
  writer.put("iso3Code", iso3Code);
  writer.put("symbol", symbol);
  writer.put("decimalPlaces", decimalPlaces);
  writer.put("roundDirection", roundDirection);
}

platform::JsonResult<Transfer::TransferAdditionalField> Transfer::TransferAdditionalField::decode(
    const platform::JsonReader& reader) {
  TransferAdditionalField field;
  field.type = reader.required<std::string>("type");
  field.id = reader.required<std::string>("id");
  field.name = reader.optional<std::string>("name");
  field.value = reader.optional<DynamicFieldValue>("value");
  return reader.finish(std::move(field));
}

void Transfer::TransferAdditionalField::encode(platform::JsonWriter& writer) const {
  writer.put("type", type);
  writer.put("id", id);
  writer.put("name", name);
  writer.put("value", value);
}

platform::JsonResult<Transfer> Transfer::decode(const platform::JsonReader& reader) {
  Transfer transfer;  // requestId stays absent: the request core sets it
  transfer.transferId = reader.required<std::string>("transferId");
  transfer.confirmationNumber = reader.optional<std::string>("confirmationNumber");
  transfer.createdAt = reader.optional<std::string>("createdAt");
  transfer.dateAvailable = reader.optional<std::string>("dateAvailable");
  transfer.quote = reader.optional<Quote>("quote");
  transfer.senderDetails = reader.optional<SenderDetails>("senderDetails");
  transfer.recipientDetails = reader.optional<RecipientDetails>("recipientDetails");
  transfer.recipientAccountDetails = reader.optional<RecipientAccount>("recipientAccountDetails");
  transfer.customer = reader.optional<Customer>("customer");
  transfer.disclaimers = reader.optional<std::vector<std::string>>("disclaimers");
  // Read as an optional list, so an empty array stays distinct from a missing key; locationText
  // depends on that difference.
  transfer.fields = reader.optional<std::vector<TransferAdditionalField>>("fields");
  transfer.status = reader.optional<std::string>("status");
  transfer.sendAmount = reader.optional<double>("sendAmount");
  transfer.receiveAmount = reader.optional<double>("receiveAmount");
  transfer.destinationCurrency = reader.optional<DestinationCurrency>("destinationCurrency");
  transfer.canCancel = reader.optional<bool>("canCancel");
  return reader.finish(std::move(transfer));
}

// Keys follow decode's order; optional members are passed as optionals, and requestId has no key
// at all.
void Transfer::encode(platform::JsonWriter& writer) const {
  writer.put("transferId", transferId);
  writer.put("confirmationNumber", confirmationNumber);
  writer.put("createdAt", createdAt);
  writer.put("dateAvailable", dateAvailable);
  writer.put("quote", quote);
  writer.put("senderDetails", senderDetails);
  writer.put("recipientDetails", recipientDetails);
  writer.put("recipientAccountDetails", recipientAccountDetails);
  writer.put("customer", customer);
  writer.put("disclaimers", disclaimers);
  writer.put("fields", fields);
  writer.put("status", status);
  writer.put("sendAmount", sendAmount);
  writer.put("receiveAmount", receiveAmount);
  writer.put("destinationCurrency", destinationCurrency);
  writer.put("canCancel", canCancel);
}

std::vector<AdditionalField> Transfer::recipientDisplayFields() const {
  if (!recipientDetails) return {};
  std::vector<AdditionalField> others;
  std::vector<AdditionalField> countries;
  // The split keeps input order within each group, so [Country, First name, Country] becomes
  // [First name, Country with its name, Country as sent].
  for (const auto& field : recipientDetails->fields) {
    (field.name == "Country" ? countries : others).push_back(field);
  }
  // Without a "Country" entry the fields come back unchanged and in order. Otherwise only the
  // first such entry is converted below, and later ones keep their code.
  if (countries.empty()) return others;
  // The entry holds a country code; one that arrives as a number shows in its value text.
  countries.front().value = DynamicFieldValue::string(countryName(countries.front().valueText()));
  others.insert(others.end(), countries.begin(), countries.end());
  return others;
}

std::string Transfer::locationText() const {
  // all_of is true on an empty list, so a present but empty list also gives the any-partner text,
  // matching the rule that empty means pickup anywhere. An absent list skips this branch.
  if (fields && std::all_of(fields->begin(), fields->end(), [](const TransferAdditionalField& field) {
        return field.id == "SOURCE_OF_FUNDS" || field.id == "REMITTANCE_PURPOSE";
      })) {
    return localizedString("tvk_any_zevevadar_partner");
  }
  std::string text;
  // An absent list has no location lines, so the text is empty.
  if (!fields) return text;
  // Lines follow this fixed order, not the order of `fields`, and for each id only the first match
  // is used. For example, PAYER "A" and PAYER_CITY "B" give "A\nB\n".
  for (std::string_view id : {"PAYER_LOCATION", "PAYER", "PAYER_CITY", "PAYER_STATE_PROVINCE"}) {
    const TransferAdditionalField* field = findTransferField(*fields, id);
    // A field with no value, or with an empty value text, adds nothing.
    if (field == nullptr || !field->value) continue;
    // Expected to be text; a number or a phone number shows in its value text.
    const std::string line = field->value->valueText();
    if (!line.empty()) text += line + "\n";
  }
  return text;
}

// The METHOD value is empty when no quote was decoded.
std::vector<AdditionalField> Transfer::transferDetailFields() const {
  return {
      textRow("METHOD", "METHOD", localizedString("tvk_method"),
              quote ? transferMethodDisplayText(quote->transferMethod) : std::string()),
      textRow("Location", "LOCATION", localizedString("tvk_location"), locationText()),
  };
}

// A missing confirmation number or creation date becomes an empty string before formatting. The
// transfer date is read with the formatter's default input pattern.
std::vector<TransferDetails> Transfer::summaryRows() const {
  return {
      {localizedString("tvk_confirmation_number_title"), confirmationNumber.value_or("")},
      {localizedString("tvk_transfer_date_title"),
       TivaroDateFormatter::format(createdAt.value_or(""), TivaroDateFormatter::defaultInputPattern)},
      {localizedString("tvk_date_available_title"), dateAvailableText()},
  };
}

std::string Transfer::dateAvailableText() const {
  // The pattern is the one the value is read with, chosen from the configured language.
  // "MM/d/yyyy" reads "03/7/2026" as 7 March, and "d/MM/yyyy" reads "7/03/2026" as the same day.
  const std::string_view pattern = TivaroConfiguration::shared().isSpanish() ? "d/MM/yyyy" : "MM/d/yyyy";
  return TivaroDateFormatter::format(dateAvailable.value_or(""), pattern);
}

}  // namespace tivaro
