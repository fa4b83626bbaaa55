/*
 * Decodes and encodes a recipient's delivery account and derives its screen texts from the
 * `fields` list, looking fields up by id with findField. summaryText picks its format by
 * transferMethod. bankDetailRows first builds reordered, masked and relabelled copies of the
 * fields, then turns them into label-value pairs. walletDetailRows builds its three rows directly.
 * Country names come from countryName and fixed labels from localizedString.
 */
#include "model/recipient_account.hpp"

#include <algorithm>

#include "core/localization.hpp"
#include "model/country.hpp"
#include "model/transfer_method_display_text.hpp"
#include "platform/text/text.hpp"

namespace tivaro {
namespace {

std::string valueTextOf(const std::vector<AdditionalField>& fields, std::string_view id) {
  const AdditionalField* field = findField(fields, id);
  // A missing field and an empty value both give the empty text.
  return field != nullptr ? field->valueText() : std::string();
}

// "Account *" and the last four characters: the account row of the bank details.
DynamicFieldValue maskedAccountValue(const AdditionalField& field) {
  // The mask keeps the last four characters of the value text. For example, "123456789" ends in "
  // *6789".
  return DynamicFieldValue::string(localizedString("tvk_account") + " *" + platform::characterSuffix(field.valueText(), 4));
}

}  // namespace

platform::JsonResult<RecipientAccount> RecipientAccount::decode(const platform::JsonReader& reader) {
  RecipientAccount account;
  account.requestId = reader.optional<std::string>("requestId");
  account.recipientAccountId = reader.optional<std::string>("recipientAccountId");
  account.accountNumber = reader.optional<std::string>("accountNumber");
  account.transferMethod = reader.optional<std::string>("transferMethod");
  // Only fields is required. Every other key may be absent.
  account.fields = reader.required<std::vector<AdditionalField>>("fields");
  account.dstCurrencyIso3Code = reader.optional<std::string>("dstCurrencyIso3Code");
  account.dstCountryIso3Code = reader.optional<std::string>("dstCountryIso3Code");
  return reader.finish(std::move(account));
}

void RecipientAccount::encode(platform::JsonWriter& writer) const {
  writer.put("requestId", requestId);
  writer.put("recipientAccountId", recipientAccountId);
  writer.put("accountNumber", accountNumber);
  writer.put("transferMethod", transferMethod);
  writer.put("fields", fields);
  writer.put("dstCurrencyIso3Code", dstCurrencyIso3Code);
  writer.put("dstCountryIso3Code", dstCountryIso3Code);
}

std::string RecipientAccount::mobileWalletProvider() const { return valueTextOf(fields, "MOBILE_WALLET_PROVIDER"); }

std::string RecipientAccount::phoneNumber() const { return valueTextOf(fields, "PHONE_NUMBER"); }

std::string RecipientAccount::summaryText() const {
  // Card is checked first, then bank. Any other method, an absent one included, falls to the
  // wallet provider. The card form takes its digits from the fields, while the bank form uses
  // accountNumber; an absent accountNumber leaves just " *".
  if (transferMethod == "PUSH_TO_CARD") return valueTextOf(fields, "CARD_BRAND") + " *" + accountNumberLastFour(fields);
  if (transferMethod == "BANK_ACCOUNT") return " *" + platform::characterSuffix(accountNumber.value_or(""), 4);
  return transferMethodDisplayText(mobileWalletProvider());
}

std::string RecipientAccount::bankAccountTypeText() const {
  const AdditionalField* field = findField(fields, "BANK_ACCOUNT_TYPE");
  if (field == nullptr) return {};
  const std::string text = field->valueText();
  // Only the exact texts "C" and "P" are translated.
  if (text == "C") return localizedString("tvk_checking_account");
  if (text == "P") return localizedString("tvk_savings_accounts");
  return text;
}

std::vector<LabelValuePair> RecipientAccount::bankDetailRows() const {
  std::vector<AdditionalField> rows;
  // The first pass fixes the leading order: the masked account number, then the bank name and the
  // branch, each added only when present. The masked copy keeps type, id and name and has no
  // display value.
  for (const std::string_view id : {"BANK_ACCOUNT_NUMBER", "BANK_NAME", "BANK_BRANCH"}) {
    const AdditionalField* field = findField(fields, id);
    if (field == nullptr) continue;
    if (id == "BANK_ACCOUNT_NUMBER") {
      rows.push_back({field->type, field->id, field->name, maskedAccountValue(*field), std::nullopt});
    } else {
      rows.push_back(*field);
    }
  }
  for (const auto& field : fields) {
    // The second pass appends the remaining fields in list order. It skips "BANK" and any id
    // already in rows, so a duplicated id appears only once.
    if (field.id != "BANK" && findField(rows, field.id) == nullptr) rows.push_back(field);
  }
  const auto namedAccount = std::find_if(rows.begin(), rows.end(), [](const AdditionalField& field) {
    return field.name == "Bank account number";
  });
  // The first row named exactly "Bank account number" is relabelled and masked, whatever its id.
  if (namedAccount != rows.end()) {
    *namedAccount = {namedAccount->type, namedAccount->id, localizedString("tvk_account_number"),
                     maskedAccountValue(*namedAccount), std::nullopt};
  }
  // The country row is always added after the fields. An absent country code passes the empty text
  // to countryName.
  rows.push_back({"STRING", "COUNTRY", localizedString("tvk_country"),
                  DynamicFieldValue::string(countryName(dstCountryIso3Code.value_or(""))), std::nullopt});
  const auto accountType = std::find_if(rows.begin(), rows.end(), [](const AdditionalField& field) {
    return field.id == "BANK_ACCOUNT_TYPE";
  });
  if (accountType != rows.end()) {
    // The account type gets its localised text as a string value, and its display value is cleared
    // so that only the new value is left to present.
    accountType->value = DynamicFieldValue::string(bankAccountTypeText());
    accountType->displayValue.reset();
  }
  std::vector<LabelValuePair> pairs;
  pairs.reserve(rows.size());
  for (const auto& row : rows) {
    // A row without a name gets an empty label.
    pairs.push_back({row.name.value_or(""), DynamicFieldValue::textOf(row.presentedValue())});
  }
  return pairs;
}

std::vector<LabelValuePair> RecipientAccount::walletDetailRows() const {
  // All three rows are built even when the fields are missing; missing fields give empty values.
  return {
      {localizedString("tvk_phone_number"), phoneNumber()},
      {localizedString("tvk_mobile_wallet_provider"), transferMethodDisplayText(mobileWalletProvider())},
      {localizedString("tvk_country"), countryName(dstCountryIso3Code.value_or(""))},
  };
}

}  // namespace tivaro
