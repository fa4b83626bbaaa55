#pragma once
// A provider of mobile wallets, as offered on the start-transfer screen. Built by the module only.
#include <string>
#include <string_view>
#include <vector>

namespace tivaro {

struct GetRecipientFields;

struct MobileWalletProvider {
  std::string id;    // the provider id from the platform's options
  std::string name;  // the brand name shown

  // The brand name of a provider id (exact, case-sensitive), or the empty text.
  static std::string brandName(std::string_view code);
};

// True for the six provider keys whose wallet transfers end with the Visa branding screen.
bool isKnownWalletProviderKey(std::string_view code);

// The providers of a field-schema answer: one per option of the first "MOBILE_WALLET_PROVIDER"
// field across all field sets, in option order; empty without such a field or options.
std::vector<MobileWalletProvider> mobileWalletProviders(const GetRecipientFields& schema);

}  // namespace tivaro
