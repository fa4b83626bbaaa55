#pragma once
// Registers one of the module's own font files so text styles can ask for it by name.
#include <string_view>

namespace tivaro {

// Registers the resource font `fileName` (extension included, e.g. "SF-Pro-Text-Bold.otf").
// Failures are only printed, one line each; a font registered before stays usable.
void registerSFFont(std::string_view fileName);

}  // namespace tivaro
