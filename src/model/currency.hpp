#pragma once
// A currency the sender can pay in or the recipient can receive.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/data/json.hpp"

namespace tivaro {

struct Currency {
  std::string name;
  std::string iso3Code;
  std::string symbol;           // shown before amounts, such as "$"
  std::int64_t decimalPlaces = 0;  // minor-unit digits: a value of 10000 with 2 places is 100.00

  // All four keys are required.
  static platform::JsonResult<Currency> decode(const platform::JsonReader& reader);
  void encode(platform::JsonWriter& writer) const;

  // The folded name, else the folded code, contains the query.
  bool matches(std::string_view query) const;

  // US dollars, named in the language selected at its first use and kept for the life of the process.
  static const Currency& defaultSourceCurrency();

  friend bool operator==(const Currency&, const Currency&) = default;
};

}  // namespace tivaro

template <>
struct std::hash<tivaro::Currency> {
  std::size_t operator()(const tivaro::Currency& currency) const noexcept {
    return std::hash<std::string>{}(currency.iso3Code);
  }
};
