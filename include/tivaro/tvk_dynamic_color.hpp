#pragma once
// A light/dark colour pair. The first resolution picks the member for the device's interface
// style and keeps it: a role a screen has drawn with does not change when the device switches
// appearance, for the life of the scheme that holds it.
#include <optional>
#include <string_view>

#include "tivaro/color.hpp"
#include "tivaro/export.hpp"

namespace tivaro {

class TIVARO_API TVKDynamicColor {
 public:
  // Hex texts as read by colorFromHex ("#RRGGBB" or "#RRGGBBAA"); never fails.
  TVKDynamicColor(std::string_view lightHex, std::string_view darkHex);
  TVKDynamicColor(platform::Color light, platform::Color dark) : light(light), dark(dark) {}

  // The dark member under the dark interface style, the light one under light or unspecified;
  // the first answer is kept and returned from then on (main thread).
  platform::Color color();

  // The resolved member, if any.
  const std::optional<platform::Color>& resolvedColor() const { return resolved_; }

  platform::Color light;  // light and unspecified interface style
  platform::Color dark;   // dark interface style

  friend bool operator==(const TVKDynamicColor&, const TVKDynamicColor&) = default;

 private:
  std::optional<platform::Color> resolved_;
};

}  // namespace tivaro
