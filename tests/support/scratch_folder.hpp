#pragma once
// A folder of its own for one test, in the system's temporary folder, removed with it. It is
// owner-only whatever the umask: code that refuses folders others may write into accepts it.
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/data/uuid.hpp"

namespace tivaro::testing {

struct ScratchFolder {
  explicit ScratchFolder(const std::string& prefix = "tivaro-scratch-")
      : path(std::filesystem::temp_directory_path() / (prefix + platform::uuidString())) {
    std::filesystem::create_directories(path);
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  std::filesystem::path path;
};

}  // namespace tivaro::testing
