#pragma once
// Pictures of the start-transfer pieces in light and dark, for a person to look at: each is
// drawn in a fresh module host on the scheme's background and saved as
// <temp>/tivaro-start-transfer/<name>-light.png and -dark.png.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>

#include "platform/ui/interface_style.hpp"
#include "platform/ui/node.hpp"
#include "support/configuration_scope.hpp"
#include "support/module_fonts.hpp"
#include "support/module_test_host.hpp"
#include "ui/color_role.hpp"

namespace tivaro::testing {

inline std::filesystem::path startTransferSnapshotFolder() {
  return std::filesystem::temp_directory_path() / "tivaro-start-transfer";
}

// `build` runs once per appearance, after that appearance's configuration is in place. `prepare`
// may act on the host before the picture is taken (open a sheet...).
inline void saveLightAndDark(const std::string& name, const std::function<platform::Node()>& build,
                             platform::Size size = {390, 844},
                             const std::function<void(ModuleTestHost&)>& prepare = nullptr) {
  using platform::InterfaceStyle;
  for (const auto& [style, suffix] : {std::pair{InterfaceStyle::light, "light"}, std::pair{InterfaceStyle::dark, "dark"}}) {
    platform::ScopedInterfaceStyle scopedStyle(style);
    ConfigurationScope configuration;  // a fresh appearance resolves its colours in this style
    registerModuleFonts();
    ModuleTestHost host;
    host.recording().screen->setScreenSize(size);
    host.show(platform::VStack({build(), platform::Spacer()})
                  .frame({.maxWidth = platform::infinity, .maxHeight = platform::infinity})
                  .background(ColorRole::background, {.ignoresSafeAreaEdges = platform::Edge::all}));
    if (prepare) prepare(host);
    host.settle();
    const auto path = startTransferSnapshotFolder() / (name + "-" + suffix + ".png");
    EXPECT_TRUE(host.saveSnapshot(path)) << path;
  }
}

}  // namespace tivaro::testing
