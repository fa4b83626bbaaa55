/*
 * Keeps one process-wide cached main screen size behind a mutex. A metrics source may be offered
 * up until the first read. The first read caches the size from that source, or from fixed metrics
 * when there is none. ScopedMainScreenSize overrides the cached size and restores both the size
 * and the source when it is destroyed.
 */
#include "ui/main_screen.hpp"

#include <mutex>

#include "platform/ui/platform_services.hpp"

namespace tivaro {
namespace {

struct MainScreen {
  std::mutex mutex;
  std::shared_ptr<const platform::ScreenMetrics> source;
  std::optional<platform::Size> size;
};

MainScreen& mainScreen() {
  static auto* screen = new MainScreen;  // never destroyed: read until the process ends
  return *screen;
}

platform::Size mainScreenSize() {
  auto& s = mainScreen();
  std::lock_guard lock(s.mutex);
  // The size is worked out only once; after that, the cache answers every read and no source is
  // consulted again.
  if (!s.size) s.size = s.source ? s.source->screenSize() : platform::FixedScreenMetrics().screenSize();
  return *s.size;
}

}  // namespace

double mainScreenWidth() { return mainScreenSize().width; }
double mainScreenHeight() { return mainScreenSize().height; }

void offerMainScreenMetrics(std::shared_ptr<const platform::ScreenMetrics> metrics) {
  auto& s = mainScreen();
  std::lock_guard lock(s.mutex);
  // The offer is ignored once a size is cached or when `metrics` is null; a later offer made
  // before the first read replaces an earlier one.
  if (!s.size && metrics) s.source = std::move(metrics);
}

ScopedMainScreenSize::ScopedMainScreenSize(std::optional<platform::Size> size) {
  auto& s = mainScreen();
  std::lock_guard lock(s.mutex);
  previousSize_ = s.size;
  previousSource_ = s.source;
  // Passing nullopt clears the cache, so the next read recomputes from the current source. Nested
  // scopes restore correctly when they are destroyed in reverse order.
  s.size = size;
}

ScopedMainScreenSize::~ScopedMainScreenSize() {
  auto& s = mainScreen();
  std::lock_guard lock(s.mutex);
  s.size = previousSize_;
  s.source = previousSource_;
}

}  // namespace tivaro
