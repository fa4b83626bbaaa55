#pragma once
// One delivery account of a recipient (bank account, card, mobile wallet, cash pickup), with the
// one-line labels and detail rows the account, review and transfer screens show.
#include <optional>
#include <string>
#include <vector>

#include "model/additional_field.hpp"
#include "model/label_value_pair.hpp"
#include "platform/data/json.hpp"

namespace tivaro {

struct RecipientAccount {
  static constexpr bool isLoggableModel = true;

  std::optional<std::string> requestId;
  std::optional<std::string> recipientAccountId;
  std::optional<std::string> accountNumber;
  std::optional<std::string> transferMethod;  // "BANK_ACCOUNT", "CASH_PICKUP", "PUSH_TO_CARD", "MOBILE_WALLET"
  std::vector<AdditionalField> fields;        // required
  std::optional<std::string> dstCurrencyIso3Code;
  std::optional<std::string> dstCountryIso3Code;

  static platform::JsonResult<RecipientAccount> decode(const platform::JsonReader& reader);
  void encode(platform::JsonWriter& writer) const;

  // The value text of the first "MOBILE_WALLET_PROVIDER" (or "PHONE_NUMBER") field; empty without one.
  std::string mobileWalletProvider() const;
  std::string phoneNumber() const;

  // Card: brand, " *", last four of the card number. Bank: " *" and the last four characters of
  // accountNumber. Anything else: the display text of the wallet provider.
  std::string summaryText() const;
  // "C" and "P" of "BANK_ACCOUNT_TYPE" give the localised checking and savings texts; other
  // values as they come; empty without the field.
  std::string bankAccountTypeText() const;

  // Account number (masked), bank name, branch, then every other field once (no "BANK"), the
  // country, with the account type as text; labels are the fields' names, values their shown values.
  std::vector<LabelValuePair> bankDetailRows() const;
  // Phone number, wallet provider and country.
  std::vector<LabelValuePair> walletDetailRows() const;
};

}  // namespace tivaro
