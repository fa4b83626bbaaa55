/*
 * Row views for the lists of countries, transfer types, options and calling codes. Each row is a
 * horizontal stack centred vertically with its text leading. The country and calling-code rows
 * also show a flag.
 */
#include "ui/record_rows.hpp"

#include "ui/flag_view.hpp"
#include "ui/spacing.hpp"

namespace tivaro {

using namespace platform;

// The rectangle content shape makes the whole row, its gaps included, the hit area, not only the
// text and the flag.
Node rowView(const Country& country) {
  return HStack({.alignment = VAlign::center, .spacing = 16},
                {
                    Text(country.name),
                    Spacer(),
                    FlagView(FlagImage(country.iso3Code), 24, 32),
                })
      .contentShape(ShapeSpec::rectangle())
      .padding(Edge::vertical, spacing8);
}

Node rowView(const TransferType& method) {
  return HStack({.alignment = VAlign::center}, {Text(method.label()), Spacer()});
}

Node rowView(const OptionsSet& option) { return HStack({.alignment = VAlign::center}, {Text(option.name)}); }

// The flag is smaller than the country row's (16 by 21 against 24 by 32), and the calling code
// trails after the spacer.
Node rowView(const CountryCallingCode& code) {
  return HStack({.alignment = VAlign::center},
                {FlagView(FlagImage(code.iso3Code), 16, 21), Text(code.name), Spacer(), Text(code.callingCode)});
}

}  // namespace tivaro
