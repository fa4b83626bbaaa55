#pragma once
// The list rows of the records shown in searchable lists (dropdowns, the bank search sheet):
// `rowView(element)` builds an element's row. A record never includes view code, so the rows
// live here as free functions over the records.
#include <concepts>

#include "model/country.hpp"
#include "model/country_calling_code.hpp"
#include "model/options_set.hpp"
#include "model/transfer_type.hpp"
#include "platform/ui/node.hpp"

namespace tivaro {

// The country's name, a flexible spacer and its flag (32 by 24 points), 16 points apart and
// vertically centred; the whole row takes taps, with 8 points of padding above and below.
platform::Node rowView(const Country& country);

// The method's label at the leading edge.
platform::Node rowView(const TransferType& method);

// The option's name.
platform::Node rowView(const OptionsSet& option);

// The country's flag (21 by 16 points), its name, a flexible spacer and the calling code.
platform::Node rowView(const CountryCallingCode& code);

// An element a list can show by its row.
template <class T>
concept ListRowProvider = requires(const T& element) {
  { rowView(element) } -> std::convertible_to<platform::Node>;
};

}  // namespace tivaro
