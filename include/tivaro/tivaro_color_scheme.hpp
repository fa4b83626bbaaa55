#pragma once
// The fourteen colour roles the module draws with. A scheme is shared, not copied: every holder
// (appearances, screens) sees the same roles, and a resolved role stays resolved for all of them.
// Roles are plain members: read, replace, or resolve in place (scheme->text.color()).
#include "tivaro/tvk_dynamic_color.hpp"
#include "tivaro/export.hpp"

namespace tivaro {

class TIVARO_API TivaroColorScheme {
 public:
  // Every role set to its default pair.
  TivaroColorScheme();
  TivaroColorScheme(const TivaroColorScheme&) = delete;
  TivaroColorScheme& operator=(const TivaroColorScheme&) = delete;

  TVKDynamicColor background;
  TVKDynamicColor foreground;
  TVKDynamicColor danger;
  TVKDynamicColor dangerLight;
  TVKDynamicColor success;
  TVKDynamicColor divider;
  TVKDynamicColor inputLine;
  TVKDynamicColor icon;
  TVKDynamicColor text;
  TVKDynamicColor textSecondary;
  TVKDynamicColor buttonText;
  TVKDynamicColor buttonColor;
  TVKDynamicColor primary;
  TVKDynamicColor primaryLight;
};

}  // namespace tivaro
