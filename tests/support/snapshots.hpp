#pragma once
// Screen pictures on request: with TIVARO_SNAPSHOT_DIR set, saves what the host shows as
// "<name>-light.png" and "<name>-dark.png" in that folder (for looking at a screen while building
// it); without it, does nothing.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/ui/application.hpp"
#include "platform/ui/interface_style.hpp"
#include "platform/ui/test_host.hpp"
#include "core/tivaro_configuration.hpp"
#include "support/module_fonts.hpp"
#include "tivaro/tivaro_appearance.hpp"

namespace tivaro::testing {

inline void saveSnapshotsIfAsked(platform::TestHost& host, const std::string& name) {
  const char* dir = std::getenv("TIVARO_SNAPSHOT_DIR");
  if (!dir || !*dir) return;
  registerModuleFonts();
  // As the real host draws: geometry readers get the sizes the layout gave them.
  const bool reported = host.reportsMeasuredSizes();
  host.setReportsMeasuredSizes(true);
  auto* window = host.application().keyWindow();
  for (const auto style : {platform::InterfaceStyle::light, platform::InterfaceStyle::dark}) {
    // Module colours keep the style of their first use: a fresh appearance takes the new one.
    platform::ScopedInterfaceStyle device(style);
    TivaroConfiguration::shared().setAppearance(std::make_shared<TivaroAppearance>());
    if (window) window->setOverrideUserInterfaceStyle(style);
    host.setNeedsRender();
    host.settle();
    const char* suffix = style == platform::InterfaceStyle::dark ? "-dark.png" : "-light.png";
    host.saveSnapshot(std::filesystem::path(dir) / (name + suffix), 2);
  }
  TivaroConfiguration::shared().setAppearance(std::make_shared<TivaroAppearance>());
  if (window) window->setOverrideUserInterfaceStyle(platform::InterfaceStyle::light);
  host.setReportsMeasuredSizes(reported);
  host.setNeedsRender();
  host.settle();
}

}  // namespace tivaro::testing
