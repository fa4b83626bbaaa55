/*
 * Decodes one holiday from its spaced keys, parsing the date with a fixed pattern and locale, and
 * reads the bundled list through the shared resource loader.
 */
#include "model/holidays.hpp"

#include "core/resource_loader.hpp"

namespace tivaro {

platform::JsonResult<Holidays> Holidays::decode(const platform::JsonReader& reader) {
  Holidays holiday;
  holiday.countryName = reader.required<std::string>("Country Name");
  holiday.holidayName = reader.required<std::string>("Holiday Name");
  const auto dateText = reader.required<std::string>("Holiday Date");
  // Returns before parsing when a key already failed, so the first failure is the one reported and
  // no missing date text is parsed.
  if (reader.failed()) return reader.finish(std::move(holiday));
  // No explicit zone: the device's zone at the time of decoding applies.
  const platform::DateOptions options{"en_US_POSIX", {}, platform::DateCalendar::gregorian};
  if (const auto date = platform::parseDate(dateText, "MM-dd-yyyy", options)) {
    holiday.holidayDate = *date;
  } else {
    // Records the failure on the reader; finish then carries it out in place of the partly filled
    // record.
    reader.failAt("Holiday Date", platform::JsonErrorKind::dataCorrupted,
                  "Date string does not match format expected by formatter.");
  }
  return reader.finish(std::move(holiday));
}

std::vector<Holidays> decodeHolidays(std::string_view resourceName) {
  return decodeResource<std::vector<Holidays>>(resourceName);
}

}  // namespace tivaro
