/*
 * Names wallet providers from a fixed table, and builds the provider list from a field-schema
 * answer by reading the options of its wallet-provider field.
 */
#include "model/mobile_wallet_provider.hpp"

#include <array>
#include <utility>

#include "model/get_recipient_fields.hpp"

namespace tivaro {

std::string MobileWalletProvider::brandName(std::string_view code) {
  // The table is scanned linearly and holds both prefixed platform codes and bare keys; an id it
  // does not hold gives an empty name rather than a failure.
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 12> brands{{
      {"PH010197", "Maya"},
      {"PH010198", "GCash"},
      {"PH010199", "DCPay"},
      {"GH22000002", "MTN"},
      {"GH22000003", "Vodafone"},
      {"GH22000004", "AirtelTipo"},
      {"AIRTEL_MONEY", "AirtelMoney"},
      {"MTN_MOBILE_MONEY", "MTN Mobile Money"},
      {"COINS", "Coins.ph"},
      {"PAYMAYA", "Paymaya"},
      {"GRABPAY", "GrabPay"},
      {"GCASH", "Gcash"},
  }};
  for (const auto& [id, brand] : brands) {
    if (id == code) return std::string(brand);
  }
  return {};
}

bool isKnownWalletProviderKey(std::string_view code) {
  // These six are the bare keys of the brand table; none of the prefixed country codes is among
  // them.
  static constexpr std::array<std::string_view, 6> keys{"AIRTEL_MONEY", "MTN_MOBILE_MONEY", "COINS",
                                                        "PAYMAYA",      "GRABPAY",          "GCASH"};
  for (const auto key : keys) {
    if (key == code) return true;
  }
  return false;
}

std::vector<MobileWalletProvider> mobileWalletProviders(const GetRecipientFields& schema) {
  for (const auto& set : schema.fieldSets) {
    if (!set.fields) continue;
    for (const auto& field : *set.fields) {
      // Only the first matching field counts; a later "MOBILE_WALLET_PROVIDER" field in this set
      // or another set is never read.
      if (field.fieldId != "MOBILE_WALLET_PROVIDER") continue;
      std::vector<MobileWalletProvider> providers;
      // A matching field without options still ends the search and gives an empty list.
      if (field.options) {
        for (const auto& option : *field.options) {
          providers.push_back({option.id, MobileWalletProvider::brandName(option.id)});
        }
      }
      return providers;
    }
  }
  return {};
}

}  // namespace tivaro
