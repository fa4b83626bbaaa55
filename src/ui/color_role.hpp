#pragma once
// The module's colour roles: one per colour of the host's scheme. Views name a role
// (`.foreground(ColorRole::text)`) and the view host resolves it when it draws, through the
// resolver of module_view_environment.hpp, so colours always follow the scheme in force.
#include <cstdint>

namespace tivaro {

enum class ColorRole : std::uint8_t {
  background,
  foreground,
  danger,
  dangerLight,
  success,
  divider,
  inputLine,
  icon,
  text,
  textSecondary,
  buttonText,
  buttonColor,
  primary,
  primaryLight,
};

// The role's name as the scheme and the styles dictionary spell it ("textSecondary"); dumps and
// test messages use it.
const char* colorRoleName(ColorRole role);

}  // namespace tivaro
