#pragma once
// Turns a date text from the platform into the date text the host asked for at launch.
#include <optional>
#include <string>
#include <string_view>

#include "platform/text/date_format.hpp"

namespace tivaro {

class TivaroDateFormatter {
 public:
  // The platform's timestamps: microseconds and a zone offset.
  static constexpr std::string_view defaultInputPattern = "yyyy-MM-dd'T'HH:mm:ss.SSSSSSZ";

  // Parses `dateText` with `inputPattern` (default above) and writes it in the configured date
  // format: one of the four patterns in the device's locale and time zone, or, for `locale`, the
  // date style (short when absent) in es_MX or en_US by the module's language, in the device's
  // zone. A text that does not parse comes back unchanged.
  static std::string format(std::string_view dateText, std::optional<std::string_view> inputPattern = std::nullopt,
                            std::optional<platform::DateStyle> dateStyle = std::nullopt);
};

}  // namespace tivaro
