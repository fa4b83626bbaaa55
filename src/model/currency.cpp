/*
 * Decodes, encodes and searches currencies, and supplies a default source currency that is built
 * on first use and kept for the process.
 */
#include "model/currency.hpp"

#include "core/localization.hpp"
#include "model/filterable.hpp"

namespace tivaro {

platform::JsonResult<Currency> Currency::decode(const platform::JsonReader& reader) {
  Currency currency;
  currency.name = reader.required<std::string>("name");
  currency.iso3Code = reader.required<std::string>("iso3Code");
  currency.symbol = reader.required<std::string>("symbol");
  currency.decimalPlaces = reader.required<std::int64_t>("decimalPlaces");
  return reader.finish(std::move(currency));
}

void Currency::encode(platform::JsonWriter& writer) const {
  writer.put("name", name);
  writer.put("iso3Code", iso3Code);
  writer.put("symbol", symbol);
  writer.put("decimalPlaces", decimalPlaces);
}

bool Currency::matches(std::string_view query) const {
  // Only the currency's side is folded, so the query must already be lower-cased and unaccented:
  // "usd" finds the code "USD", but "USD" finds nothing.
  return containsCharacters(searchFolded(name), query) || containsCharacters(searchFolded(iso3Code), query);
}

const Currency& Currency::defaultSourceCurrency() {
  // The function-local static is built once, so its name keeps the language of the first call; the
  // symbol is "$" with 2 decimal places.
  static const Currency currency{localizedString("tvk_common_source_country_name"), "USD", "$", 2};
  return currency;
}

}  // namespace tivaro
