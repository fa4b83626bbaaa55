#pragma once
// The sender's saved funding cards.
#include <optional>
#include <string>
#include <vector>

#include "model/additional_field.hpp"
#include "platform/data/json.hpp"
#include "platform/text/date_format.hpp"

namespace tivaro {

struct SenderAccount {
  static constexpr bool isLoggableModel = true;

  std::optional<std::string> requestId;
  std::string accountId;
  std::optional<std::string> name;
  std::optional<std::string> accountType;
  std::optional<std::string> accountHolderId;
  std::optional<std::string> currencyIso3Code;
  std::optional<std::string> countryIso3Code;
  std::vector<AdditionalField> fields;  // the card's details ("CARD_BRAND", "PAYMENT_ACCOUNT_NUMBER"...)

  static platform::JsonResult<SenderAccount> decode(const platform::JsonReader& reader);
  void encode(platform::JsonWriter& writer) const;

  // The card's brand, " *" and the last four characters of its number ("Visa *4242").
  std::string cardLabel() const;

  // Whether the card's expiry month ("EXPIRATION_DATE", "MMYY") has passed at `at`, in the device's
  // calendar and time zone. The card counts as expired from 00:00 on the last day of that month.
  // A value that is not four characters of two integers (an optional sign allowed), or no such
  // field, never expires; month 0 is December and 13 January of the neighbouring years.
  bool isExpired(platform::Instant at) const;

  // A card is the same card when its account id is the same, whatever else changed.
  friend bool operator==(const SenderAccount& a, const SenderAccount& b) { return a.accountId == b.accountId; }
};

// The sender's account list.
struct SenderAccountsDTO {
  static constexpr bool isLoggableModel = true;

  std::optional<std::string> requestId;
  std::vector<SenderAccount> accounts;

  static platform::JsonResult<SenderAccountsDTO> decode(const platform::JsonReader& reader);
};

}  // namespace tivaro
