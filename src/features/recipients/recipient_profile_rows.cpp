/*
 * Helpers that turn recipient and account models into the texts and rows the profile screen lays
 * out. Transfer methods are compared as raw code strings. Any code other than bank account, card
 * or mobile wallet falls to a generic branch. Localized strings are looked up on each call.
 */
#include "features/recipients/recipient_profile_rows.hpp"

#include "core/localization.hpp"
#include "forms/form_factory.hpp"
#include "model/additional_field.hpp"
#include "model/country.hpp"
#include "model/transfer_method_display_text.hpp"
#include "platform/text/text.hpp"

namespace tivaro {

namespace {

// The text of the first field with `id`; empty when there is none or it is not text.
std::string fieldText(const std::vector<AdditionalField>& fields, std::string_view id) {
  // findField gives the first field with the id, so a later duplicate is never read.
  const AdditionalField* field = findField(fields, id);
  if (field == nullptr) return {};
  const std::string* text = field->value.text();
  return text ? *text : std::string();
}

std::string maskedAccountNumber(const RecipientAccount& account) {
  // Example: account number "12345678" gives "*5678"; a missing number is treated as empty.
  return "*" + platform::characterSuffix(account.accountNumber.value_or(""), 4);
}

}  // namespace

std::string recipientDisplayName(const RecipientData& recipient) {
  // Example: "Ana", "Ruiz" and no second last name give "Ana Ruiz " with a trailing blank, which
  // the header trims.
  return recipient.firstName.value_or("") + " " + recipient.lastName.value_or("") + " " +
         recipient.secondLastName().value_or("");
}

std::string recipientPhoneText(const RecipientData& recipient) {
  if (!recipient.fields) return {};
  return Misc::phoneNumberText(findField(*recipient.fields, "PHONE_NUMBER"));
}

AccountRowTexts accountRowTexts(const RecipientAccount& account) {
  const std::string method = account.transferMethod.value_or("");
  if (method == "BANK_ACCOUNT") {
    return {localizedString("tvk_bank_account_label"), localizedString("tvk_account"), maskedAccountNumber(account)};
  }
  if (method == "PUSH_TO_CARD") {
    return {localizedString("tvk_debit_card"), fieldText(account.fields, "CARD_BRAND"),
            "*" + accountNumberLastFour(account.fields)};
  }
  if (method == "MOBILE_WALLET") {
    // A wallet row has no second subtitle.
    return {transferMethodDisplayText(account.mobileWalletProvider()), account.phoneNumber(), ""};
  }
  return {"", localizedString("tvk_account"), maskedAccountNumber(account)};
}

std::vector<LabelValuePair> accountSheetRows(const RecipientAccount& account) {
  const std::string method = account.transferMethod.value_or("");
  if (method == "PUSH_TO_CARD") {
    const AccountRowTexts texts = accountRowTexts(account);
    return {
        {localizedString("tvk_card_holder_name"), fieldText(account.fields, "CARD_HOLDER_NAME")},
        {localizedString("tvk_card_number"), texts.firstSubtitle + " " + texts.secondSubtitle},
        {localizedString("tvk_country"), countryName(account.dstCountryIso3Code.value_or(""))},
    };
  }
  if (method == "BANK_ACCOUNT") return account.bankDetailRows();
  if (method == "MOBILE_WALLET") return account.walletDetailRows();
  return {};
}

std::string walletProviderCode(const RecipientAccount& account) {
  return fieldText(account.fields, "MOBILE_WALLET_PROVIDER");
}

bool accountFits(const RecipientAccount& account, const TransferType& method, const std::optional<Corridor>& corridor) {
  // An account without a method never fits.
  if (!account.transferMethod || *account.transferMethod != rawValue(method.id)) return false;
  std::optional<std::string> corridorCountry;
  if (corridor) corridorCountry = corridor->destinationCountry.iso3Code;
  // Example: corridor to "MEX" and an account in "MEX" fit. Without a corridor, only an account
  // with no country fits.
  return account.dstCountryIso3Code == corridorCountry;
}

std::string newDeliveryMethodWord(const std::optional<TransferType>& method) {
  const auto id = method ? method->id : TransferType::TransferId::undefined;
  // The debit-card key is the default for no method and for every id other than bank transfer and
  // mobile wallet.
  const char* key = "tvk_debit_card";
  if (id == TransferType::TransferId::bankTransfer) key = "tvk_bank_account_label";
  if (id == TransferType::TransferId::mobileWallet) key = "tvk_mobile_wallet";
  return platform::lowercased(localizedString(key));
}

}  // namespace tivaro
