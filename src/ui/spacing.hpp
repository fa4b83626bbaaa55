#pragma once
// The spacing scale, in points, for paddings and gaps across the module. Some screens use a
// constant negated, as an offset.
namespace tivaro {

inline constexpr double spacing38 = 38;
inline constexpr double spacing32 = 32;
inline constexpr double spacing24 = 24;
inline constexpr double spacing16 = 16;
inline constexpr double spacing18 = 18;
inline constexpr double spacing14 = 14;
inline constexpr double spacing12 = 12;
inline constexpr double spacing8 = 8;
inline constexpr double spacing4 = 4;

// Cards, disclaimers and most screen edges.
inline constexpr double standardPadding = spacing16;
// Pickup locations, the start-transfer page, the session-timeout alert, the transfer progress
// screen and the card web page.
inline constexpr double widePadding = spacing18;

}  // namespace tivaro
