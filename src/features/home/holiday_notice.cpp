/*
 * Builds the lines of the holiday-delay notice from the sender's corridors and a holiday list. It
 * first collects the destination countries of cash-pickup corridors and works out where the window
 * ends. It then groups the matching holidays by name and sorts the dates and countries inside each
 * group. Finally it orders the groups by their earliest date and formats each group as one line.
 * `HolidayNoticeSources::device` supplies the live clock, zone, locale and bundled holidays.
 */
#include "features/home/holiday_notice.hpp"

#include <algorithm>
#include <utility>

#include "platform/text/locale.hpp"

namespace tivaro {

namespace {

constexpr const char* kHolidayResource = "Holidays-2024";
// For example, `now` at Dec 20 10:00 gives an end of Dec 28 10:00, and a holiday dated Dec 20
// 00:00 falls before `now` and is left out.
constexpr int kWindowDays = 8;

// For example, {"A", "B"} gives "A, B", a single part comes back unchanged, and an empty vector
// gives "".
std::string joined(const std::vector<std::string>& parts) {
  std::string out;
  for (const auto& part : parts) {
    if (!out.empty()) out += ", ";
    out += part;
  }
  return out;
}

struct HolidayGroup {
  std::string name;
  std::vector<platform::Instant> dates;
  std::vector<std::string> countries;
};

}  // namespace

HolidayNoticeSources HolidayNoticeSources::device() {
  return {
      .now = [] { return platform::instantNow(); },
      .timeZone = [] { return platform::deviceTimeZone(); },
      .locale = [] { return platform::currentLocale(); },
      .holidays = [] { return decodeHolidays(kHolidayResource); },
  };
}

std::optional<std::vector<std::string>> holidayNoticeLines(const std::vector<Corridor>& corridors,
                                                           const std::vector<Holidays>& holidays, platform::Instant now,
                                                           const platform::DateOptions& calendar) {
  std::vector<std::string> countries;
  for (const auto& corridor : corridors) {
    // The match is exact. The same country may be added more than once, but it is only ever used
    // in a membership test.
    if (corridor.transferMethod == "CASH_PICKUP") countries.push_back(corridor.destinationCountry.name);
  }
  const auto end = platform::addingDays(now, kWindowDays, calendar);
  // A failed date sum yields no notice at all, which is not the same as an empty list of lines.
  if (!end) return std::nullopt;

  std::vector<HolidayGroup> groups;
  for (const auto& holiday : holidays) {
    if (std::find(countries.begin(), countries.end(), holiday.countryName) == countries.end()) continue;
    // Both ends of the window are inclusive.
    if (holiday.holidayDate < now || holiday.holidayDate > *end) continue;
    auto group = std::find_if(groups.begin(), groups.end(),
                              [&](const HolidayGroup& g) { return g.name == holiday.holidayName; });
    // New names are appended, so the groups keep the order in which their names first appear; the
    // iterator that `insert` returns points at the new group.
    if (group == groups.end()) group = groups.insert(groups.end(), HolidayGroup{.name = holiday.holidayName});
    group->dates.push_back(holiday.holidayDate);
    // One country is added per matching holiday, so two entries with the same name and country
    // list that country twice.
    group->countries.push_back(holiday.countryName);
  }

  for (auto& group : groups) {
    std::sort(group.dates.begin(), group.dates.end());
    // `std::unique` only drops adjacent repeats, which is why the dates are sorted first.
    group.dates.erase(std::unique(group.dates.begin(), group.dates.end()), group.dates.end());
    std::sort(group.countries.begin(), group.countries.end());  // bytes of UTF-8: code-point order
  }
  // Every group got at least one date when it was created, so `front()` is always valid. The
  // stable sort keeps first-appearance order when two groups share an earliest date.
  std::stable_sort(groups.begin(), groups.end(),
                   [](const HolidayGroup& a, const HolidayGroup& b) { return a.dates.front() < b.dates.front(); });

  std::vector<std::string> lines;
  for (const auto& group : groups) {
    std::vector<std::string> dates;
    for (const auto date : group.dates) dates.push_back(platform::formatDate(date, platform::DateStyle::mediumStyle, calendar));
    // For example: "Name, Dec 25, 2024, Dec 26, 2024: Mexico, Philippines".
    lines.push_back(group.name + ", " + joined(dates) + ": " + joined(group.countries));
  }
  return lines;
}

}  // namespace tivaro
