/*
 * Decodes countries and serves them in the selected language. Per-language lists are read once
 * from the module's resources and cached. A lookup by code falls back to the code itself, and
 * search matching folds case and diacritics. The cache is guarded by a mutex and rebuilt whenever
 * the module bundle changes.
 */
#include "model/country.hpp"

#include <map>
#include <mutex>

#include "core/localization.hpp"
#include "core/resource_loader.hpp"
#include "model/filterable.hpp"
#include "platform/data/bundle.hpp"
#include "platform/text/locale.hpp"
#include "platform/text/text.hpp"

namespace tivaro {

platform::JsonResult<Country> Country::decode(const platform::JsonReader& reader) {
  Country country;
  country.requestId = reader.optional<std::string>("requestId");
  country.name = reader.required<std::string>("name");
  country.iso3Code = reader.required<std::string>("iso3Code");
  return reader.finish(std::move(country));
}

void Country::encode(platform::JsonWriter& writer) const {
  writer.put("requestId", requestId);
  writer.put("name", name);
  writer.put("iso3Code", iso3Code);
}

bool Country::matches(std::string_view query) const {
  // The name is lowercased with the current locale and then its diacritics are folded, so "Perú"
  // answers to the query "peru".
  const std::string lowered = platform::lowercased(name, platform::currentLocale());
  if (hasCharacterPrefix(platform::foldDiacritics(lowered), query)) return true;
  // The Spanish spelling finds the English entry.
  return lowered == "brazil" && hasCharacterPrefix(platform::foldDiacritics("brasil"), query);
}

Country Country::localized(std::string_view iso3Code) {
  const auto countries = localizedCountries();
  if (auto found = countryMatching(iso3Code, *countries)) return std::move(*found);
  // The fallback keeps the code, so equality and hashing, which use the code alone, still work.
  return Country{std::nullopt, std::string(), std::string(iso3Code)};
}

const Country& Country::defaultSourceCountry() {
  static const Country country = localized("USA");
  return country;
}

std::optional<Country> countryMatching(std::string_view iso3Code, const std::vector<Country>& countries) {
  for (const auto& country : countries) {
    if (country.iso3Code == iso3Code) return country;
  }
  return std::nullopt;
}

std::vector<Country> decodeCountries(std::string_view resourceName) {
  return decodeResource<std::vector<Country>>(resourceName);
}

std::shared_ptr<const std::vector<Country>> countryList(std::string_view languageCode) {
  // Keyed by the module bundle as well, so a test that installs another bundle reads its lists.
  struct Cache {
    std::mutex mutex;
    std::shared_ptr<const platform::Bundle> bundle;
    std::map<std::string, std::shared_ptr<const std::vector<Country>>, std::less<>> lists;
  };
  static Cache cache;
  auto bundle = platform::Bundle::module();
  std::lock_guard lock(cache.mutex);
  // Any change of bundle drops every cached list, so lists from the previous bundle are never
  // returned.
  if (cache.bundle != bundle) {
    cache.bundle = std::move(bundle);
    cache.lists.clear();
  }
  auto it = cache.lists.find(languageCode);
  if (it == cache.lists.end()) {
    // A miss decodes the resource "Countries_" plus the code, e.g. "Countries_es" for "es". This
    // happens while the lock is held, so concurrent first calls read the resource once.
    auto list = std::make_shared<const std::vector<Country>>(decodeCountries("Countries_" + std::string(languageCode)));
    it = cache.lists.emplace(std::string(languageCode), std::move(list)).first;
  }
  // Callers share the list through the pointer, which stays valid even if the cache is later
  // cleared.
  return it->second;
}

std::shared_ptr<const std::vector<Country>> localizedCountries() { return countryList(languageCode()); }

std::string countryName(std::string_view iso3Code) {
  const auto countries = localizedCountries();
  if (auto found = countryMatching(iso3Code, *countries)) return std::move(found->name);
  return std::string(iso3Code);
}

}  // namespace tivaro
