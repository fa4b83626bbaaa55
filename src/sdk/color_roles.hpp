#pragma once
// The fourteen roles of a colour scheme by name, with their default hex pairs.
#include <array>
#include <string_view>

#include "tivaro/tivaro_color_scheme.hpp"

namespace tivaro {

struct ColorRoleEntry {
  std::string_view name;  // the role's key in a styles dictionary
  TVKDynamicColor TivaroColorScheme::*member;
  std::string_view defaultLight;
  std::string_view defaultDark;
};

// In the scheme's order: background ... primaryLight.
const std::array<ColorRoleEntry, 14>& colorRoles();

// The role's default pair (parsed once per process, never resolved).
const TVKDynamicColor& defaultPair(const ColorRoleEntry& role);

}  // namespace tivaro
