#include "tivaro/tivaro_appearance.hpp"

#include <nlohmann/json.hpp>

#include "sdk/color_roles.hpp"
#include "ui/font_registration.hpp"

namespace tivaro {
namespace {

void registerModuleFonts() {
  // Every appearance registers again; from the second on this only prints a notice per file.
  registerSFFont("SF-Pro-Text-Bold.otf");
  registerSFFont("SF-Pro-Text-Italic.ttf");
  registerSFFont("SF-Pro-Text-Regular.otf");
}

const ColorRoleEntry& roleNamed(std::string_view name) {
  for (const auto& role : colorRoles()) {
    if (role.name == name) return role;
  }
  return colorRoles()[0];
}

// The pair a styles dictionary gives a role, or nothing when any lookup fails.
std::optional<TVKDynamicColor> styledPair(const nlohmann::json& colors, std::string_view roleName) {
  if (!colors.is_object()) return std::nullopt;
  const auto entry = colors.find(roleName);
  if (entry == colors.end() || !entry->is_object()) return std::nullopt;
  const auto light = entry->find("lightHex");
  const auto dark = entry->find("darkHex");
  if (light == entry->end() || !light->is_string() || dark == entry->end() || !dark->is_string()) {
    return std::nullopt;
  }
  return TVKDynamicColor(light->get_ref<const std::string&>(), dark->get_ref<const std::string&>());
}

}  // namespace

TivaroAppearance::TivaroAppearance() : TivaroAppearance(std::make_shared<TivaroColorScheme>()) {}

TivaroAppearance::TivaroAppearance(std::shared_ptr<TivaroColorScheme> colors)
    : colors_(colors ? std::move(colors) : std::make_shared<TivaroColorScheme>()) {
  registerModuleFonts();
}

std::shared_ptr<TivaroAppearance> TivaroAppearance::fromStyles(const nlohmann::json& styles) {
  auto scheme = std::make_shared<TivaroColorScheme>();
  static const nlohmann::json none;
  const nlohmann::json* colors = &none;
  if (styles.is_object()) {
    if (auto it = styles.find("colors"); it != styles.end()) colors = &*it;
  }
  for (const auto& role : colorRoles()) {
    auto pair = styledPair(*colors, role.name);
    if (!pair) {
      // A missing button colour takes the primary pair, not the scheme's own button default.
      pair = role.name == "buttonColor" ? defaultPair(roleNamed("primary")) : defaultPair(role);
    }
    (*scheme).*(role.member) = *pair;
  }
  return std::make_shared<TivaroAppearance>(std::move(scheme));
}

}  // namespace tivaro
