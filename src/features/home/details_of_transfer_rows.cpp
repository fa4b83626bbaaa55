/*
 * Turns a transfer into caption-and-value rows for the details screen. Every read goes through
 * null checks on the transfer and its optional parts, so an absent piece gives empty text instead
 * of failing. Values are found by fixed field ids, and the delivery rows dispatch on the quote's
 * method to helpers that walk the recipient account's fields, or the transfer's own fields, in
 * their stored order.
 */
#include "features/home/details_of_transfer_rows.hpp"

#include <string>
#include <string_view>

#include "core/localization.hpp"
#include "core/tivaro_date_formatter.hpp"
#include "model/country.hpp"
#include "model/country_calling_code.hpp"
#include "model/transfer_method_display_text.hpp"
#include "platform/text/text.hpp"

namespace tivaro {

namespace {

// A field's value as text; empty for an integer, a phone number or no field.
std::string textValue(const AdditionalField* field) {
  const std::string* text = field ? field->value.text() : nullptr;
  return text ? *text : std::string();
}

// Same rule for a transfer's own field, whose value may be absent: an absent or non-text value
// gives an empty string.
std::string textValue(const Transfer::TransferAdditionalField& field) {
  const std::string* text = field.value ? field.value->text() : nullptr;
  return text ? *text : std::string();
}

const std::vector<AdditionalField>& noFields() {
  static const std::vector<AdditionalField> empty;
  return empty;
}

std::vector<LabelValuePair> cardRows(const RecipientAccount& account) {
  const auto& fields = account.fields;
  const std::string holder = textValue(findField(fields, "CARD_HOLDER_NAME"));
  // Rows appear where the holder and account-number fields sit, so an account lacking one drops
  // that row; brand VISA with last four 1234 gives "VISA *1234", and no brand gives " *1234".
  const std::string card = textValue(findField(fields, "CARD_BRAND")) + " *" + accountNumberLastFour(fields);
  std::vector<LabelValuePair> rows;
  // In the account's field order.
  for (const auto& field : fields) {
    if (field.id == "CARD_HOLDER_NAME") rows.push_back({localizedString("tvk_card_holder_name"), holder});
    if (field.id == "PAYMENT_ACCOUNT_NUMBER") rows.push_back({localizedString("tvk_card_number"), card});
  }
  return rows;
}

// At most one row per field, in the account's order: the four known bank ids always get a row,
// even with empty text, the BANK field never does, and any other field shows only with text.
std::vector<LabelValuePair> bankRows(const RecipientAccount& account) {
  const auto& fields = account.fields;
  // Dereferenced only inside the loop after a field with this id was met, so findField has found
  // one by then.
  const AdditionalField* number = findField(fields, "BANK_ACCOUNT_NUMBER");
  std::vector<LabelValuePair> rows;
  for (const auto& field : fields) {
    const std::string text = textValue(&field);
    if (field.id == "BANK_ACCOUNT_NUMBER") {
      // The digits are the account's own number, not the field's.
      rows.push_back({number->label(), "*" + platform::characterSuffix(account.accountNumber.value_or(""), 4)});
    } else if (field.id == "BANK_NAME") {
      rows.push_back({localizedString("tvk_bank_name"), text});
    } else if (field.id == "BANK_BRANCH") {
      rows.push_back({localizedString("tvk_bank_branch"), text});
    } else if (field.id == "BANK_ACCOUNT_TYPE") {
      rows.push_back({localizedString("tvk_type_of_account"), text});
    } else if (!text.empty() && field.id != "BANK") {
      rows.push_back({field.label(), text});
    }
  }
  return rows;
}

std::vector<LabelValuePair> cashPickupRows(const Transfer* transfer) {
  std::string location;
  std::string purpose;
  if (transfer && transfer->fields) {
    // The source of funds is the sender's, recorded among the transfer's fields: it is no part of
    // where the cash is picked up, so it is left out before the location is built.
    std::vector<const Transfer::TransferAdditionalField*> kept;
    for (const auto& field : *transfer->fields) {
      if (field.id != "SOURCE_OF_FUNDS") kept.push_back(&field);
    }
    // From the last entry to the first; every location entry but the list's first ends a line.
    for (std::size_t visited = 0; visited < kept.size(); ++visited) {
      const auto& field = *kept[kept.size() - 1 - visited];
      if (field.id == "REMITTANCE_PURPOSE") {
        purpose += textValue(field);
      } else {
        location += textValue(field);
        if (visited != kept.size() - 1) location += "\n";
      }
    }
  }
  // An empty location falls back to the any-partner caption, and the purpose row is added only
  // when it has text.
  std::vector<LabelValuePair> rows{
      {localizedString("tvk_location"), location.empty() ? localizedString("tvk_any_zevevadar_partner") : location}};
  if (!purpose.empty()) rows.push_back({localizedString("tvk_purpose_of_payment"), purpose});
  return rows;
}

}  // namespace

std::vector<LabelValuePair> transferPaymentRows(const Transfer* transfer) {
  // A null transfer or quote leaves every symbol, amount and code empty, so each amount row reads
  // as a single space.
  const Quote* quote = transfer && transfer->quote ? &*transfer->quote : nullptr;
  const std::string sendSymbol = quote ? quote->sendAmount.currency.symbol : "";
  const std::string receiveSymbol = quote ? quote->receiveAmount.currency.symbol : "";
  const std::string sendCode = quote ? quote->sendAmount.currency.iso3Code : "";
  const std::string receiveCode = quote ? quote->receiveAmount.currency.iso3Code : "";

  std::vector<LabelValuePair> rows;
  rows.push_back({localizedString("tvk_destination_country"), quote ? countryName(quote->destinationCountryISO3Code) : ""});
  rows.push_back({localizedString("tvk_send_amount"),
                  sendSymbol + (quote ? quote->formattedSendAmount() : "") + " " + sendCode});
  rows.push_back({localizedString("tvk_recipient_get"),
                  receiveSymbol + (quote ? quote->formattedReceiveAmount(false, false) : "") + " " + receiveCode});
  // Without a quote both codes are empty and equal, so this row, which reads quote unchecked, is
  // skipped then; a USD-to-MXN quote adds it, one send unit against the rate in receive units.
  if (sendCode != receiveCode) {
    rows.push_back({localizedString("tvk_exchange_rate"), sendSymbol + "1 " + sendCode + " = " + receiveSymbol +
                                                              formatDecimal(quote->rate, 4) + " " + receiveCode});
  }
  rows.push_back({localizedString("tvk_fee"), sendSymbol + (quote ? quote->feeText(false) : "") + " " + sendCode});
  // The platform's total is in cents whatever the currency's places.
  rows.push_back({localizedString("tvk_you_pay"),
                  sendSymbol + (quote ? formatDecimal(quote->totalCost.value / 100, 2) : "") + " " + sendCode});
  rows.push_back({localizedString("tvk_reference_number"), transfer ? transfer->summaryRows().front().value : ""});
  // The creation time is read with the platform's timestamp pattern; a text that fails to parse is
  // shown as stored.
  rows.push_back({localizedString("tvk_date_submitted"),
                  transfer && transfer->createdAt
                      ? TivaroDateFormatter::format(*transfer->createdAt, TivaroDateFormatter::defaultInputPattern)
                      : ""});
  // The superscript one on the caption ties this row to the DateAvailableNote at the foot of the
  // screen.
  rows.push_back({localizedString("tvk_date_available_title") + "\u00B9",
                  transfer && transfer->dateAvailable ? transfer->dateAvailableText() : ""});
  return rows;
}

std::vector<LabelValuePair> transferRecipientRows(const Transfer* transfer) {
  const RecipientDetails* recipient = transfer && transfer->recipientDetails ? &*transfer->recipientDetails : nullptr;
  // Without a recipient this binds the shared empty list, so the name is two spaces and no country
  // or phone row follows; "Ana", "Ruiz" and no second last name give "Ana Ruiz ".
  const auto& fields = recipient ? recipient->fields : noFields();

  // Joined as they are, never trimmed.
  std::vector<LabelValuePair> rows{{localizedString("tvk_legal_name"),
                                    (recipient ? recipient->firstName : "") + " " +
                                        (recipient ? recipient->lastName : "") + " " +
                                        textValue(findField(fields, "SECOND_LAST_NAME"))}};

  // ADDRESS_COUNTRY holds an ISO3 code; the first calling-code entry with that code swaps in its
  // name, an unmatched code stays, and countryName then runs on the result.
  std::string country = textValue(findField(fields, "ADDRESS_COUNTRY"));
  if (!country.empty()) {
    for (const auto& code : decodeCountryCallingCodes("CountryCallingCodes")) {
      if (code.iso3Code == country) {
        country = code.name;
        break;
      }
    }
  }
  if (!country.empty()) rows.push_back({localizedString("tvk_country"), countryName(country)});

  // The phone row appears only when the field holds a PhoneNumber; code 52 with number 5512345678
  // shows as "+(52) 5512345678".
  if (const AdditionalField* phone = findField(fields, "PHONE_NUMBER")) {
    if (const auto* number = std::get_if<PhoneNumber>(&phone->value.anyValue())) {
      rows.push_back({localizedString("tvk_phone_number"),
                      "+(" + std::to_string(number->countryPhoneCode) + ") " + number->number});
    }
  }
  return rows;
}

// The method id picks the branch by exact match, so a missing quote or an unknown id falls through
// to cash pickup.
std::vector<LabelValuePair> transferDeliveryRows(const Transfer* transfer) {
  const std::string_view method = transfer && transfer->quote ? std::string_view(transfer->quote->transferMethod) : "";
  const RecipientAccount* account =
      transfer && transfer->recipientAccountDetails ? &*transfer->recipientAccountDetails : nullptr;
  const std::string methodLabel = localizedString("tvk_method");

  std::vector<LabelValuePair> rows;
  if (method == "PUSH_TO_CARD") {
    rows.push_back({methodLabel, localizedString("tvk_push_to_card_label")});
    if (account) {
      auto more = cardRows(*account);
      rows.insert(rows.end(), more.begin(), more.end());
    }
  } else if (method == "BANK_ACCOUNT") {
    rows.push_back({methodLabel, localizedString("tvk_bank_account_label")});
    if (account) {
      auto more = bankRows(*account);
      rows.insert(rows.end(), more.begin(), more.end());
    }
  } else if (method == "MOBILE_WALLET") {
    rows.push_back({methodLabel, account ? transferMethodDisplayText(account->mobileWalletProvider()) : ""});
    rows.push_back({localizedString("tvk_phone_number"), account ? account->phoneNumber() : ""});
  } else {
    rows.push_back({methodLabel, localizedString("tvk_cash_pickup_label")});
    auto more = cashPickupRows(transfer);
    rows.insert(rows.end(), more.begin(), more.end());
  }
  return rows;
}

}  // namespace tivaro
