#include "core/tivaro_date_formatter.hpp"

#include "core/tivaro_configuration.hpp"

namespace tivaro {

std::string TivaroDateFormatter::format(std::string_view dateText, std::optional<std::string_view> inputPattern,
                                        std::optional<platform::DateStyle> dateStyle) {
  // Server texts have a fixed form: read them with a fixed locale and the Gregorian calendar, so a
  // device set to another calendar or numbering system still understands them.
  platform::DateOptions input;
  input.locale = "en_US_POSIX";
  input.calendar = platform::DateCalendar::gregorian;
  const auto date = platform::parseDate(dateText, inputPattern.value_or(defaultInputPattern), input);
  if (!date) return std::string(dateText);

  const auto configuration = TivaroConfiguration::shared().snapshot();
  if (configuration->dateFormat != TivaroDateFormats::locale) {
    return platform::formatDate(*date, rawValue(configuration->dateFormat));  // device locale and zone
  }
  platform::DateOptions output;
  output.locale = configuration->isSpanish ? "es_MX" : "en_US";
  return platform::formatDate(*date, dateStyle.value_or(platform::DateStyle::shortStyle), output);
}

}  // namespace tivaro
