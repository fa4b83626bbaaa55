/*
 * Decodes and encodes saved funding cards and the account list, and derives a card's label and
 * expiry from its additional fields. Both derived values look fields up by id through findField.
 * isExpired reads the "MMYY" expiry with the local integer parser, then hands month and year to
 * the platform calendar.
 */
#include "model/sender_account.hpp"

#include <optional>
#include <string_view>

#include "platform/text/text.hpp"

namespace tivaro {

namespace {

// An integer as text parsing reads it: an optional sign, then decimal digits only.
std::optional<int> parseInteger(std::string_view text) {
  // Only one leading sign is stripped: "+07" reads 7 and "-1" reads -1, while "", "+" and " 7"
  // give no value.
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  int value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return negative ? -value : value;
}

}  // namespace

bool SenderAccount::isExpired(platform::Instant at) const {
  const AdditionalField* expiry = findField(fields, "EXPIRATION_DATE");
  if (expiry == nullptr) return false;
  const std::string text = expiry->valueText();
  // Length is counted in characters, not bytes, so the prefix and suffix below are two characters
  // each.
  if (platform::characterCount(text) != 4) return false;
  const auto month = parseInteger(platform::characterPrefix(text, 2));
  const auto year = parseInteger(platform::characterSuffix(text, 2));
  if (!month || !year) return false;

  // The last day of the month at 00:00: the month's first day, one month on, one day back.
  const auto firstDay = platform::startOfMonth(*year + 2000, *month);
  // Each calendar step can fail, and any failure counts as not expired.
  if (!firstDay) return false;
  // For "0326", month 3 and year 2026 give 2026-03-01, then 2026-04-01, then 2026-03-31 at 00:00.
  // The card is expired for any `at` later than that instant.
  const auto nextMonth = platform::addingMonths(*firstDay, 1);
  if (!nextMonth) return false;
  const auto lastDay = platform::addingDays(*nextMonth, -1);
  return lastDay && *lastDay < at;
}

platform::JsonResult<SenderAccount> SenderAccount::decode(const platform::JsonReader& reader) {
  SenderAccount account;
  account.requestId = reader.optional<std::string>("requestId");
  account.accountId = reader.required<std::string>("accountId");
  account.name = reader.optional<std::string>("name");
  account.accountType = reader.optional<std::string>("accountType");
  account.accountHolderId = reader.optional<std::string>("accountHolderId");
  account.currencyIso3Code = reader.optional<std::string>("currencyIso3Code");
  account.countryIso3Code = reader.optional<std::string>("countryIso3Code");
  account.fields = reader.required<std::vector<AdditionalField>>("fields");
  return reader.finish(std::move(account));
}

void SenderAccount::encode(platform::JsonWriter& writer) const {
  writer.put("requestId", requestId);
  writer.put("accountId", accountId);
  writer.put("name", name);
  writer.put("accountType", accountType);
  writer.put("accountHolderId", accountHolderId);
  writer.put("currencyIso3Code", currencyIso3Code);
  writer.put("countryIso3Code", countryIso3Code);
  writer.put("fields", fields);
}

std::string SenderAccount::cardLabel() const {
  // A brand that arrives as a number or a phone number is shown in its value text.
  const AdditionalField* brand = findField(fields, "CARD_BRAND");
  // Without a "CARD_BRAND" field the label starts with " *", as in " *4242".
  return (brand != nullptr ? brand->valueText() : std::string()) + " *" + accountNumberLastFour(fields);
}

platform::JsonResult<SenderAccountsDTO> SenderAccountsDTO::decode(const platform::JsonReader& reader) {
  SenderAccountsDTO list;
  list.requestId = reader.optional<std::string>("requestId");
  list.accounts = reader.required<std::vector<SenderAccount>>("accounts");
  return reader.finish(std::move(list));
}

}  // namespace tivaro
