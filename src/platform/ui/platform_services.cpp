/*
 * Implements the default platform services: a process-wide pasteboard behind a mutex, URL opening
 * and camera permission forwarded to host-supplied handlers, and PNG saving as numbered files in a
 * folder. A recording camera permission keeps a list of pending answer callbacks and a status,
 * both updated when answer is called. linuxDefaults wires these together with silent haptics and
 * sound, a bundle image registry and fixed screen metrics.
 */
#include "platform/ui/platform_services.hpp"

#include <fstream>

#include "platform/net/url.hpp"
#include "platform/ui/image_set.hpp"

namespace tivaro::platform {

namespace {
struct PasteboardStore {
  std::mutex mutex;
  std::optional<std::string> text;
};
PasteboardStore& pasteboardStore() {
  // A function-local static is initialised once, thread-safely, so every SystemPasteboard instance
  // shares one stored string.
  static PasteboardStore store;
  return store;
}

}  // namespace

std::optional<std::string> SystemPasteboard::string() const {
  auto& s = pasteboardStore();
  std::lock_guard lock(s.mutex);
  // Returns a copy made under the lock; it is empty until setString is first called.
  return s.text;
}

void SystemPasteboard::setString(std::string text) {
  auto& s = pasteboardStore();
  std::lock_guard lock(s.mutex);
  s.text = std::move(text);
}

bool isWellFormedUrl(const std::string& url) { return parseUrl(url).has_value(); }

// False when no handler was supplied or parseUrl rejects the string.
bool HostUrlOpener::canOpen(const std::string& url) const { return handler_ != nullptr && isWellFormedUrl(url); }

void HostUrlOpener::open(const std::string& url, std::function<void(bool)> completion) {
  // The && short-circuits, so the handler is never called for a URL canOpen rejects; completion
  // sees true only when the handler returns true.
  const bool handed = canOpen(url) && handler_(url);
  if (completion) completion(handed);
}

void FolderPhotoAlbumSaver::savePng(const std::vector<std::uint8_t>& png, std::function<void(bool)> completion) {
  bool ok = false;
  // An empty buffer reports failure without touching the disk.
  if (!png.empty()) {
    std::lock_guard lock(mutex_);
    std::error_code ec;
    // The error_code overload reports failure through ec instead of throwing, and it creates any
    // missing parent folders.
    std::filesystem::create_directories(folder_, ec);
    if (!ec) {
      // A new file each time: never overwrite an earlier image.
      for (int n = 1; n < 100000 && !ok; ++n) {
        // Names run photo-1.png, photo-2.png and onward; if 1 and 2 exist, the image goes to
        // photo-3.png, and if every name up to 99999 exists, ok stays false.
        const auto path = folder_ / ("photo-" + std::to_string(n) + ".png");
        if (std::filesystem::exists(path, ec)) continue;
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        ok = static_cast<bool>(out);
        // Stops after the first free name even if the write failed, so a failing write is not
        // retried under another name.
        break;
      }
    }
  }
  if (completion) completion(ok);
}

CameraAuthorization HostCameraPermission::status() const {
  if (!handler_) return CameraAuthorization::denied;
  // No recorded answer yet means the user has not been asked.
  if (!*lastAnswer_) return CameraAuthorization::notDetermined;
  return **lastAnswer_ ? CameraAuthorization::authorized : CameraAuthorization::denied;
}

void HostCameraPermission::requestAccess(std::function<void(bool granted)> answer) {
  if (!handler_) {
    if (answer) answer(false);
    return;
  }
  // The callback captures its own copy of lastAnswer_, so the answer is stored in the shared state
  // that status() reads.
  handler_([last = lastAnswer_, answer = std::move(answer)](bool granted) {
    *last = granted;
    if (answer) answer(granted);
  });
}

void RecordingCameraPermission::answer(bool granted) {
  // Moving the list out first means a callback that queues a new request adds it to a fresh list
  // rather than running in this pass; clear() gives the moved-from vector a known empty state.
  auto pending = std::move(pending_);
  pending_.clear();
  // Status is set before callbacks run, so they observe the new authorisation.
  status_ = granted ? CameraAuthorization::authorized : CameraAuthorization::denied;
  for (auto& a : pending) {
    if (a) a(granted);
  }
}

PlatformServices PlatformServices::linuxDefaults(std::filesystem::path photoFolder,
                                                 std::function<bool(const std::string&)> openUrl,
                                                 HostCameraPermission::Handler cameraRequest) {
  PlatformServices s;
  s.pasteboard = std::make_shared<SystemPasteboard>();
  s.urlOpener = std::make_shared<HostUrlOpener>(std::move(openUrl));
  s.photoAlbum = std::make_shared<FolderPhotoAlbumSaver>(std::move(photoFolder));
  s.camera = std::make_shared<HostCameraPermission>(std::move(cameraRequest));
  s.haptics = std::make_shared<SilentHaptics>();
  s.sound = std::make_shared<SilentSoundPlayer>();
  s.images = std::make_shared<BundleImageRegistry>();
  s.screen = std::make_shared<FixedScreenMetrics>();
  return s;
}

}  // namespace tivaro::platform
