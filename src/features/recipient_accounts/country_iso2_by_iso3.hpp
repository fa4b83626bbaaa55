#pragma once
// The platform names countries by ISO 3166-1 alpha-3 codes ("PHL"), the locale services name
// regions by alpha-2 codes ("PH"). This is the module's one table between the two: every code the
// standard assigns, plus "XKX" -> "XK" (Kosovo, a user-assigned code the platform uses).
//
//   const auto& table = countryIso2ByIso3();
//   if (auto it = table.find(platform::uppercased(iso3)); it != table.end()) region = it->second;
//
// Lookup is by exact text: callers upper-case the code first.
#include <string>
#include <unordered_map>

namespace tivaro {

// Built on first use (safe when several threads get there together), never changed afterwards.
const std::unordered_map<std::string, std::string>& countryIso2ByIso3();

}  // namespace tivaro
