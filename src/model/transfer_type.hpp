#pragma once
// A delivery method: how the recipient gets the money. The platform names a method by its code
// ("BANK_ACCOUNT"...); TransferType pairs the method's id with its name key.
#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/data/json.hpp"

namespace tivaro {

struct TransferType {
  enum class TransferId { bankTransfer, cashPickup, pushToCard, mobileWallet, undefined };
  enum class TransferName { bankTransfer, cashPickup, pushToCard, mobileWallet, undefined };

  TransferName name = TransferName::undefined;
  TransferId id = TransferId::undefined;

  TransferType() = default;
  TransferType(TransferName name, TransferId id) : name(name), id(id) {}
  // Exact, case-sensitive: "BANK_ACCOUNT", "CASH_PICKUP", "PUSH_TO_CARD", "MOBILE_WALLET" give
  // that method for both name and id; any other code gives `undefined` for both.
  explicit TransferType(std::string_view methodCode);

  // "name" and "id" are required and must be one of their listed texts.
  static platform::JsonResult<TransferType> decode(const platform::JsonReader& reader);

  // The localisation key of the method's label; none for `undefined`.
  std::optional<std::string_view> labelKey() const;
  // The label in the selected language; the empty text for `undefined`.
  std::string label() const;

  // The name key (not its translation), folded, contains the query.
  bool matches(std::string_view query) const;

  // Methods are told apart by id alone.
  friend bool operator==(const TransferType& a, const TransferType& b) { return a.id == b.id; }
};

constexpr auto jsonEnumCases(TransferType::TransferId) {
  using C = platform::JsonEnumCase<TransferType::TransferId>;
  using Id = TransferType::TransferId;
  return std::array{C{"BANK_ACCOUNT", Id::bankTransfer}, C{"CASH_PICKUP", Id::cashPickup},
                    C{"PUSH_TO_CARD", Id::pushToCard}, C{"MOBILE_WALLET", Id::mobileWallet},
                    C{"", Id::undefined}};
}

constexpr auto jsonEnumCases(TransferType::TransferName) {
  using C = platform::JsonEnumCase<TransferType::TransferName>;
  using Name = TransferType::TransferName;
  return std::array{C{"tvk_transfer_type_bank_transfer", Name::bankTransfer},
                    C{"tvk_transfer_type_cash_transfer", Name::cashPickup},
                    C{"tvk_transfer_type_push_transfer", Name::pushToCard},
                    C{"tvk_transfer_type_mobile_wallet", Name::mobileWallet}, C{"", Name::undefined}};
}

// The texts of the two enumerations, and parsing from them (exact; any other text gives nothing).
std::string_view rawValue(TransferType::TransferId id);
std::string_view rawValue(TransferType::TransferName name);
std::optional<TransferType::TransferId> transferIdFromRawValue(std::string_view text);
std::optional<TransferType::TransferName> transferNameFromRawValue(std::string_view text);

}  // namespace tivaro

template <>
struct std::hash<tivaro::TransferType::TransferId> {
  std::size_t operator()(tivaro::TransferType::TransferId id) const noexcept {
    return std::hash<std::string_view>{}(tivaro::rawValue(id));
  }
};

template <>
struct std::hash<tivaro::TransferType::TransferName> {
  std::size_t operator()(tivaro::TransferType::TransferName name) const noexcept {
    return std::hash<std::string_view>{}(tivaro::rawValue(name));
  }
};

template <>
struct std::hash<tivaro::TransferType> {
  std::size_t operator()(const tivaro::TransferType& type) const noexcept {
    return std::hash<tivaro::TransferType::TransferId>{}(type.id);
  }
};
