#pragma once
// A country: a destination of the platform's corridors, or an entry of the module's own country
// lists ("Countries_en", "Countries_es"), which give country names in the selected language.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/json.hpp"

namespace tivaro {

struct Country {
  static constexpr bool isLoggableModel = true;

  std::optional<std::string> requestId;
  std::string name;
  std::string iso3Code;

  // "name" and "iso3Code" are required texts, "requestId" an optional one.
  static platform::JsonResult<Country> decode(const platform::JsonReader& reader);
  // The module never sends a country; the fake platform and tests write them.
  void encode(platform::JsonWriter& writer) const;

  // The folded name starts with the query; the name "Brazil" also answers to prefixes of "brasil".
  bool matches(std::string_view query) const;

  // The country of that code from the list of the language selected now; a code the list lacks
  // gives a country with the empty name and that code.
  static Country localized(std::string_view iso3Code);

  // "USA" localised in the language selected at its first use, kept for the life of the process.
  static const Country& defaultSourceCountry();

  // Countries are told apart by their code alone.
  friend bool operator==(const Country& a, const Country& b) { return a.iso3Code == b.iso3Code; }
};

// The first country of the list whose code equals iso3Code exactly.
std::optional<Country> countryMatching(std::string_view iso3Code, const std::vector<Country>& countries);

// Reads the resource `resourceName` ("Countries_en") as a list of countries, anew on every call.
// A resource that is missing or does not decode is printed and gives the empty list.
std::vector<Country> decodeCountries(std::string_view resourceName);

// The country list of a language ("en" or "es"); read once per language and kept, since the
// module's resources never change.
std::shared_ptr<const std::vector<Country>> countryList(std::string_view languageCode);
// The country list of the language selected now.
std::shared_ptr<const std::vector<Country>> localizedCountries();

// The name of the country with that code in the selected language, or the code itself when the
// list has no such country (so the empty text for the empty code).
std::string countryName(std::string_view iso3Code);

}  // namespace tivaro

template <>
struct std::hash<tivaro::Country> {
  std::size_t operator()(const tivaro::Country& country) const noexcept {
    return std::hash<std::string>{}(country.iso3Code);
  }
};
