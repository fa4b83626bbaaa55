/*
 * Checks the hashing and Base64 helpers against fixed inputs: SHA-256 digests as lower-case hex,
 * strict standard Base64 decoding, URL-alphabet decoding with optional padding, and round trips
 * through both encoders. A rejected decode returns nullopt rather than partial bytes.
 */
#include "platform/data/crypto.hpp"

#include <gtest/gtest.h>

namespace tivaro::platform {
namespace {

TEST(Sha256, KnownVectors) {
  EXPECT_EQ(sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(sha256Hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
  // Bytes, not characters: an embedded NUL counts.
  EXPECT_NE(sha256Hex(std::string("a\0b", 3)), sha256Hex("ab"));
}

struct DecodeCase {
  const char* text;
  std::optional<std::string> expected;
};

// By default, standard decoding requires complete padding and rejects whitespace and URL-alphabet
// characters. Trace for "+/+/": the values 62, 63, 62, 63 give the bits 11111011 11111111
// 10111111, the three expected bytes.
TEST(Base64, StandardDecodingIsStrict) {
  const DecodeCase cases[] = {
      {"", ""},
      {"Zg==", "f"},
      {"Zm8=", "fo"},
      {"Zm9v", "foo"},
      {"Zm9vYmFy", "foobar"},
      {"+/+/", "\xfb\xff\xbf"},
      {"Zg", std::nullopt},        // padding required
      {"Zg=", std::nullopt},       // incomplete padding
      {"Zg===", std::nullopt},     // too much padding
      {"Zm9v====", std::nullopt},  // padding after a full group
      {"Z===", std::nullopt},      // one leftover character
      {"Zg==Zg==", std::nullopt},  // padding in the middle
      {"Zm9v\n", std::nullopt},    // line break
      {"Zm 9v", std::nullopt},     // blank
      {" Zm9v", std::nullopt},
      {"-_-_", std::nullopt},      // URL alphabet
      {"Zm9v!", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(base64Decode(c.text), c.expected) << c.text;
  // With padding optional, a bare "Zg" decodes: 25 and 32 give 011001 100000, whose first eight
  // bits are 0x66, "f".
  EXPECT_EQ(base64Decode("Zg", Base64Padding::optional), "f");
}

// URL decoding takes input with or without padding, but any padding present must bring the length
// to a multiple of four. A single leftover character cannot hold a byte, padded or not.
TEST(Base64, UrlDecodingWithAndWithoutPadding) {
  const DecodeCase cases[] = {
      {"eyJzdWIiOiJhIn0", R"({"sub":"a"})"},
      {"eyJzdWIiOiJhIn0=", R"({"sub":"a"})"},
      {"Zg", "f"},
      {"Zg==", "f"},
      {"-_-_", "\xfb\xff\xbf"},
      {"Zg=", std::nullopt},    // padding present but incomplete
      {"Z", std::nullopt},      // one leftover character
      {"Z===", std::nullopt},   // same, padded to a multiple of four
      {"+/+/", std::nullopt},   // standard alphabet
      {"Zm9v.", std::nullopt},
      {"Zm9v\t", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(base64UrlDecode(c.text), c.expected) << c.text;
  // Padding can be made mandatory here too, and then "Zg" fails.
  EXPECT_EQ(base64UrlDecode("Zg", Base64Padding::required), std::nullopt);
}

TEST(Base64, EncodingRoundTripsEveryLength) {
  std::string bytes;
  // Lengths 0 to 19 cover every remainder modulo three several times, and the appended bytes from
  // 0xF0 upward all have the high bit set.
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(base64Decode(base64Encode(bytes)), bytes);
    EXPECT_EQ(base64UrlDecode(base64UrlEncode(bytes)), bytes);
    EXPECT_EQ(base64UrlDecode(base64UrlEncode(bytes, true), Base64Padding::required), bytes);
    bytes += static_cast<char>(0xF0 + i);
  }
  // Four bytes make one full group plus one byte, so the output ends with two characters and two
  // '='.
  EXPECT_EQ(base64Encode("foob"), "Zm9vYg==");
  // The URL encoder pads nothing by default: 0xFB 0xFF give 62, 63 and 60, that is "-_8".
  EXPECT_EQ(base64UrlEncode("\xfb\xff"), "-_8");
}

}  // namespace
}  // namespace tivaro::platform
