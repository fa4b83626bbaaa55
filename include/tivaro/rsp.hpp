#pragma once
// The remittance service provider a host may pin at launch; the quote request sends its text.
#include <optional>
#include <string_view>

namespace tivaro {

enum class RSP : int {
  visa = 0,
  mastercard = 1,
  moneygram = 2,
  convera = 3,
};

constexpr int rawValue(RSP provider) { return static_cast<int>(provider); }

// Nothing for any value outside 0 to 3.
constexpr std::optional<RSP> rspFromRawValue(int raw) {
  if (raw < 0 || raw > 3) return std::nullopt;
  return static_cast<RSP>(raw);
}

// The text the platform knows the provider by.
constexpr std::string_view rspText(RSP provider) {
  switch (provider) {
    case RSP::visa: return "VISA";
    case RSP::mastercard: return "MASTERCARD";
    case RSP::moneygram: return "MONEYGRAM";
    case RSP::convera: return "CONVERA";
  }
  return "";
}

}  // namespace tivaro
