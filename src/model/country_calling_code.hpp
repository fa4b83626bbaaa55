#pragma once
// A country's international calling code, offered by the phone inputs. The list ships with the
// module as the resource "CountryCallingCodes".
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/json.hpp"

namespace tivaro {

struct CountryCallingCode {
  std::string name;
  std::string iso3Code;
  std::string callingCode;  // as listed, e.g. "52"

  // All three keys are required texts.
  static platform::JsonResult<CountryCallingCode> decode(const platform::JsonReader& reader);

  // The folded name contains the query; else the calling code, diacritics folded (no case
  // change), contains it.
  bool matches(std::string_view query) const;

  // Identity in lists: the calling code (records may share one). Equality covers all three fields.
  const std::string& identity() const { return callingCode; }

  friend bool operator==(const CountryCallingCode&, const CountryCallingCode&) = default;
};

// Reads the resource `resourceName` ("CountryCallingCodes"), anew on every call. A resource that
// is missing or does not decode is printed and gives the empty list.
std::vector<CountryCallingCode> decodeCountryCallingCodes(std::string_view resourceName);

}  // namespace tivaro

template <>
struct std::hash<tivaro::CountryCallingCode> {
  std::size_t operator()(const tivaro::CountryCallingCode& code) const noexcept;
};
