/*
 * Tests sdkVersion: an embedded version is returned unchanged, and none falls back to "9.0".
 */
#include <gtest/gtest.h>

#include "core/sdk_version.hpp"

namespace tivaro {
namespace {

TEST(SdkVersion, EmbeddedVersionOrTheFallback) {
  EXPECT_EQ(sdkVersion(std::optional<std::string>("2.4.1")), "2.4.1");
  EXPECT_EQ(sdkVersion(std::nullopt), "9.0");
}

}  // namespace
}  // namespace tivaro
