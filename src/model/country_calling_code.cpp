/*
 * Decodes country calling codes from JSON and module resources, matches them against searches by
 * name or by calling code, and hashes all three fields.
 */
#include "model/country_calling_code.hpp"

#include "core/resource_loader.hpp"
#include "model/filterable.hpp"
#include "model/record_hash.hpp"
#include "platform/text/text.hpp"

namespace tivaro {

platform::JsonResult<CountryCallingCode> CountryCallingCode::decode(const platform::JsonReader& reader) {
  CountryCallingCode code;
  code.name = reader.required<std::string>("name");
  code.iso3Code = reader.required<std::string>("iso3Code");
  code.callingCode = reader.required<std::string>("callingCode");
  return reader.finish(std::move(code));
}

bool CountryCallingCode::matches(std::string_view query) const {
  // A query hits through the shared name matcher, or when the folded calling code contains it
  // anywhere, so "44" finds a code "+44".
  return nameMatchesQuery(name, query) || containsCharacters(platform::foldDiacritics(callingCode), query);
}

std::vector<CountryCallingCode> decodeCountryCallingCodes(std::string_view resourceName) {
  return decodeResource<std::vector<CountryCallingCode>>(resourceName);
}

}  // namespace tivaro

std::size_t std::hash<tivaro::CountryCallingCode>::operator()(const tivaro::CountryCallingCode& code) const noexcept {
  return tivaro::RecordHasher().add(code.name).add(code.iso3Code).add(code.callingCode).value();
}
