#pragma once
// What the recipient profile shows of a recipient and its saved accounts: the display name, the
// phone text, an account row's title and subtitles, the rows of an account's sheet, which accounts
// can carry the chosen method, and the method word of the add-new row. Texts are looked up in the
// selected language when asked for. Main thread only.
#include <optional>
#include <string>
#include <vector>

#include "model/corridor.hpp"
#include "model/label_value_pair.hpp"
#include "model/recipient_account.hpp"
#include "model/recipient_data.hpp"
#include "model/transfer_type.hpp"

namespace tivaro {

// First name, a blank, last name, a blank, second last name; absent parts are empty but both
// blanks are always written.
std::string recipientDisplayName(const RecipientData& recipient);

// The first "PHONE_NUMBER" field as "(+52) 3312345678"; empty when there is none or it holds text
// or an integer.
std::string recipientPhoneText(const RecipientData& recipient);

struct AccountRowTexts {
  std::string title;
  std::string firstSubtitle;
  std::string secondSubtitle;

  friend bool operator==(const AccountRowTexts&, const AccountRowTexts&) = default;
};

// By the account's method: bank, card, wallet, or anything else (cash pickup, none) like a bank
// without its title. Masks are "*" and the last four characters, without a blank.
AccountRowTexts accountRowTexts(const RecipientAccount& account);

// The rows of the account's delivery-method sheet: card holder, card and country for a card, the
// bank's and the wallet's detail rows, none for any other method.
std::vector<LabelValuePair> accountSheetRows(const RecipientAccount& account);

// The text value of the first "MOBILE_WALLET_PROVIDER" field: the name of the provider's image.
// Empty when there is none or it is not text.
std::string walletProviderCode(const RecipientAccount& account);

// The account has the chosen method and the corridor's destination country; the countries are
// compared as optional texts (no corridor counts as an absent country).
bool accountFits(const RecipientAccount& account, const TransferType& method, const std::optional<Corridor>& corridor);

// The lower-cased label of the chosen method for "tvk_add_a_new_delivery_method_iOS": bank
// account, mobile wallet, else debit card (also without a method).
std::string newDeliveryMethodWord(const std::optional<TransferType>& method);

}  // namespace tivaro
