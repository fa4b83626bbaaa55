#include "platform/data/bundle.hpp"

#include <gtest/gtest.h>

#include <regex>

namespace tivaro::platform {
namespace {

TEST(EmbeddedBundle, FindsResourcesByRelativePath) {
  const auto bundle = Bundle::module();
  const auto regular = bundle->data("fonts/SF-Pro-Text-Regular.otf");
  ASSERT_TRUE(regular);
  EXPECT_GT(regular->size(), 10000u);
  EXPECT_EQ(regular->substr(0, 4), "OTTO");
  EXPECT_EQ(bundle->data("fonts/fonts", "json"), bundle->data("fonts/fonts.json"));
  EXPECT_NE(bundle->data("fonts/fonts.json")->find("SFProText-Bold"), std::string_view::npos);

  for (const char* miss : {"", "fonts", "fonts/", "SF-Pro-Text-Regular.otf", "fonts/sf-pro-text-regular.otf",
                           "/fonts/SF-Pro-Text-Regular.otf", "fonts/../fonts/SF-Pro-Text-Regular.otf"}) {
    EXPECT_FALSE(bundle->data(miss)) << miss;
  }
}

TEST(EmbeddedBundle, ListsByPrefix) {
  const auto fonts = Bundle::module()->paths("fonts/SF-Pro");
  EXPECT_EQ(fonts, (std::vector<std::string>{"fonts/SF-Pro-Text-Bold.otf", "fonts/SF-Pro-Text-Italic.ttf",
                                             "fonts/SF-Pro-Text-Regular.otf"}));
  EXPECT_TRUE(Bundle::module()->paths("no-such-folder/").empty());
  EXPECT_GE(Bundle::module()->paths().size(), fonts.size());
}

TEST(ModuleBundle, TestsCanInstallAnotherBundle) {
  {
    ScopedModuleBundle scoped(std::make_shared<MemoryBundle>(MemoryBundle{{"data/a.json", "[]"}}));
    EXPECT_EQ(Bundle::module()->data("data/a", "json"), "[]");
    EXPECT_FALSE(Bundle::module()->contains("fonts/fonts.json"));
  }
  EXPECT_TRUE(Bundle::module()->contains("fonts/fonts.json"));
}

TEST(ModuleVersion, IsTheProjectVersion) {
  const auto version = embeddedModuleVersion();
  ASSERT_TRUE(version);
  EXPECT_TRUE(std::regex_match(*version, std::regex(R"(\d+\.\d+\.\d+)"))) << *version;
}

}  // namespace
}  // namespace tivaro::platform
