#pragma once
// Every text the module shows is a "tvk_" key looked up in the string table of the selected
// language (English or Spanish) among the module's own resources, then filled printf-style.
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tivaro {

// "es-MX" while the Spanish flag of the configuration is set, else "en-US"; read at each call.
std::string localeIdentifier();
// The first two characters of localeIdentifier(), lower-cased: "es" or "en".
std::string languageCode();

// The template of `key` in the table of the selected language, filled with `arguments` (always
// formatted, also without arguments, so a template writes a percent sign as "%%"). A key the
// selected table lacks comes back as the key itself: there is no fallback to the other language.
// Arguments are texts (a number is passed as its decimal text). Callable from any thread.
std::string localizedString(std::string_view key, const std::vector<std::string>& arguments = {});

// The messages a sender shares after a transfer; the texts fill the key's placeholders in order.
// Debit card, bank and cash pickup: first name, last name, date, receive symbol, receive amount,
// receive code, digits or pickup location, delivery time, reference.
std::string referenceMessageDebitCard(const std::array<std::string, 9>& texts);
std::string referenceMessageBankTransfer(const std::array<std::string, 9>& texts);
std::string referenceMessageCashPickup(const std::array<std::string, 9>& texts);
// Cash pickup at any partner: the same without the location.
std::string referenceMessageCashPickupPany(const std::array<std::string, 8>& texts);
// Mobile wallet: full name, date, amount text, wallet provider, delivery time, reference.
std::string referenceMessageMobileWallet(const std::array<std::string, 6>& texts);

// A string table: key to template.
using StringTable = std::map<std::string, std::string, std::less<>>;

// Reads a table in the module's format (a JSON object of key to template text). Entries whose
// value is not a text are skipped; a document that is not a JSON object gives nothing.
std::optional<StringTable> parseStringTable(std::string_view jsonText);

}  // namespace tivaro
