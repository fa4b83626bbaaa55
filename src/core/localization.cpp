#include "core/localization.hpp"

#include <atomic>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>

#include "core/tivaro_configuration.hpp"
#include "platform/data/bundle.hpp"
#include "platform/data/print.hpp"
#include "platform/text/localized_format.hpp"

namespace tivaro {
namespace {

// The parsed tables of one module bundle. The bundle's files never change, so each table is read
// once per bundle (a test that installs another bundle gets its tables read afresh); a language
// whose table is missing or unreadable has none.
struct LoadedTables {
  struct Slot {
    std::once_flag once;
    std::optional<StringTable> table;
  };
  std::shared_ptr<const platform::Bundle> bundle;
  Slot en, es;
};

std::optional<StringTable> loadTable(const platform::Bundle& bundle, std::string_view language) {
  const std::string path = std::string(language) + ".lproj/Localizable.json";
  const auto text = bundle.data(path);
  if (!text) {
    platform::print("Failed to locate " + path + " in bundle.");
    return std::nullopt;
  }
  auto table = parseStringTable(*text);
  if (!table) platform::print("Failed to decode " + path + " from bundle because it appears to be invalid JSON");
  return table;
}

std::shared_ptr<LoadedTables> tablesOf(std::shared_ptr<const platform::Bundle> bundle) {
  static auto& cache = *new std::atomic<std::shared_ptr<LoadedTables>>();  // never destroyed: used at exit
  auto loaded = cache.load();
  if (loaded && loaded->bundle == bundle) return loaded;
  // Two threads seeing a new bundle at once may each start a set; either serves.
  auto fresh = std::make_shared<LoadedTables>();
  fresh->bundle = std::move(bundle);
  cache.store(fresh);
  return fresh;
}

// Each language's table is read on its first lookup.
const std::optional<StringTable>& tableFor(LoadedTables& tables, const std::string& language) {
  auto& slot = language == "es" ? tables.es : tables.en;
  std::call_once(slot.once, [&] { slot.table = loadTable(*tables.bundle, language); });
  return slot.table;
}

std::string lookUp(std::string_view key, const std::vector<std::string>& arguments) {
  const auto tables = tablesOf(platform::Bundle::module());
  const auto& table = tableFor(*tables, languageCode());
  // Without the language's table there is nothing to format: the key comes back as it is.
  if (!table) return std::string(key);
  const auto entry = table->find(key);
  const std::string_view format = entry == table->end() ? key : std::string_view(entry->second);
  return platform::localizedFormat(format, arguments);
}

template <std::size_t N>
std::string message(std::string_view key, const std::array<std::string, N>& texts) {
  return localizedString(key, std::vector<std::string>(texts.begin(), texts.end()));
}

}  // namespace

std::string localeIdentifier() { return TivaroConfiguration::shared().isSpanish() ? "es-MX" : "en-US"; }

std::string languageCode() {
  std::string code = localeIdentifier().substr(0, 2);
  for (char& c : code) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return code;
}

std::string localizedString(std::string_view key, const std::vector<std::string>& arguments) {
  return lookUp(key, arguments);
}

// The card, bank and cash-pickup messages share one nine-text body.
std::string referenceMessageDebitCard(const std::array<std::string, 9>& texts) {
  return message("tvk_debit_card_reference_message_iOS", texts);
}

std::string referenceMessageBankTransfer(const std::array<std::string, 9>& texts) {
  return message("tvk_bank_transfer_reference_message_ios", texts);
}

std::string referenceMessageCashPickup(const std::array<std::string, 9>& texts) {
  return message("tvk_cash_pickup_reference_message_ios", texts);
}

std::string referenceMessageCashPickupPany(const std::array<std::string, 8>& texts) {
  return message("tvk_cash_pickup_PANY_reference_message_ios", texts);
}

std::string referenceMessageMobileWallet(const std::array<std::string, 6>& texts) {
  return message("tvk_mobile_wallet_reference_message_iOS", texts);
}

std::optional<StringTable> parseStringTable(std::string_view jsonText) {
  const auto document = nlohmann::json::parse(jsonText, nullptr, /*allow_exceptions=*/false);
  if (!document.is_object()) return std::nullopt;
  StringTable table;
  for (const auto& [key, value] : document.items()) {
    if (value.is_string()) table.emplace(key, value.get<std::string>());
  }
  return table;
}

}  // namespace tivaro
