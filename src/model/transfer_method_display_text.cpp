/*
 * Maps a delivery-method id or a wallet-provider code to sentence text. The four method ids go to
 * their localised labels, the fixed table of provider codes goes to a brand plus the lower-cased
 * mobile-wallet word, and any other code passes through unchanged.
 */
#include "model/transfer_method_display_text.hpp"

#include <array>
#include <utility>

#include "core/localization.hpp"
#include "platform/text/text.hpp"

namespace tivaro {

std::string transferMethodDisplayText(std::string_view code) {
  if (code == "BANK_ACCOUNT") return localizedString("tvk_bank_transfer");
  if (code == "CASH_PICKUP") return localizedString("tvk_cash_pickup_label");
  if (code == "PUSH_TO_CARD") return localizedString("tvk_push_to_card_label");
  if (code == "MOBILE_WALLET") return localizedString("tvk_mobile_wallet");
  // These brand texts differ in places from the provider names of the start-transfer screen.
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 12> brands{{
      {"PH010197", "Maya "},
      {"PH010198", "GCash "},
      {"PH010199", "DCPay "},
      {"GH22000002", "MTN "},
      {"GH22000003", "Vodafone "},
      {"GH22000004", "AirtelTipo "},
      {"AIRTEL_MONEY", "AirtelMoney "},
      {"MTN_MOBILE_MONEY", "MTN Mobile Money "},
      {"COINS", "Coins.ph "},
      {"PAYMAYA", "Maya "},
      {"GRABPAY", "GrabPay "},
      {"GCASH", "GCash "},
  }};
  // This is a linear scan over the twelve entries. Each brand already ends in a space, so "GCASH"
  // gives "GCash " followed by the lower-cased translation of tvk_mobile_wallet; both "PH010197"
  // and "PAYMAYA" give "Maya ".
  for (const auto& [provider, brand] : brands) {
    if (provider == code) return std::string(brand) + platform::lowercased(localizedString("tvk_mobile_wallet"));
  }
  return std::string(code);
}

}  // namespace tivaro
