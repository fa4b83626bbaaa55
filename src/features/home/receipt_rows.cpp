/*
 * Builds a receipt's rows from the quote's and transfer's summary rows. Each row is looked up
 * under one localised label and re-emitted under the receipt's label. The method row is then
 * rewritten, a United States destination is collapsed, and the cash-pickup method row is dropped.
 * Recipient fields are reduced to a built legal name, the address country and a formatted phone
 * number. Every lookup compares localised text, so labels must match the current language exactly.
 */
#include "features/home/receipt_rows.hpp"

#include <algorithm>
#include <utility>

#include "core/localization.hpp"
#include "model/transfer_method_display_text.hpp"

namespace tivaro {
namespace {

// Appended to the label of each Relabel with footnote set; only the date-available row has it.
constexpr const char* kFootnoteMark = "\u00B9";
// The English name countryName gives the United States; the rule keeps it in every language.
constexpr std::string_view kUnitedStatesOfAmerica = "United States of America";
constexpr const char* kUnitedStates = "United States";

// Pairs the key that finds a row in the source with the key of its label on the receipt; they
// differ where the receipt renames a row, e.g. tvk_total_cost is shown under tvk_you_pay.
struct Relabel {
  const char* lookupKey;
  const char* labelKey;
  bool footnote = false;
};

constexpr Relabel kRelabels[] = {
    {"tvk_destination_country", "tvk_destination_country"},
    {"tvk_send_amount", "tvk_send_amount"},
    {"tvk_receive_amount", "tvk_recipient_get"},
    {"tvk_exchange_rate", "tvk_exchange_rate"},
    {"tvk_transfer_fee", "tvk_fee"},
    {"tvk_total_cost", "tvk_you_pay"},
    {"tvk_confirmation_number_title", "tvk_reference_number"},
    {"tvk_transfer_date_title", "tvk_date_submitted"},
    {"tvk_date_available_title", "tvk_date_available_title", true},
    {"tvk_transfer_type", "tvk_method"},
};

// Rewrites the first method row that reads `from` to `to`; false when there is none.
bool rewriteMethod(std::vector<TransferDetails>& rows, const std::string& method, const std::string& from,
                   std::string to) {
  // Matches on both label and value, so a row holding another method is left alone.
  auto it = std::find_if(rows.begin(), rows.end(),
                         [&](const TransferDetails& row) { return row.key == method && row.value == from; });
  if (it == rows.end()) return false;
  it->value = std::move(to);
  return true;
}

std::string nameText(const std::vector<AdditionalField>& fields, std::string_view id) {
  const AdditionalField* field = findField(fields, id);
  return field ? field->valueText() : std::string();
}

}  // namespace

std::string receiptRowValue(const std::vector<TransferDetails>& rows, std::string_view key) {
  auto it = std::find_if(rows.begin(), rows.end(), [&](const TransferDetails& row) { return row.key == key; });
  return it == rows.end() ? std::string() : it->value;
}

std::vector<TransferDetails> receiptTransferDetails(const std::vector<TransferDetails>& source,
                                                    const Transfer* transfer) {
  std::vector<TransferDetails> rows;
  rows.reserve(std::size(kRelabels));
  // Every entry yields one row, found or not: a source without a fee row still gets a fee row with
  // an empty value.
  for (const auto& line : kRelabels) {
    std::string label = localizedString(line.labelKey);
    if (line.footnote) label += kFootnoteMark;
    rows.push_back({std::move(label), receiptRowValue(source, localizedString(line.lookupKey))});
  }

  const std::string method = localizedString("tvk_method");
  // The wallet rewrite runs only when no bank-transfer row was rewritten; without account details
  // the wallet row becomes empty text.
  if (!rewriteMethod(rows, method, localizedString("tvk_bank_transfer"), localizedString("tvk_bank_account_label"))) {
    std::string provider;
    if (transfer && transfer->recipientAccountDetails) {
      provider = transferMethodDisplayText(transfer->recipientAccountDetails->mobileWalletProvider());
    }
    rewriteMethod(rows, method, localizedString("tvk_mobile_wallet"), std::move(provider));
  }

  const std::string destination = localizedString("tvk_recipient_new_destination_country");
  const std::string rate = localizedString("tvk_exchange_rate");
  auto first = std::find_if(rows.begin(), rows.end(), [&](const TransferDetails& row) { return row.key == destination; });
  // Only an exact match on the first such row triggers this: all rows with that label go, a
  // destination row reading United States goes first, and every exchange-rate row goes.
  if (first != rows.end() && first->value == kUnitedStatesOfAmerica) {
    std::erase_if(rows, [&](const TransferDetails& row) { return row.key == destination; });
    rows.insert(rows.begin(), {localizedString("tvk_destination_country"), kUnitedStates});
    std::erase_if(rows, [&](const TransferDetails& row) { return row.key == rate; });
  }
  return rows;
}

bool showsTransferRow(const TransferDetails& row, const Transfer* transfer) {
  // The quote's method must equal CASH_PICKUP exactly; without a transfer or quote every row
  // shows.
  const bool cashPickup = transfer && transfer->quote && transfer->quote->transferMethod == "CASH_PICKUP";
  return !(cashPickup && row.key == localizedString("tvk_method"));
}

std::vector<TransferDetails> receiptTransferRows(const Transfer* transfer) {
  std::vector<TransferDetails> source;
  // With no transfer or quote the source stays empty, so all ten relabelled rows carry empty
  // values.
  if (transfer && transfer->quote) source = transfer->quote->receiptRows(transfer->summaryRows());
  auto rows = receiptTransferDetails(source, transfer);
  std::erase_if(rows, [&](const TransferDetails& row) { return !showsTransferRow(row, transfer); });
  return rows;
}

std::vector<AdditionalField> receiptRecipientFields(const std::vector<AdditionalField>& fields) {
  std::vector<AdditionalField> result;
  // Missing parts become empty text but keep their spaces: a first name X with no others yields X
  // followed by two spaces.
  const std::string name = nameText(fields, "FIRST_NAME") + " " + nameText(fields, "LAST_NAME") + " " +
                           nameText(fields, "SECOND_LAST_NAME");
  result.push_back({.type = "TEXT",
                    .id = "LEGAL_NAME",
                    .name = localizedString("tvk_legal_name"),
                    .value = DynamicFieldValue::string(name),
                    .displayValue = std::nullopt});
  if (const AdditionalField* country = findField(fields, "ADDRESS_COUNTRY")) result.push_back(*country);
  if (const AdditionalField* phone = findField(fields, "PHONE_NUMBER")) {
    // A PHONE_NUMBER field holding anything but a phone number is left out; code 52 with number
    // 5550100 reads +(52) 5550100.
    if (const auto* number = std::get_if<PhoneNumber>(&phone->value.value)) {
      result.push_back({.type = phone->type,
                        .id = phone->type,
                        .name = localizedString("tvk_phone_number"),
                        .value = DynamicFieldValue::string("+(" + std::to_string(number->countryPhoneCode) + ") " +
                                                           number->number),
                        .displayValue = std::nullopt});
    }
  }
  return result;
}

}  // namespace tivaro
