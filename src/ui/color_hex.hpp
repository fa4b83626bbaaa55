#pragma once
// Colours written as hex text, as hosts and the colour scheme's defaults write them.
#include <string>
#include <string_view>

#include "platform/ui/color.hpp"

namespace tivaro {

// "#RRGGBB" or "#RRGGBBAA" (blanks around it, letter case and the "#" are free). Never fails:
// the digits are read from the start up to the first other character, and a text whose length
// (after trimming and dropping one "#") is neither 6 nor 8 gives opaque black.
platform::Color colorFromHex(std::string_view hex);

// "#RRGGBB" in upper case: red, green and blue times 255, rounded half away from zero. Alpha is
// not written. Components outside 0 to 1 are clamped first, so the text always has six digits.
std::string hexString(const platform::Color& color);

}  // namespace tivaro
