#pragma once
// One public holiday of a destination country, from the module's own "Holidays-2024" resource.
// Unlike the platform records, its keys are not its field names.
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/json.hpp"
#include "platform/text/date_format.hpp"

namespace tivaro {

struct Holidays {
  std::string countryName;  // "Country Name"
  std::string holidayName;  // "Holiday Name"
  // "Holiday Date", a text "MM-dd-yyyy": midnight at the start of that day in the device's time
  // zone, read on the fixed Gregorian calendar whatever the user's settings.
  platform::Instant holidayDate{};

  // The three keys are required; a date that does not parse fails with dataCorrupted at
  // "Holiday Date".
  static platform::JsonResult<Holidays> decode(const platform::JsonReader& reader);
};

// Reads the resource `resourceName` ("Holidays-2024") as a list of holidays, anew on every call.
// A resource that is missing or does not decode is printed and gives the empty list.
std::vector<Holidays> decodeHolidays(std::string_view resourceName);

}  // namespace tivaro
