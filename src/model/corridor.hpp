#pragma once
// One destination country with the currencies that can be sent and received there, for one
// delivery method.
#include <optional>
#include <string>
#include <vector>

#include "model/country.hpp"
#include "model/currency.hpp"
#include "platform/data/json.hpp"

namespace tivaro {

struct Corridor {
  static constexpr bool isLoggableModel = true;

  std::optional<std::string> requestId;
  Country destinationCountry;
  std::vector<Currency> sourceCurrency;       // required, may be empty
  std::vector<Currency> destinationCurrency;  // required, may be empty
  std::string transferMethod;                 // a delivery-method code such as "CASH_PICKUP"

  static platform::JsonResult<Corridor> decode(const platform::JsonReader& reader);
  // The module never sends a corridor; the fake platform and tests write them.
  void encode(platform::JsonWriter& writer) const;
};

}  // namespace tivaro
