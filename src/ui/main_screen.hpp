#pragma once
// The main screen's size in points, read once, when first needed, and kept for the rest of the
// process: the bottom sheet's maximum height, the toast's place and the branding screen's frame
// come from it.
#include <memory>
#include <optional>

#include "platform/ui/geometry.hpp"

namespace tivaro {

namespace platform {
class ScreenMetrics;
}

double mainScreenWidth();
double mainScreenHeight();

// Where the size is read from at the first read (the view host's screen metrics). Ignored once
// the size has been read; without a source the platform's default screen (390 by 844) is used.
void offerMainScreenMetrics(std::shared_ptr<const platform::ScreenMetrics> metrics);

// Tests: for this object's lifetime the main screen has `size` (none: not read yet, so the next
// read takes it from the source offered then); afterwards the size and source before it return.
class ScopedMainScreenSize {
 public:
  explicit ScopedMainScreenSize(std::optional<platform::Size> size);
  ~ScopedMainScreenSize();
  ScopedMainScreenSize(const ScopedMainScreenSize&) = delete;
  ScopedMainScreenSize& operator=(const ScopedMainScreenSize&) = delete;

 private:
  std::optional<platform::Size> previousSize_;
  std::shared_ptr<const platform::ScreenMetrics> previousSource_;
};

}  // namespace tivaro
