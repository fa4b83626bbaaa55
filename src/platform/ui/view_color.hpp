#pragma once
// Colours, fonts and text styles as nodes carry them.
//
// A `ViewColor` is either a fixed RGBA `Color` or a role: any enumerator of any enum type, e.g. the
// module's `ColorRole::text`. Roles stay abstract in the tree and are resolved when the host
// draws or a test asks (`ViewHost::resolve`), through the resolver the module installs, so the
// colours follow the current light/dark scheme and the configured appearance:
//
//   Text(title).foreground(ColorRole::text)
//   .background(ViewColor(ColorRole::buttonColor).opacity(0.3))
//   EXPECT_EQ(host.find(byId("title")).foreground(), ViewColor(ColorRole::text));
//
// A role enum may provide `const char* colorRoleName(E)` (found by ADL) for readable dumps.
#include <concepts>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "color.hpp"

namespace tivaro::platform {

// The environment's light/dark value (the interface style, with "unspecified" read as light).
enum class ColorScheme : unsigned char { light, dark };

// Dynamic colours the platform itself resolves (the standard grey, the standard background
// style, the primary label colour).
enum class SystemColor : unsigned char { label, secondaryLabel, gray, background, secondaryBackground, separator };
const char* colorRoleName(SystemColor c);

namespace detail {
template <class E>
concept NamedRole = requires(E e) {
  { colorRoleName(e) } -> std::convertible_to<const char*>;
};
}  // namespace detail

class ViewColor {
 public:
  // Transparent.
  ViewColor() = default;
  // A fixed colour (`Color::rgba8(39, 75, 175)`, `Color::black()`).
  ViewColor(const Color& fixed) : fixed_(fixed) {}  // NOLINT: implicit, a fixed colour is a view colour

  template <class E>
    requires std::is_enum_v<E>
  ViewColor(E role)  // NOLINT: implicit so `.foreground(ColorRole::text)` reads like the description
      : isRole_(true), roleType_(&typeid(E)), roleValue_(static_cast<long>(role)) {
    if constexpr (detail::NamedRole<E>) roleName_ = colorRoleName(role);
  }

  static ViewColor clear() { return {}; }

  // The same colour with its opacity multiplied by `factor` ("buttonText at 30% opacity").
  ViewColor opacity(double factor) const;

  bool isRole() const { return isRole_; }
  // The role when it is of enum type E.
  template <class E>
  std::optional<E> role() const {
    if (!isRole_ || *roleType_ != typeid(E)) return std::nullopt;
    return static_cast<E>(roleValue_);
  }
  long roleValue() const { return roleValue_; }
  const std::type_info* roleType() const { return roleType_; }
  // The opacity factor a role carries (1 for fixed colours, whose alpha already includes it).
  double opacityFactor() const { return factor_; }
  // The fixed value (transparent for a role; resolve roles through the environment or host).
  const Color& fixed() const { return fixed_; }

  // "#RRGGBB", "#RRGGBBAA" when translucent, or the role's name ("text", "text@0.3").
  std::string describe() const;

  bool operator==(const ViewColor& other) const;

 private:
  bool isRole_ = false;
  const std::type_info* roleType_ = nullptr;
  long roleValue_ = 0;
  const char* roleName_ = nullptr;
  Color fixed_ = Color::clear();
  double factor_ = 1.0;
};

// The platform's own values for the system colours.
Color systemColor(SystemColor c, ColorScheme scheme);

// Resolves the roles of one enum type for every host in the process. The module registers its
// colour roles once, so its views draw in the configured appearance whichever host shows them
// (also a host that received the root view through a callback and installed no resolver).
// A resolver the host installs is asked first.
using ColorRoleResolver = std::function<std::optional<Color>(const ViewColor& role, ColorScheme)>;
void registerColorRoleResolver(const std::type_info& roleType, ColorRoleResolver resolver);
std::optional<Color> resolveRegisteredColorRole(const ViewColor& role, ColorScheme scheme);

enum class FontWeight : unsigned char { regular, medium, semibold, bold, heavy };

// A font by PostScript name ("SFProText-Bold") or the system font of a size and weight.
struct Font {
  std::string name;  // empty: the system font
  double size = 17;
  FontWeight weight = FontWeight::regular;
  bool italic = false;

  static Font named(std::string name, double size) { return Font{std::move(name), size}; }
  static Font system(double size, FontWeight weight = FontWeight::regular) { return Font{{}, size, weight}; }
  std::string describe() const;
  bool operator==(const Font&) const = default;
};

// A named text look (the UI kit defines the module's twelve): font, tracking, line spacing,
// underline and an optional colour. Applied with `Text(...).style(styles::bodyText)`; tests read
// the name back with `handle.style()`.
struct TextStyle {
  std::string name;
  Font font;
  std::optional<double> tracking;
  std::optional<double> lineSpacing;
  bool underline = false;
  std::optional<ViewColor> color;
  bool operator==(const TextStyle&) const = default;
};

}  // namespace tivaro::platform
