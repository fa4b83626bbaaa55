#pragma once
// The module's resources. Everything under resources/ is compiled into the library at build
// time, so the module always reads its own files and never the working directory or the host's.
// A resource is named by its path relative to resources/ ("fonts/SF-Pro-Text-Bold.otf").
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace tivaro::platform {

class Bundle {
 public:
  virtual ~Bundle() = default;

  // The bytes of the resource at path, or nothing (not there, or there but unreadable). The view
  // stays valid while the bundle lives.
  std::optional<std::string_view> data(std::string_view path) const { return lookup(path); }
  // The resource named name + "." + extension ("Countries_en", "json").
  std::optional<std::string_view> data(std::string_view name, std::string_view extension) const;
  // Whether the bundle has a resource at path, readable or not: tells a missing resource from an
  // unreadable one when data() gives nothing.
  bool contains(std::string_view path) const { return locate(path); }
  bool contains(std::string_view name, std::string_view extension) const;
  // The paths that start with prefix, sorted; all of them for an empty prefix.
  std::vector<std::string> paths(std::string_view prefix = {}) const { return list(prefix); }

  // The module's bundle: the embedded resources unless a test installed another. Thread-safe.
  static std::shared_ptr<const Bundle> module();
  // Installs a bundle for the whole process; nullptr restores the embedded one.
  static void setModule(std::shared_ptr<const Bundle> bundle);

 private:
  virtual std::optional<std::string_view> lookup(std::string_view path) const = 0;
  virtual bool locate(std::string_view path) const = 0;
  virtual std::vector<std::string> list(std::string_view prefix) const = 0;
};

// The resources compiled into the library.
class EmbeddedBundle final : public Bundle {
 public:
  static std::shared_ptr<const EmbeddedBundle> instance();

 private:
  std::optional<std::string_view> lookup(std::string_view path) const override;
  bool locate(std::string_view path) const override;
  std::vector<std::string> list(std::string_view prefix) const override;
};

// Resources held in memory: the test double, e.g. a missing or corrupt file.
class MemoryBundle final : public Bundle {
 public:
  MemoryBundle() = default;
  MemoryBundle(std::initializer_list<std::pair<const std::string, std::string>> files) : files_(files) {}
  // Adds or replaces a file; do this before handing the bundle to readers.
  void add(std::string path, std::string bytes) {
    unreadable_.erase(path);
    files_[std::move(path)] = std::move(bytes);
  }
  // Adds a file that is there but cannot be read (as a damaged compressed resource).
  void addUnreadable(std::string path) {
    files_.erase(path);
    unreadable_.insert(std::move(path));
  }

 private:
  std::optional<std::string_view> lookup(std::string_view path) const override;
  bool locate(std::string_view path) const override;
  std::vector<std::string> list(std::string_view prefix) const override;

  std::map<std::string, std::string, std::less<>> files_;
  std::set<std::string, std::less<>> unreadable_;
};

// Installs a module bundle for its lifetime (tests) and restores the previous one.
class ScopedModuleBundle {
 public:
  explicit ScopedModuleBundle(std::shared_ptr<const Bundle> bundle);
  ~ScopedModuleBundle();
  ScopedModuleBundle(const ScopedModuleBundle&) = delete;
  ScopedModuleBundle& operator=(const ScopedModuleBundle&) = delete;

 private:
  std::shared_ptr<const Bundle> previous_;
};

// The module version the build embedded (the CMake project version), or nothing when the
// build gave none.
std::optional<std::string> embeddedModuleVersion();

}  // namespace tivaro::platform
