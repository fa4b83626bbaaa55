#pragma once
// The module's own font files: registered so text styles can ask for them by name.
#include <string_view>

#include "platform/ui/view_color.hpp"

namespace tivaro {

// Registers the resource font `fileName` (extension included, e.g. "SF-Pro-Text-Bold.otf").
// Failures are only printed, one line each; a font registered before stays usable.
void registerSFFont(std::string_view fileName);

// One of the module's fonts by name ("SFProText-Bold") at `size`, if it is registered now;
// otherwise the system font of the same size, weight and slant.
platform::Font moduleFont(std::string_view name, double size);

}  // namespace tivaro
