#pragma once
// What a view host needs to draw the module: the resolver of the module's colour roles and the
// main screen's size. The root container's host and every screen test install it:
//
//   platform::TestHost host;
//   installModuleViewEnvironment(host);
#include <optional>

#include "platform/ui/color.hpp"
#include "platform/ui/view_color.hpp"

namespace tivaro {

namespace platform {
class ViewHost;
}

// A `ColorRole` resolved now: the role's colour pair in the appearance of the configuration,
// through `TVKDynamicColor::color()` (which picks light or dark by the device's style and keeps
// its first answer). Nothing for other roles. Nothing is cached here, so a new appearance or a
// changed role shows at the next render. Main thread.
std::optional<platform::Color> resolveColorRole(const platform::ViewColor& color, platform::ColorScheme scheme);

// Registers `resolveColorRole` for every host of the process (idempotent). The root container
// calls it, so a host that shows the module's root view without installing anything still
// draws the module's roles.
void registerModuleColorRoles();

// Installs the colour resolver on the host and offers the host's screen metrics as the source
// of the main-screen size (used only if the size has not been read yet).
void installModuleViewEnvironment(platform::ViewHost& host);

}  // namespace tivaro
