#pragma once
// The one delivery method a host may impose at launch; the corridor requests send its id.
#include <optional>
#include <string_view>

namespace tivaro {

enum class TransferMethod : int {
  bankAccount = 0,
  cashPickup = 1,
  pushToCard = 2,
  mobileWallet = 3,
};

constexpr int rawValue(TransferMethod method) { return static_cast<int>(method); }

// Nothing for any value outside 0 to 3.
constexpr std::optional<TransferMethod> transferMethodFromRawValue(int raw) {
  if (raw < 0 || raw > 3) return std::nullopt;
  return static_cast<TransferMethod>(raw);
}

// The delivery-method id the platform knows the method by.
constexpr std::string_view transferMethodText(TransferMethod method) {
  switch (method) {
    case TransferMethod::bankAccount: return "BANK_ACCOUNT";
    case TransferMethod::cashPickup: return "CASH_PICKUP";
    case TransferMethod::pushToCard: return "PUSH_TO_CARD";
    case TransferMethod::mobileWallet: return "MOBILE_WALLET";
  }
  return "";
}

}  // namespace tivaro
