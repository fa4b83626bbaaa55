#include "platform/ui/font_cache.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <cstring>
#include <string>
#include <system_error>
#include <utility>


namespace tivaro::platform {
namespace {

// A folder (not a link to one) of this user that nobody else may write into.
bool isPrivateFolder(const std::filesystem::path& path) {
  struct stat status {};
  return lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == geteuid() &&
         (status.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// Nobody but this user and root can change what `folder` and every folder above it name: each is a
// folder (not a link) of one of them that neither group nor others may write into, unless it is
// sticky (as /tmp is), where others may add entries but not rename or remove ours. `folder` is a
// resolved path, so no link is left in it for anyone to swap.
bool isSafeAncestry(std::filesystem::path folder) {
  for (;;) {
    struct stat status {};
    if (lstat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) return false;
    if (status.st_uid != geteuid() && status.st_uid != 0) return false;
    if ((status.st_mode & (S_IWGRP | S_IWOTH)) != 0 && (status.st_mode & S_ISVTX) == 0) return false;
    if (folder == folder.root_path()) return true;
    folder = folder.parent_path();
  }
}

// The file at `path` (not a link) holds these bytes and nothing more.
bool holdsExactBytes(const std::filesystem::path& path, std::string_view bytes) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  struct stat status {};
  bool same = fstat(fd, &status) == 0 && S_ISREG(status.st_mode) &&
              static_cast<std::uintmax_t>(status.st_size) == bytes.size();
  std::array<char, 64 * 1024> chunk;
  std::size_t at = 0;
  while (same && at < bytes.size()) {
    const ssize_t n = read(fd, chunk.data(), std::min(chunk.size(), bytes.size() - at));
    if (n < 0 && errno == EINTR) continue;
    same = n > 0 && std::memcmp(chunk.data(), bytes.data() + at, static_cast<std::size_t>(n)) == 0;
    if (same) at += static_cast<std::size_t>(n);
  }
  close(fd);
  return same;
}

// The folder holds the file `fileName` with these bytes, and nothing else.
bool holdsOnlyTheFile(const std::filesystem::path& folder, std::string_view fileName, std::string_view bytes) {
  if (!isPrivateFolder(folder)) return false;
  std::error_code error;
  std::filesystem::directory_iterator entries(folder, error);
  if (error || entries == std::filesystem::directory_iterator() || entries->path().filename().native() != fileName) {
    return false;
  }
  if (entries.increment(error); error || entries != std::filesystem::directory_iterator()) return false;
  return holdsExactBytes(folder / fileName, bytes);
}

bool writeWholeFile(const std::filesystem::path& path, std::string_view bytes) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) return false;
  std::size_t at = 0;
  while (at < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + at, bytes.size() - at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    at += static_cast<std::size_t>(n);
  }
  return close(fd) == 0 && at == bytes.size();
}

bool isPlainFileName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

// A new empty folder in `parent` whose name starts with `prefix`.
std::optional<std::filesystem::path> makeUniqueFolder(const std::filesystem::path& parent, std::string_view prefix) {
  std::string name = (parent / (std::string(prefix) + "XXXXXX")).string();
  if (mkdtemp(name.data()) == nullptr) return std::nullopt;
  return std::filesystem::path(std::move(name));
}

// Names the folder of these bytes. A 64-bit hash and the size set different fonts apart; a file is
// trusted for its bytes, compared in full, never for its folder's name.
std::string folderName(std::string_view bytes) {
  char name[40];
  std::snprintf(name, sizeof name, "%016zx-%zu", std::hash<std::string_view>{}(bytes), bytes.size());
  return name;
}

}  // namespace

std::optional<FontCache> FontCache::user() {
  std::filesystem::path base;
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg != nullptr && xdg[0] == '/') {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') {
    base = std::filesystem::path(home) / ".cache";
  } else {
    return std::nullopt;
  }
  return at(base / "tivaro-sdk" / "fonts");
}

std::optional<FontCache> FontCache::at(std::filesystem::path root) {
  if (!root.has_filename()) root = root.parent_path();  // "fonts/" names "fonts"
  const std::filesystem::path name = root.filename();
  if (!isPlainFileName(name.native())) return std::nullopt;
  // Missing folders are made owner-only whatever the umask; ones already there are checked like
  // new ones.
  std::filesystem::path made;
  for (const auto& part : root) {
    made /= part;
    mkdir(made.c_str(), 0700);
  }
  // Fontconfig and FreeType later open the fonts by path, so a link anywhere in it that someone else
  // could change would let them swap the checked folder afterwards. The path is resolved once here,
  // its folders are checked up to the root, and the cache then uses the resolved path only: links
  // in it (a home folder on another disk) are fine where they lead somewhere safe, and what they
  // become later no longer matters.
  const std::filesystem::path parent = root.has_parent_path() ? root.parent_path() : ".";
  char* resolved = realpath(parent.c_str(), nullptr);
  if (resolved == nullptr) return std::nullopt;
  const std::filesystem::path resolvedParent(resolved);
  std::free(resolved);
  std::filesystem::path resolvedRoot = resolvedParent / name;
  if (!isPrivateFolder(resolvedRoot) || !isSafeAncestry(resolvedParent)) return std::nullopt;
  return FontCache(std::move(resolvedRoot));
}

std::optional<std::filesystem::path> FontCache::folderFor(std::string_view fileName, std::string_view bytes) const {
  if (!isPlainFileName(fileName)) return std::nullopt;
  const std::filesystem::path folder = root_ / folderName(bytes);
  if (holdsOnlyTheFile(folder, fileName, bytes)) return folder;

  const auto staging = makeUniqueFolder(root_, ".new-");
  if (!staging) return std::nullopt;
  std::error_code ignored;
  if (!writeWholeFile(*staging / fileName, bytes)) {
    std::filesystem::remove_all(*staging, ignored);
    return std::nullopt;
  }
  if (std::rename(staging->c_str(), folder.c_str()) == 0) return folder;
  // Another process made the folder meanwhile, or what is there holds something else (a file cut
  // short, other bytes): that is moved aside and ours put in its place.
  if (!holdsOnlyTheFile(folder, fileName, bytes)) {
    if (const auto aside = makeUniqueFolder(root_, ".old-")) {
      if (std::rename(folder.c_str(), (*aside / "folder").c_str()) == 0) {
        std::rename(staging->c_str(), folder.c_str());
      }
      std::filesystem::remove_all(*aside, ignored);
    }
  }
  std::filesystem::remove_all(*staging, ignored);
  if (holdsOnlyTheFile(folder, fileName, bytes)) return folder;
  return std::nullopt;
}

}  // namespace tivaro::platform
