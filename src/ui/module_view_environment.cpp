/*
 * Maps the module's colour roles to colours of the current appearance and wires that mapping into
 * view hosts. `memberOf` turns a role into a pointer to its `TivaroColorScheme` member, and
 * `resolveColorRole` reads that member from the configuration's appearance at each call.
 * `registerModuleColorRoles` registers the resolver for the whole process once, and
 * `installModuleViewEnvironment` also sets it on one host and offers that host's screen metrics as
 * the source of the main-screen size.
 */
#include "ui/module_view_environment.hpp"

#include "core/tivaro_configuration.hpp"
#include "platform/ui/view_host.hpp"
#include "tivaro/tivaro_appearance.hpp"
#include "ui/color_role.hpp"
#include "ui/main_screen.hpp"

#include <mutex>
#include <typeinfo>

namespace tivaro {
namespace {

// The pointer to the scheme member that holds the role's colour; a value matched by no case falls
// back to the `text` member.
TVKDynamicColor TivaroColorScheme::*memberOf(ColorRole role) {
  switch (role) {
    case ColorRole::background: return &TivaroColorScheme::background;
    case ColorRole::foreground: return &TivaroColorScheme::foreground;
    case ColorRole::danger: return &TivaroColorScheme::danger;
    case ColorRole::dangerLight: return &TivaroColorScheme::dangerLight;
    case ColorRole::success: return &TivaroColorScheme::success;
    case ColorRole::divider: return &TivaroColorScheme::divider;
    case ColorRole::inputLine: return &TivaroColorScheme::inputLine;
    case ColorRole::icon: return &TivaroColorScheme::icon;
    case ColorRole::text: return &TivaroColorScheme::text;
    case ColorRole::textSecondary: return &TivaroColorScheme::textSecondary;
    case ColorRole::buttonText: return &TivaroColorScheme::buttonText;
    case ColorRole::buttonColor: return &TivaroColorScheme::buttonColor;
    case ColorRole::primary: return &TivaroColorScheme::primary;
    case ColorRole::primaryLight: return &TivaroColorScheme::primaryLight;
  }
  return &TivaroColorScheme::text;
}

}  // namespace

// A role's readable name; a value matched by no case gets the generic "colorRole".
const char* colorRoleName(ColorRole role) {
  switch (role) {
    case ColorRole::background: return "background";
    case ColorRole::foreground: return "foreground";
    case ColorRole::danger: return "danger";
    case ColorRole::dangerLight: return "dangerLight";
    case ColorRole::success: return "success";
    case ColorRole::divider: return "divider";
    case ColorRole::inputLine: return "inputLine";
    case ColorRole::icon: return "icon";
    case ColorRole::text: return "text";
    case ColorRole::textSecondary: return "textSecondary";
    case ColorRole::buttonText: return "buttonText";
    case ColorRole::buttonColor: return "buttonColor";
    case ColorRole::primary: return "primary";
    case ColorRole::primaryLight: return "primaryLight";
  }
  return "colorRole";
}

// The scheme argument is ignored: the light or dark choice happens inside `color()`. Returns
// nothing when the view colour holds no `ColorRole`, when there is no appearance, or when the
// appearance has no colour scheme.
std::optional<platform::Color> resolveColorRole(const platform::ViewColor& color, platform::ColorScheme) {
  const auto role = color.role<ColorRole>();
  if (!role) return std::nullopt;
  const auto appearance = TivaroConfiguration::shared().appearance();
  if (!appearance || !appearance->colors()) return std::nullopt;
  // Applies the member pointer to the scheme and asks that dynamic colour for its colour.
  return ((*appearance->colors()).*memberOf(*role)).color();
}

void registerModuleColorRoles() {
  static std::once_flag once;
  // `std::call_once` registers the resolver only once, even when several calls come from different
  // threads.
  std::call_once(once, [] { platform::registerColorRoleResolver(typeid(ColorRole), resolveColorRole); });
}

// The process-wide registration comes first, so the module's roles resolve on every host. The
// screen offer has no effect once the main-screen size has been read.
void installModuleViewEnvironment(platform::ViewHost& host) {
  registerModuleColorRoles();
  host.setColorResolver(resolveColorRole);
  offerMainScreenMetrics(host.services().screen);
}

}  // namespace tivaro
