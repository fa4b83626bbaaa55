#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/data/uuid.hpp"
#include "platform/ui/font_cache.hpp"

namespace tivaro::platform {
namespace {

namespace fs = std::filesystem;

// A folder of its own for one test, removed with it.
struct ScratchFolder {
  fs::path path = fs::temp_directory_path() / ("tivaro-font-cache-" + uuidString());
  ScratchFolder() { fs::create_directories(path); }
  ~ScratchFolder() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
};

std::string fileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::vector<std::string> entries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

ino_t inodeOf(const fs::path& path) {
  struct stat status {};
  return lstat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

const std::string kFont = std::string("OTTO\0\x0b\0\x80", 8) + std::string(200'000, 'g') + "end";

TEST(FontCache, KeepsAFolderPerFontForLaterProcesses) {
  ScratchFolder scratch;
  const auto cache = FontCache::at(scratch.path / "fonts");
  ASSERT_TRUE(cache);
  EXPECT_EQ(fs::status(cache->root()).permissions() & fs::perms::all, fs::perms::owner_all);
  const auto folder = cache->folderFor("Face-Bold.otf", kFont);
  ASSERT_TRUE(folder);
  EXPECT_EQ(folder->parent_path(), cache->root());
  EXPECT_EQ(entries(*folder), std::vector<std::string>{"Face-Bold.otf"});
  EXPECT_EQ(fileBytes(*folder / "Face-Bold.otf"), kFont);

  // A later process finds the folder and writes nothing.
  const ino_t written = inodeOf(*folder / "Face-Bold.otf");
  const auto later = FontCache::at(scratch.path / "fonts");
  ASSERT_TRUE(later);
  EXPECT_EQ(later->folderFor("Face-Bold.otf", kFont), folder);
  EXPECT_EQ(inodeOf(*folder / "Face-Bold.otf"), written);

  // Other bytes have a folder of their own and leave the first one as it was.
  const auto other = later->folderFor("Face-Bold.otf", kFont + "2");
  ASSERT_TRUE(other);
  EXPECT_NE(*other, *folder);
  EXPECT_EQ(fileBytes(*other / "Face-Bold.otf"), kFont + "2");
  EXPECT_EQ(fileBytes(*folder / "Face-Bold.otf"), kFont);
  EXPECT_EQ(entries(cache->root()).size(), 2u) << "nothing is left over beside the folders";
}

TEST(FontCache, ReplacesAFolderItCannotTrust) {
  struct Case {
    const char* what;
    std::function<void(const fs::path& folder, const fs::path& elsewhere)> damage;
  };
  const Case cases[] = {
      {"other bytes of the same size",
       [](const fs::path& folder, const fs::path&) {
         std::string bytes = kFont;
         bytes[100'000] = 'h';
         writeBytes(folder / "Face.otf", bytes);
       }},
      {"a file cut short", [](const fs::path& folder, const fs::path&) { fs::resize_file(folder / "Face.otf", 1000); }},
      {"a longer file", [](const fs::path& folder, const fs::path&) { writeBytes(folder / "Face.otf", kFont + "x"); }},
      {"a second font beside it",
       [](const fs::path& folder, const fs::path&) { writeBytes(folder / "Other.otf", kFont); }},
      {"a link to the right bytes",
       [](const fs::path& folder, const fs::path& elsewhere) {
         writeBytes(elsewhere / "Face.otf", kFont);
         fs::remove(folder / "Face.otf");
         fs::create_symlink(elsewhere / "Face.otf", folder / "Face.otf");
       }},
      {"a file in the folder's place",
       [](const fs::path& folder, const fs::path&) {
         fs::remove_all(folder);
         writeBytes(folder, kFont);
       }},
      {"an empty folder", [](const fs::path& folder, const fs::path&) { fs::remove(folder / "Face.otf"); }},
  };
  for (const auto& c : cases) {
    ScratchFolder scratch;
    const auto cache = FontCache::at(scratch.path / "fonts");
    ASSERT_TRUE(cache);
    const auto folder = cache->folderFor("Face.otf", kFont);
    ASSERT_TRUE(folder);
    c.damage(*folder, scratch.path);

    EXPECT_EQ(cache->folderFor("Face.otf", kFont), folder) << c.what;
    ASSERT_TRUE(fs::is_directory(fs::symlink_status(*folder))) << c.what;
    EXPECT_EQ(entries(*folder), std::vector<std::string>{"Face.otf"}) << c.what;
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(*folder / "Face.otf"))) << c.what;
    EXPECT_EQ(fileBytes(*folder / "Face.otf"), kFont) << c.what;
    EXPECT_EQ(entries(cache->root()).size(), 1u) << c.what << ": the damaged folder is gone";
  }
}

TEST(FontCache, RefusesARootOthersCouldChangeAndNamesThatAreNoFileName) {
  ScratchFolder scratch;
  fs::create_directory(scratch.path / "private");
  fs::permissions(scratch.path / "private", fs::perms::owner_all);
  fs::create_directory_symlink(scratch.path / "private", scratch.path / "link");
  EXPECT_FALSE(FontCache::at(scratch.path / "link")) << "a link to a folder";
  fs::create_directory(scratch.path / "shared");
  fs::permissions(scratch.path / "shared", fs::perms::owner_all | fs::perms::group_all);
  EXPECT_FALSE(FontCache::at(scratch.path / "shared")) << "a folder its group may write into";
  writeBytes(scratch.path / "file", "x");
  EXPECT_FALSE(FontCache::at(scratch.path / "file")) << "a file";

  const auto cache = FontCache::at(scratch.path / "private");
  ASSERT_TRUE(cache);
  for (const char* name : {"", ".", "..", "fonts/Face.otf", "../Face.otf"}) {
    EXPECT_EQ(cache->folderFor(name, kFont), std::nullopt) << name;
  }
  EXPECT_TRUE(entries(cache->root()).empty());
}

TEST(FontCache, ProcessesMakingTheSameFolderAtOnceAllHaveIt) {
  ScratchFolder scratch;
  constexpr int kMakers = 8;
  std::vector<std::optional<fs::path>> folders(kMakers);
  std::vector<std::thread> makers;
  for (int i = 0; i < kMakers; ++i) {
    makers.emplace_back([&, i] {
      if (const auto cache = FontCache::at(scratch.path / "fonts")) folders[i] = cache->folderFor("Face.otf", kFont);
    });
  }
  for (auto& maker : makers) maker.join();
  ASSERT_TRUE(folders[0]);
  for (const auto& folder : folders) EXPECT_EQ(folder, folders[0]);
  EXPECT_EQ(fileBytes(*folders[0] / "Face.otf"), kFont);
  EXPECT_EQ(entries(scratch.path / "fonts").size(), 1u) << "nothing is left over beside the folder";
}

}  // namespace
}  // namespace tivaro::platform
