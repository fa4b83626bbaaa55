#pragma once
// The module's fonts registered straight with the platform's font registry, as the appearance
// registers them: for platform tests that measure or draw text in the module's faces.
#include "platform/ui/font_registry.hpp"

namespace tivaro::testing {

inline void registerModuleFonts() {
  for (const char* file : {"SF-Pro-Text-Regular.otf", "SF-Pro-Text-Bold.otf", "SF-Pro-Text-Italic.ttf"}) {
    platform::FontRegistry::shared().registerFont(file);
  }
}

}  // namespace tivaro::testing
