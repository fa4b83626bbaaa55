#pragma once
// Small value types shared by nodes, modifiers and the host: sizes, alignments, edges.
#include <cstddef>
#include <cstdint>
#include <limits>

namespace tivaro::platform {

// `.frame({.maxWidth = infinity})` stretches to whatever the parent offers.
inline constexpr double infinity = std::numeric_limits<double>::infinity();

struct Size {
  double width = 0;
  double height = 0;
  bool operator==(const Size&) const = default;
};

enum class HAlign : std::uint8_t { leading, center, trailing };
enum class VAlign : std::uint8_t { top, center, bottom, firstTextBaseline, lastTextBaseline };

// Two-dimensional alignment for frames, layered stacks, backgrounds and overlays.
struct Alignment {
  HAlign horizontal = HAlign::center;
  VAlign vertical = VAlign::center;
  bool operator==(const Alignment&) const = default;

  static const Alignment center, leading, trailing, top, bottom, topLeading, topTrailing, bottomLeading,
      bottomTrailing;
};
inline constexpr Alignment Alignment::center{HAlign::center, VAlign::center};
inline constexpr Alignment Alignment::leading{HAlign::leading, VAlign::center};
inline constexpr Alignment Alignment::trailing{HAlign::trailing, VAlign::center};
inline constexpr Alignment Alignment::top{HAlign::center, VAlign::top};
inline constexpr Alignment Alignment::bottom{HAlign::center, VAlign::bottom};
inline constexpr Alignment Alignment::topLeading{HAlign::leading, VAlign::top};
inline constexpr Alignment Alignment::topTrailing{HAlign::trailing, VAlign::top};
inline constexpr Alignment Alignment::bottomLeading{HAlign::leading, VAlign::bottom};
inline constexpr Alignment Alignment::bottomTrailing{HAlign::trailing, VAlign::bottom};

// A set of edges: `Edge::horizontal` is leading | trailing, `Edge::all` every edge.
enum class Edge : std::uint8_t {
  none = 0,
  top = 1,
  leading = 2,
  bottom = 4,
  trailing = 8,
  vertical = 1 | 4,
  horizontal = 2 | 8,
  all = 15,
};
constexpr Edge operator|(Edge a, Edge b) {
  return static_cast<Edge>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr bool contains(Edge set, Edge e) {
  return (static_cast<std::uint8_t>(set) & static_cast<std::uint8_t>(e)) == static_cast<std::uint8_t>(e);
}

struct EdgeInsets {
  double top = 0;
  double leading = 0;
  double bottom = 0;
  double trailing = 0;
  bool operator==(const EdgeInsets&) const = default;
};

// Which corners a rounded shape rounds (`RoundedCorner` with top corners only, for instance).
enum class Corner : std::uint8_t {
  topLeft = 1,
  topRight = 2,
  bottomLeft = 4,
  bottomRight = 8,
  top = 1 | 2,
  bottom = 4 | 8,
  all = 15,
};
constexpr Corner operator|(Corner a, Corner b) {
  return static_cast<Corner>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}

enum class TextAlignment : std::uint8_t { leading, center, trailing };
enum class Axis : std::uint8_t { vertical, horizontal, both };
enum class ContentMode : std::uint8_t { fit, fill };

}  // namespace tivaro::platform
