/*
 * Builds a TransferType from a method code or from JSON, turns its name into a localisation key
 * and label, and converts both enumerations to and from their texts through the header's
 * jsonEnumCases tables. The code constructor derives the name from the id, so name and id agree
 * for code-built values. Decoded values read name and id as separate fields, and nothing here
 * checks that they agree.
 */
#include "model/transfer_type.hpp"

#include "core/localization.hpp"
#include "model/filterable.hpp"

namespace tivaro {

namespace {

// Pairs each id with the name of the same method. Undefined, and any value outside the listed
// cases, falls through to the final return.
TransferType::TransferName nameOf(TransferType::TransferId id) {
  using Id = TransferType::TransferId;
  using Name = TransferType::TransferName;
  switch (id) {
    case Id::bankTransfer: return Name::bankTransfer;
    case Id::cashPickup: return Name::cashPickup;
    case Id::pushToCard: return Name::pushToCard;
    case Id::mobileWallet: return Name::mobileWallet;
    case Id::undefined: break;
  }
  return Name::undefined;
}

}  // namespace

TransferType::TransferType(std::string_view methodCode)
    : TransferType(TransferName::undefined, transferIdFromRawValue(methodCode).value_or(TransferId::undefined)) {
  name = nameOf(id);
}

platform::JsonResult<TransferType> TransferType::decode(const platform::JsonReader& reader) {
  TransferType type;
  type.name = reader.required<TransferName>("name");
  type.id = reader.required<TransferId>("id");
  return reader.finish(std::move(type));
}

std::optional<std::string_view> TransferType::labelKey() const {
  switch (name) {
    case TransferName::bankTransfer: return "tvk_bank_transfer";
    case TransferName::cashPickup: return "tvk_cash_pickup_label";
    case TransferName::pushToCard: return "tvk_push_to_card_label";
    case TransferName::mobileWallet: return "tvk_mobile_wallet";
    case TransferName::undefined: break;
  }
  return std::nullopt;
}

std::string TransferType::label() const {
  const auto key = labelKey();
  return key ? localizedString(*key) : std::string();
}

bool TransferType::matches(std::string_view query) const {
  // Searches the raw name text (for cashPickup, "tvk_transfer_type_cash_transfer") rather than the
  // translated label; undefined searches the empty text.
  return containsCharacters(searchFolded(rawValue(name)), query);
}

// Falls back to the empty text when jsonEnumText finds no case for the value.
std::string_view rawValue(TransferType::TransferId id) { return platform::jsonEnumText(id).value_or(""); }
std::string_view rawValue(TransferType::TransferName name) { return platform::jsonEnumText(name).value_or(""); }

std::optional<TransferType::TransferId> transferIdFromRawValue(std::string_view text) {
  return platform::jsonEnumValue<TransferType::TransferId>(text);
}

std::optional<TransferType::TransferName> transferNameFromRawValue(std::string_view text) {
  return platform::jsonEnumValue<TransferType::TransferName>(text);
}

}  // namespace tivaro
