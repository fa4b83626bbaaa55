/*
 * Names, compares and prints view colours and fonts, gives the platform's light and dark values
 * for system colours, and keeps a process-wide registry of role resolvers keyed by enum type.
 * registerColorRoleResolver replaces the resolver of a type already registered.
 * resolveRegisteredColorRole copies the matching resolver out under the lock and calls it after
 * releasing it, so a resolver that registers another does not block on the mutex.
 */
#include "platform/ui/view_color.hpp"

#include <mutex>
#include <vector>

#include <cmath>
#include <cstdio>

namespace tivaro::platform {

const char* colorRoleName(SystemColor c) {
  switch (c) {
    case SystemColor::label: return "systemLabel";
    case SystemColor::secondaryLabel: return "systemSecondaryLabel";
    case SystemColor::gray: return "systemGray";
    case SystemColor::background: return "systemBackground";
    case SystemColor::secondaryBackground: return "systemSecondaryBackground";
    case SystemColor::separator: return "systemSeparator";
  }
  return "system";
}

// A role keeps the factor apart because its alpha is unknown until resolved; factors multiply, so
// opacity(0.5).opacity(0.6) carries 0.3.
ViewColor ViewColor::opacity(double factor) const {
  ViewColor c = *this;
  if (isRole_) {
    c.factor_ *= factor;
  } else {
    c.fixed_.alpha *= factor;  // fixed colours fold the factor in, so equal colours compare equal
  }
  return c;
}

namespace {
// Clamps to 0…1 before scaling and rounds to nearest: 0.5 gives 127.5, rounded to 128; -0.2 gives
// 0; 1.3 gives 255.
long toByte(double v) { return std::lround(std::fmin(std::fmax(v, 0.0), 1.0) * 255.0); }

// A factor of exactly 1 adds nothing; 0.3 gives "@0.3".
std::string factorSuffix(double factor) {
  if (factor == 1.0) return {};
  char buf[32];
  std::snprintf(buf, sizeof buf, "@%g", factor);
  return buf;
}
}  // namespace

std::string ViewColor::describe() const {
  if (isRole_) {
    std::string name = roleName_ ? std::string(roleName_) : "role#" + std::to_string(roleValue_);
    return name + factorSuffix(factor_);
  }
  char buf[16];
  if (fixed_.alpha >= 1.0) {
    std::snprintf(buf, sizeof buf, "#%02lX%02lX%02lX", toByte(fixed_.red), toByte(fixed_.green), toByte(fixed_.blue));
  } else {
    std::snprintf(buf, sizeof buf, "#%02lX%02lX%02lX%02lX", toByte(fixed_.red), toByte(fixed_.green),
                  toByte(fixed_.blue), toByte(fixed_.alpha));
  }
  return buf;
}

// Roles compare by enum type and value, not by name, and their factors must match exactly. Fixed
// colours compare by RGBA alone, since their factor always stays 1.
bool ViewColor::operator==(const ViewColor& o) const {
  if (isRole_ != o.isRole_ || factor_ != o.factor_) return false;
  if (isRole_) return *roleType_ == *o.roleType_ && roleValue_ == o.roleValue_;
  return fixed_ == o.fixed_;
}

namespace {
struct RoleResolvers {
  std::mutex mutex;
  std::vector<std::pair<const std::type_info*, ColorRoleResolver>> entries;
};
RoleResolvers& roleResolvers() {
  static RoleResolvers* resolvers = new RoleResolvers();  // never destroyed: read until exit
  return *resolvers;
}
}  // namespace

void registerColorRoleResolver(const std::type_info& roleType, ColorRoleResolver resolver) {
  auto& r = roleResolvers();
  std::lock_guard lock(r.mutex);
  // type_info is compared by value rather than by address, because the same type's type_info
  // objects need not share an address.
  for (auto& [type, fn] : r.entries) {
    if (*type == roleType) {
      fn = std::move(resolver);
      return;
    }
  }
  r.entries.emplace_back(&roleType, std::move(resolver));
}

std::optional<Color> resolveRegisteredColorRole(const ViewColor& role, ColorScheme scheme) {
  if (!role.isRole() || role.roleType() == nullptr) return std::nullopt;
  ColorRoleResolver resolver;
  {
    auto& r = roleResolvers();
    std::lock_guard lock(r.mutex);
    for (const auto& [type, fn] : r.entries) {
      if (*type == *role.roleType()) resolver = fn;
    }
  }
  return resolver ? resolver(role, scheme) : std::nullopt;
}

// Grey has one value in both schemes; every other system colour switches between a light and a
// dark value.
Color systemColor(SystemColor c, ColorScheme scheme) {
  const bool dark = scheme == ColorScheme::dark;
  switch (c) {
    case SystemColor::label: return dark ? Color::white() : Color::black();
    case SystemColor::secondaryLabel:
      return dark ? Color::rgba8(235, 235, 245, 153) : Color::rgba8(60, 60, 67, 153);
    case SystemColor::gray: return Color::rgba8(142, 142, 147);
    case SystemColor::background: return dark ? Color::black() : Color::white();
    case SystemColor::secondaryBackground: return dark ? Color::rgba8(28, 28, 30) : Color::rgba8(242, 242, 247);
    case SystemColor::separator: return dark ? Color::rgba8(84, 84, 88, 153) : Color::rgba8(60, 60, 67, 74);
  }
  return Color::black();
}

// The weight is printed only for the system font, with names indexed in FontWeight order:
// Font::system(17, FontWeight::bold) gives "system 17 bold", while a named font at 14 gives its
// name and "14".
std::string Font::describe() const {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", size);
  std::string out = name.empty() ? std::string("system") : name;
  out += " ";
  out += buf;
  if (name.empty() && weight != FontWeight::regular) {
    static const char* names[] = {"regular", "medium", "semibold", "bold", "heavy"};
    out += " ";
    out += names[static_cast<int>(weight)];
  }
  if (italic) out += " italic";
  return out;
}

}  // namespace tivaro::platform
