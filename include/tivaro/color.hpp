#pragma once
// An RGBA colour with components from 0 to 1 (sRGB), as the phone platform's colours hold them.
// Text forms (hex) belong to the UI layer.
namespace tivaro::platform {

struct Color {
  double red = 0;
  double green = 0;
  double blue = 0;
  double alpha = 1;

  static constexpr Color rgba(double red, double green, double blue, double alpha = 1) {
    return {red, green, blue, alpha};
  }
  // From 0-255 channel values.
  static constexpr Color rgba8(int red, int green, int blue, int alpha = 255) {
    return {red / 255.0, green / 255.0, blue / 255.0, alpha / 255.0};
  }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }

  constexpr Color withAlpha(double newAlpha) const { return {red, green, blue, newAlpha}; }

  constexpr bool operator==(const Color&) const = default;
};

}  // namespace tivaro::platform
