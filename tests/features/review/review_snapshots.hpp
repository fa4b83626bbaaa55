#pragma once
// Pictures of the review's sheets and sections, saved by their tests for a person to look at:
// under $TIVARO_SNAPSHOT_DIR when set, else the system's temporary folder, in "review/".
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/tivaro_configuration.hpp"
#include "platform/ui/interface_style.hpp"

namespace tivaro::testing {

inline std::filesystem::path reviewSnapshotPath(const std::string& name) {
  const char* dir = std::getenv("TIVARO_SNAPSHOT_DIR");
  const std::filesystem::path base = dir && *dir ? std::filesystem::path(dir) : std::filesystem::temp_directory_path();
  return base / "review" / (name + ".png");
}

// The device's style for a picture, set before the first draw: the appearance's colours are
// resolved once and kept, so each style starts from a fresh appearance (the defaults).
class ScopedSnapshotStyle {
 public:
  explicit ScopedSnapshotStyle(bool dark)
      : style_(dark ? platform::InterfaceStyle::dark : platform::InterfaceStyle::light) {
    TivaroConfiguration::shared().resetForTesting();
  }
  ~ScopedSnapshotStyle() { TivaroConfiguration::shared().resetForTesting(); }
  ScopedSnapshotStyle(const ScopedSnapshotStyle&) = delete;
  ScopedSnapshotStyle& operator=(const ScopedSnapshotStyle&) = delete;

 private:
  platform::ScopedInterfaceStyle style_;
};

}  // namespace tivaro::testing
