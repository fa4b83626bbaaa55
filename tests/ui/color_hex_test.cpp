#include <gtest/gtest.h>

#include <cmath>

#include "ui/color_hex.hpp"

namespace tivaro {
namespace {

using platform::Color;

TEST(ColorFromHex, ReadsSixAndEightDigitFormsAndFallsBackToBlack) {
  struct Case {
    const char* hex;
    Color color;
  };
  const Case cases[] = {
      {"#934AE0", Color::rgba8(147, 74, 224)},
      {"934ae0", Color::rgba8(147, 74, 224)},
      {"  #934ae0\n", Color::rgba8(147, 74, 224)},
      {"\t934AE0 ", Color::rgba8(147, 74, 224)},
      {"934AE080", Color::rgba8(147, 74, 224, 128)},
      {"#ff000080", Color::rgba8(255, 0, 0, 128)},
      {"##934AE0", Color::black()},   // only one "#" is dropped: seven characters remain
      {"#FFF", Color::black()},       // three digits
      {"#12345", Color::black()},     // five digits
      {"#1234567", Color::black()},
      {"", Color::black()},
      {"#", Color::black()},
      {"12ZZ56", Color::rgba8(0, 0, 0x12)},     // digits stop at the first other character
      {"0XABCD", Color::rgba8(0, 0xAB, 0xCD)},  // a "0X" prefix is skipped
      {"0xabcd", Color::rgba8(0, 0xAB, 0xCD)},
      {"ZZZZZZ", Color::rgba8(0, 0, 0)},
      {"FF00ZZ80", Color::rgba8(0, 0, 0xFF, 0)},  // eight characters, digits read as 0xFF00
      {"# 12345", Color::rgba8(0x01, 0x23, 0x45)},  // a blank after "#" is skipped by the reader
  };
  for (const auto& c : cases) {
    const Color got = colorFromHex(c.hex);
    EXPECT_DOUBLE_EQ(got.red, c.color.red) << "'" << c.hex << "'";
    EXPECT_DOUBLE_EQ(got.green, c.color.green) << "'" << c.hex << "'";
    EXPECT_DOUBLE_EQ(got.blue, c.color.blue) << "'" << c.hex << "'";
    EXPECT_DOUBLE_EQ(got.alpha, c.color.alpha) << "'" << c.hex << "'";
  }
}

TEST(HexString, WritesUpperCaseDigitsRoundedAndClamped) {
  struct Case {
    Color color;
    const char* hex;
  };
  const Case cases[] = {
      {colorFromHex("#274BAF"), "#274BAF"},
      {colorFromHex("#934ae0"), "#934AE0"},
      {colorFromHex("934AE080"), "#934AE0"},  // alpha is not written
      {Color::rgba(0.5, 0, 1), "#8000FF"},    // 127.5 rounds away from zero
      {Color::rgba(1.5, -0.2, 2), "#FF00FF"},  // out of range: clamped, never more digits
      {Color::rgba(1e300, -1e300, std::nan("")), "#FF0000"},
  };
  for (const auto& c : cases) EXPECT_EQ(hexString(c.color), c.hex);
}

}  // namespace
}  // namespace tivaro
