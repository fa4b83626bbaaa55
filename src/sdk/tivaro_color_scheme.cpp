/*
 * Defines the module's fourteen colour roles with their default light and dark hex pairs, and
 * builds the default scheme from them. It also resolves a light/dark pair to one colour by the
 * current interface style. colorRoles() is the single table: defaultPair parses its pairs once and
 * picks one by an entry's position. The scheme constructor finds each member's role in the same
 * table.
 */
#include "tivaro/tivaro_color_scheme.hpp"

#include "platform/ui/interface_style.hpp"
#include "sdk/color_roles.hpp"
#include "ui/color_hex.hpp"

namespace tivaro {

// Both hexes are parsed up front, so a pair holds platform colours rather than text.
TVKDynamicColor::TVKDynamicColor(std::string_view lightHex, std::string_view darkHex)
    : light(colorFromHex(lightHex)), dark(colorFromHex(darkHex)) {}

// Resolves on the first call only; later calls return the cached colour even if the interface
// style has changed. A copy taken before that first call resolves on its own.
platform::Color TVKDynamicColor::color() {
  if (!resolved_) {
    resolved_ = platform::currentInterfaceStyle() == platform::InterfaceStyle::dark ? dark : light;
  }
  return *resolved_;
}

const std::array<ColorRoleEntry, 14>& colorRoles() {
  static const std::array<ColorRoleEntry, 14> roles{{
      {"background", &TivaroColorScheme::background, "#F3F4F6", "#111111"},
      {"foreground", &TivaroColorScheme::foreground, "#FFFFFF", "#1F1F1F"},
      {"danger", &TivaroColorScheme::danger, "#AA220F", "#ED7083"},
      {"dangerLight", &TivaroColorScheme::dangerLight, "#F4E9E7", "#533338"},
      {"success", &TivaroColorScheme::success, "#008761", "#008761"},
      {"divider", &TivaroColorScheme::divider, "#E2E2E2", "#313131"},
      {"inputLine", &TivaroColorScheme::inputLine, "#858585", "#505050"},
      {"icon", &TivaroColorScheme::icon, "#444444", "#7E7E7E"},
      {"text", &TivaroColorScheme::text, "#0E0F0C", "#E3E3E3"},
      {"textSecondary", &TivaroColorScheme::textSecondary, "#454545", "#B0B0B0"},
      {"buttonText", &TivaroColorScheme::buttonText, "#FFFFFF", "#FFFFFF"},
      {"buttonColor", &TivaroColorScheme::buttonColor, "#274BAF", "#527FFF"},
      {"primary", &TivaroColorScheme::primary, "#934AE0", "#844FBB"},
      {"primaryLight", &TivaroColorScheme::primaryLight, "#F3EDF8", "#2B2332"},
  }};
  return roles;
}

const TVKDynamicColor& defaultPair(const ColorRoleEntry& role) {
  // Parsed once per process; schemes copy them, so each starts unresolved.
  static const std::array<TVKDynamicColor, 14> pairs = [] {
    const auto& roles = colorRoles();
    auto pair = [&](std::size_t i) { return TVKDynamicColor(roles[i].defaultLight, roles[i].defaultDark); };
    // Listed in table order, so pair i matches roles[i].
    return std::array<TVKDynamicColor, 14>{pair(0), pair(1), pair(2),  pair(3),  pair(4),  pair(5),  pair(6),
                                           pair(7), pair(8), pair(9), pair(10), pair(11), pair(12), pair(13)};
  }();
  // role must be an element of colorRoles() itself, because its offset into that array picks the
  // pair.
  return pairs[static_cast<std::size_t>(&role - colorRoles().data())];
}

namespace {
// Finds the role whose member pointer matches; an unknown member falls back to the first role's
// pair.
const TVKDynamicColor& defaultOf(TVKDynamicColor TivaroColorScheme::*member) {
  for (const auto& role : colorRoles()) {
    if (role.member == member) return defaultPair(role);
  }
  return defaultPair(colorRoles()[0]);
}
}  // namespace

// Each member starts from its own role's default pair in the table.
TivaroColorScheme::TivaroColorScheme()
    : background(defaultOf(&TivaroColorScheme::background)),
      foreground(defaultOf(&TivaroColorScheme::foreground)),
      danger(defaultOf(&TivaroColorScheme::danger)),
      dangerLight(defaultOf(&TivaroColorScheme::dangerLight)),
      success(defaultOf(&TivaroColorScheme::success)),
      divider(defaultOf(&TivaroColorScheme::divider)),
      inputLine(defaultOf(&TivaroColorScheme::inputLine)),
      icon(defaultOf(&TivaroColorScheme::icon)),
      text(defaultOf(&TivaroColorScheme::text)),
      textSecondary(defaultOf(&TivaroColorScheme::textSecondary)),
      buttonText(defaultOf(&TivaroColorScheme::buttonText)),
      buttonColor(defaultOf(&TivaroColorScheme::buttonColor)),
      primary(defaultOf(&TivaroColorScheme::primary)),
      primaryLight(defaultOf(&TivaroColorScheme::primaryLight)) {}

}  // namespace tivaro
