#pragma once
// The module's font files kept on disk from one process to the next. Fontconfig, FreeType and
// HarfBuzz open fonts by path, and writing the files anew in every process (and having fontconfig
// read them again) cost more than all the text of the first screen. Each file lives in a folder of
// its own named after a hash of its bytes, so a folder never changes once made and fontconfig's
// cache of it stays valid; a file found there is used only when it holds exactly the bytes asked
// for.
//
//   if (auto cache = FontCache::user()) {
//     if (auto folder = cache->folderFor("SF-Pro-Text-Bold.otf", bytes)) ... *folder / "SF-Pro-Text-Bold.otf"
//   }
#include <filesystem>
#include <optional>
#include <string_view>

namespace tivaro::platform {

class FontCache {
 public:
  // The user's: $XDG_CACHE_HOME/tivaro-sdk/fonts, else ~/.cache/tivaro-sdk/fonts; nothing without
  // a home folder or when at() refuses it.
  static std::optional<FontCache> user();
  // A cache in `root`, made (owner-only, with any missing folder above it) if missing; nothing when
  // root is not a folder (a link is not one) of this user that nobody else may write into, or when
  // a folder above it is not this user's or root's or may be written by others without being
  // sticky. Its root() is the path with the links above it resolved.
  static std::optional<FontCache> at(std::filesystem::path root);

  // The folder that holds `bytes` as `fileName` and nothing else: the one an earlier process made
  // when its file holds these bytes exactly, else written now (whole, then moved into place, so
  // that no reader sees half a file) in place of whatever was there. Nothing when the name is not
  // a plain file name or the folder cannot be written.
  std::optional<std::filesystem::path> folderFor(std::string_view fileName, std::string_view bytes) const;

  const std::filesystem::path& root() const { return root_; }

 private:
  explicit FontCache(std::filesystem::path root) : root_(std::move(root)) {}
  std::filesystem::path root_;
};

}  // namespace tivaro::platform
