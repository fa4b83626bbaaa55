#pragma once
// How the module shows dates. Every case but `locale` is a date pattern; `locale` lets the
// caller's date style apply in the selected language.
#include <optional>
#include <string_view>

namespace tivaro {

enum class TivaroDateFormats {
  yearMonthDay,
  dayMonthYear,
  monthDayYear,
  fullDate,
  locale,
};

constexpr std::string_view rawValue(TivaroDateFormats format) {
  switch (format) {
    case TivaroDateFormats::yearMonthDay: return "yyyy-MM-dd";
    case TivaroDateFormats::dayMonthYear: return "dd/MM/yyyy";
    case TivaroDateFormats::monthDayYear: return "MM/dd/yyyy";
    case TivaroDateFormats::fullDate: return "MMM dd, yyyy";
    case TivaroDateFormats::locale: return "locale";
  }
  return "locale";
}

// Exact, case-sensitive match of the raw texts; nothing for any other text.
constexpr std::optional<TivaroDateFormats> dateFormatFromRawValue(std::string_view raw) {
  for (auto format : {TivaroDateFormats::yearMonthDay, TivaroDateFormats::dayMonthYear,
                      TivaroDateFormats::monthDayYear, TivaroDateFormats::fullDate,
                      TivaroDateFormats::locale}) {
    if (rawValue(format) == raw) return format;
  }
  return std::nullopt;
}

}  // namespace tivaro
