#pragma once
// The lines of the home screen's holiday-delay notice: the public holidays of the next eight days
// in the destination countries of the sender's cash-pickup corridors, one line per holiday name,
// "Christmas Day, Dec 25, 2024, Dec 26, 2024: Mexico, Philippines".
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/corridor.hpp"
#include "model/holidays.hpp"
#include "platform/text/date_format.hpp"

namespace tivaro {

// Where the notice takes the clock, the calendar's zone, the locale and the holiday list from;
// each is read afresh at every run. Tests give their own.
struct HolidayNoticeSources {
  std::function<platform::Instant()> now;
  std::function<std::string()> timeZone;
  std::function<std::string()> locale;
  std::function<std::vector<Holidays>()> holidays;

  // The system clock, the device's zone and locale, and the module's "Holidays-2024" resource.
  static HolidayNoticeSources device();
};

// Holidays dated from `now` to eight calendar days later (both included; a holiday dated today
// counts only when `now` is the very start of the day) in countries named exactly as a
// cash-pickup corridor's destination. Per holiday name: its dates without repetitions, ascending,
// in the medium style of `calendar`'s locale and zone, then its countries (one per holiday,
// repetitions kept) in code-point order. Lines run from the earliest date; lines sharing one keep
// the order in which their names first appear. Nothing when the calendar cannot add the days.
std::optional<std::vector<std::string>> holidayNoticeLines(const std::vector<Corridor>& corridors,
                                                           const std::vector<Holidays>& holidays, platform::Instant now,
                                                           const platform::DateOptions& calendar);

}  // namespace tivaro
