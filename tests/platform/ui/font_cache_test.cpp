/*
 * Tests FontCache, which gives each distinct font file a folder of its own under a root folder, so
 * later processes find fonts written earlier instead of writing them again. FontCache::at resolves
 * and creates the root and returns nothing when the root, or a folder above it, could be changed
 * by others. folderFor(name, bytes) returns the folder holding exactly one regular file with that
 * name and those bytes, and writes or rebuilds it when needed. Each test works in a fresh
 * ScratchFolder; the helpers read and write files, list folders and compare inodes to tell whether
 * a file was replaced.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/ui/font_cache.hpp"
#include "support/scratch_folder.hpp"

namespace tivaro::platform {
namespace {

namespace fs = std::filesystem;

using testing::ScratchFolder;

// A missing or unreadable file gives an empty string.
std::string fileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const fs::path& path, const std::string& bytes) {
  // trunc makes a shorter write replace the whole file rather than overwrite its start.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Sorted, so comparisons do not depend on the order in which the directory is iterated.
std::vector<std::string> entries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// lstat does not follow a final link, so the inode is the link's own; 0 stands for a path that
// cannot be stat'ed.
ino_t inodeOf(const fs::path& path) {
  struct stat status {};
  return lstat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

// 8 header bytes plus 200,000 filler bytes plus "end" make 200,011 bytes, enough for the damage
// cases below to change a byte at offset 100,000 or cut the file to 1000 bytes.
const std::string kFont = std::string("OTTO\0\x0b\0\x80", 8) + std::string(200'000, 'g') + "end";

TEST(FontCache, KeepsAFolderPerFontForLaterProcesses) {
  ScratchFolder scratch("tivaro-font-cache-");
  const auto cache = FontCache::at(scratch.path / "fonts");
  ASSERT_TRUE(cache);
  // The root comes out as mode 0700; masking with perms::all ignores the special bits.
  EXPECT_EQ(fs::status(cache->root()).permissions() & fs::perms::all, fs::perms::owner_all);
  const auto folder = cache->folderFor("Face-Bold.otf", kFont);
  ASSERT_TRUE(folder);
  // Font folders sit directly under the root, one level deep.
  EXPECT_EQ(folder->parent_path(), cache->root());
  EXPECT_EQ(entries(*folder), std::vector<std::string>{"Face-Bold.otf"});
  EXPECT_EQ(fileBytes(*folder / "Face-Bold.otf"), kFont);

  // A later process finds the folder and writes nothing.
  const ino_t written = inodeOf(*folder / "Face-Bold.otf");
  // A second FontCache on the same path stands for a later process; the inode recorded above would
  // differ if folderFor had replaced the file.
  const auto later = FontCache::at(scratch.path / "fonts");
  ASSERT_TRUE(later);
  EXPECT_EQ(later->folderFor("Face-Bold.otf", kFont), folder);
  EXPECT_EQ(inodeOf(*folder / "Face-Bold.otf"), written);

  // Other bytes have a folder of their own and leave the first one as it was.
  const auto other = later->folderFor("Face-Bold.otf", kFont + "2");
  // The same name with one more byte lands in a different folder, so the folder depends on the
  // bytes, not only on the name.
  ASSERT_TRUE(other);
  EXPECT_NE(*other, *folder);
  EXPECT_EQ(fileBytes(*other / "Face-Bold.otf"), kFont + "2");
  EXPECT_EQ(fileBytes(*folder / "Face-Bold.otf"), kFont);
  // Two entries for two folders means nothing written while making them is left beside them.
  EXPECT_EQ(entries(cache->root()).size(), 2u) << "nothing is left over beside the folders";
}

TEST(FontCache, ReplacesAFolderItCannotTrust) {
  // Each case damages a freshly made folder; elsewhere is the scratch folder, outside the cache.
  struct Case {
    const char* what;
    std::function<void(const fs::path& folder, const fs::path& elsewhere)> damage;
  };
  const Case cases[] = {
      {"other bytes of the same size",
       [](const fs::path& folder, const fs::path&) {
         // Same length as kFont with one byte changed, so a size check alone would accept it.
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
         // The link leads to the right bytes, so its rejection shows that the file must be a
         // regular file in the folder, not just matching content.
         writeBytes(elsewhere / "Face.otf", kFont);
         fs::remove(folder / "Face.otf");
         fs::create_symlink(elsewhere / "Face.otf", folder / "Face.otf");
       }},
      {"a file in the folder's place",
       [](const fs::path& folder, const fs::path&) {
         // A regular file takes the folder's exact path.
         fs::remove_all(folder);
         writeBytes(folder, kFont);
       }},
      {"an empty folder", [](const fs::path& folder, const fs::path&) { fs::remove(folder / "Face.otf"); }},
  };
  for (const auto& c : cases) {
    // A fresh scratch folder per case keeps one case's damage out of the next.
    ScratchFolder scratch("tivaro-font-cache-");
    const auto cache = FontCache::at(scratch.path / "fonts");
    ASSERT_TRUE(cache);
    const auto folder = cache->folderFor("Face.otf", kFont);
    ASSERT_TRUE(folder);
    c.damage(*folder, scratch.path);

    // The rebuilt folder has the same path as before: the path follows from name and bytes, and a
    // damaged folder is replaced where it stands.
    EXPECT_EQ(cache->folderFor("Face.otf", kFont), folder) << c.what;
    // symlink_status does not follow links, so a link standing in for the folder or the file fails
    // these checks.
    ASSERT_TRUE(fs::is_directory(fs::symlink_status(*folder))) << c.what;
    EXPECT_EQ(entries(*folder), std::vector<std::string>{"Face.otf"}) << c.what;
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(*folder / "Face.otf"))) << c.what;
    EXPECT_EQ(fileBytes(*folder / "Face.otf"), kFont) << c.what;
    EXPECT_EQ(entries(cache->root()).size(), 1u) << c.what << ": the damaged folder is gone";
  }
}

TEST(FontCache, RefusesARootOthersCouldChangeAndNamesThatAreNoFileName) {
  ScratchFolder scratch("tivaro-font-cache-");
  fs::create_directory(scratch.path / "private");
  fs::permissions(scratch.path / "private", fs::perms::owner_all);
  fs::create_directory_symlink(scratch.path / "private", scratch.path / "link");
  // A root that is itself a link is refused even when it leads to an owner-only folder; links
  // above the root are handled in a later test.
  EXPECT_FALSE(FontCache::at(scratch.path / "link")) << "a link to a folder";
  fs::create_directory(scratch.path / "shared");
  fs::permissions(scratch.path / "shared", fs::perms::owner_all | fs::perms::group_all);
  // Group write permission alone is enough to refuse a root.
  EXPECT_FALSE(FontCache::at(scratch.path / "shared")) << "a folder its group may write into";
  writeBytes(scratch.path / "file", "x");
  EXPECT_FALSE(FontCache::at(scratch.path / "file")) << "a file";

  const auto cache = FontCache::at(scratch.path / "private");
  ASSERT_TRUE(cache);
  // Empty names, the dot entries and anything with a slash give nullopt, and nothing is written
  // under the root.
  for (const char* name : {"", ".", "..", "fonts/Face.otf", "../Face.otf"}) {
    EXPECT_EQ(cache->folderFor(name, kFont), std::nullopt) << name;
  }
  EXPECT_TRUE(entries(cache->root()).empty());
}

// A folder `name` in `parent` with exactly `mode` (umask aside).
fs::path makeFolder(const fs::path& parent, const char* name, fs::perms mode) {
  fs::create_directory(parent / name);
  // Setting the mode after creation means the umask cannot narrow it.
  fs::permissions(parent / name, mode);
  return parent / name;
}

// Whoever may change a folder above the cache could put a link to their own fonts in place of the
// checked folder: every folder up to the root must be this user's or root's and written by its
// owner only, unless sticky. Tests may run as root, so ownership is trivially met here and the cases
// turn on the write permission.
TEST(FontCache, RefusesACacheBelowAFolderOthersMayWriteInto) {
  // kOpen is 0777 without the sticky bit, kSticky adds it, and kGroup is 0770.
  constexpr auto kOpen = fs::perms::all;
  constexpr auto kSticky = fs::perms::all | fs::perms::sticky_bit;
  constexpr auto kGroup = fs::perms::owner_all | fs::perms::group_all;
  struct Case {
    const char* what;
    fs::perms top;      // the mode of a folder in the scratch folder
    const char* below;  // the cache's path under it (the folders missing are made by at())
    bool accepted;
  };
  const Case cases[] = {
      {"a parent others may write into", kOpen, "fonts", false},
      {"a parent its group may write into", kGroup, "fonts", false},
      {"a grandparent others may write into", kOpen, "cache/fonts", false},
      {"a folder three above that others may write into", kOpen, "cache/tivaro-sdk/fonts", false},
      {"a sticky parent anyone may write into", kSticky, "fonts", true},
      {"a sticky grandparent", kSticky, "cache/tivaro-sdk/fonts", true},
      {"private folders", fs::perms::owner_all, "cache/tivaro-sdk/fonts", true},
  };
  for (const auto& c : cases) {
    ScratchFolder scratch("tivaro-font-cache-");
    const auto top = makeFolder(scratch.path, "top", c.top);
    // at() creates the folders named in below, so only top's mode decides the verdict.
    const auto cache = FontCache::at(top / c.below);
    EXPECT_EQ(cache.has_value(), c.accepted) << c.what;
    if (cache) {
      // root() is the canonical path, with any links in the scratch path resolved.
      EXPECT_EQ(cache->root(), fs::canonical(top / c.below)) << c.what;
    }
  }
}

// The cache is checked and used by its resolved path, so a link on the way counts for where it
// leads, and whoever may change the link later changes nothing the cache uses.
TEST(FontCache, ChecksAndKeepsThePathItsLinksLeadTo) {
  ScratchFolder scratch("tivaro-font-cache-");
  const auto real = makeFolder(scratch.path, "real", fs::perms::owner_all);
  const auto shared = makeFolder(scratch.path, "shared", fs::perms::all);
  // inner itself is private, but its parent shared may be written by anyone and has no sticky bit.
  makeFolder(shared, "inner", fs::perms::owner_all);
  fs::create_directory_symlink(real, scratch.path / "to-real");
  fs::create_directory_symlink(shared / "inner", scratch.path / "to-shared");
  // The link lives in the folder anyone may write into but leads to the private one.
  fs::create_directory_symlink(real, shared / "link");

  const auto throughLink = FontCache::at(scratch.path / "to-real" / "fonts");
  ASSERT_TRUE(throughLink) << "a link to a private folder";
  EXPECT_EQ(throughLink->root(), fs::canonical(real) / "fonts");
  // Resolving to-shared gives shared/inner, and shared above it fails the check although inner is
  // private.
  EXPECT_FALSE(FontCache::at(scratch.path / "to-shared" / "fonts")) << "a link into a folder others may write into";
  const auto fromShared = FontCache::at(shared / "link" / "fonts");
  ASSERT_TRUE(fromShared) << "a link others may change, leading to a private folder";
  EXPECT_EQ(fromShared->root(), fs::canonical(real) / "fonts") << "the cache never goes through the link";
}

// Folders the cache makes above itself pass its own check whatever the umask.
TEST(FontCache, MakesTheMissingFoldersAboveItOwnerOnly) {
  ScratchFolder scratch("tivaro-font-cache-");
  // umask 002 would leave new folders group-writable (0775), which at() refuses; the umask is
  // process-wide, so it is put back right after the call, before any assertion can return.
  const mode_t before = umask(002);
  const auto cache = FontCache::at(scratch.path / "cache" / "tivaro-sdk" / "fonts");
  umask(before);
  ASSERT_TRUE(cache);
  for (const auto& made : {scratch.path / "cache", scratch.path / "cache" / "tivaro-sdk", cache->root()}) {
    // Each folder at() made is exactly 0700, whatever the umask was.
    EXPECT_EQ(fs::status(made).permissions(), fs::perms::owner_all) << made;
  }
}

// The user's cache below a folder others may write into is no cache: the fonts go to a temporary
// copy instead.
TEST(FontCache, UserCacheBelowAFolderOthersMayWriteIntoIsNone) {
  ScratchFolder scratch("tivaro-font-cache-");
  const auto shared = makeFolder(scratch.path, "shared", fs::perms::all);
  const char* saved = std::getenv("XDG_CACHE_HOME");
  // The old value, or its absence, is restored before any assertion, so a failure does not leave
  // the environment changed for later tests.
  const std::optional<std::string> before = saved ? std::optional<std::string>(saved) : std::nullopt;
  setenv("XDG_CACHE_HOME", (shared / "cache").c_str(), 1);
  // user() reads XDG_CACHE_HOME when called, so each call sees the value set just before it.
  const auto refused = FontCache::user();
  setenv("XDG_CACHE_HOME", (scratch.path / "cache").c_str(), 1);
  const auto accepted = FontCache::user();
  if (before) {
    setenv("XDG_CACHE_HOME", before->c_str(), 1);
  } else {
    unsetenv("XDG_CACHE_HOME");
  }
  EXPECT_FALSE(refused);
  ASSERT_TRUE(accepted);
  // The user cache is XDG_CACHE_HOME/tivaro-sdk/fonts, in canonical form.
  EXPECT_EQ(accepted->root(), fs::canonical(scratch.path) / "cache" / "tivaro-sdk" / "fonts");
}

TEST(FontCache, ProcessesMakingTheSameFolderAtOnceAllHaveIt) {
  ScratchFolder scratch("tivaro-font-cache-");
  constexpr int kMakers = 8;
  // Threads stand in for processes: each opens its own FontCache on the same root and races to
  // make the same folder.
  std::vector<std::optional<fs::path>> folders(kMakers);
  std::vector<std::thread> makers;
  for (int i = 0; i < kMakers; ++i) {
    makers.emplace_back([&, i] {
      // A refused root leaves folders[i] empty, which fails the comparison below.
      if (const auto cache = FontCache::at(scratch.path / "fonts")) folders[i] = cache->folderFor("Face.otf", kFont);
    });
  }
  for (auto& maker : makers) maker.join();
  ASSERT_TRUE(folders[0]);
  // Every maker gets the same path, so a maker that loses the race uses the winner's folder
  // instead of failing.
  for (const auto& folder : folders) EXPECT_EQ(folder, folders[0]);
  EXPECT_EQ(fileBytes(*folders[0] / "Face.otf"), kFont);
  EXPECT_EQ(entries(scratch.path / "fonts").size(), 1u) << "nothing is left over beside the folder";
}

}  // namespace
}  // namespace tivaro::platform
