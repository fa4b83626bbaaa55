#include "platform/ui/platform_services.hpp"

#include <cctype>
#include <fstream>

#include "platform/ui/image_set.hpp"

namespace tivaro::platform {

namespace {
struct PasteboardStore {
  std::mutex mutex;
  std::optional<std::string> text;
};
PasteboardStore& pasteboardStore() {
  static PasteboardStore store;
  return store;
}

bool isUrlCharacter(unsigned char c) {
  if (std::isalnum(c)) return true;
  switch (c) {
    case '-': case '.': case '_': case '~': case ':': case '/': case '?': case '#': case '[': case ']':
    case '@': case '!': case '$': case '&': case '\'': case '(': case ')': case '*': case '+': case ',':
    case ';': case '=': case '%':
      return true;
    default:
      return false;
  }
}
}  // namespace

std::optional<std::string> SystemPasteboard::string() const {
  auto& s = pasteboardStore();
  std::lock_guard lock(s.mutex);
  return s.text;
}

void SystemPasteboard::setString(std::string text) {
  auto& s = pasteboardStore();
  std::lock_guard lock(s.mutex);
  s.text = std::move(text);
}

bool isWellFormedUrl(const std::string& url) {
  if (url.empty()) return false;
  for (std::size_t i = 0; i < url.size(); ++i) {
    const auto c = static_cast<unsigned char>(url[i]);
    if (!isUrlCharacter(c)) return false;
    if (c == '%') {
      if (i + 2 >= url.size() || !std::isxdigit(static_cast<unsigned char>(url[i + 1])) ||
          !std::isxdigit(static_cast<unsigned char>(url[i + 2]))) {
        return false;
      }
    }
  }
  // A scheme, when there is one, starts with a letter and uses letters, digits, "+", "-", ".".
  const auto colon = url.find(':');
  const auto slash = url.find_first_of("/?#");
  if (colon != std::string::npos && (slash == std::string::npos || colon < slash)) {
    if (colon == 0 || !std::isalpha(static_cast<unsigned char>(url[0]))) return false;
    for (std::size_t i = 1; i < colon; ++i) {
      const auto c = static_cast<unsigned char>(url[i]);
      if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
    }
  }
  return true;
}

bool HostUrlOpener::canOpen(const std::string& url) const { return handler_ != nullptr && isWellFormedUrl(url); }

void HostUrlOpener::open(const std::string& url, std::function<void(bool)> completion) {
  const bool handed = canOpen(url) && handler_(url);
  if (completion) completion(handed);
}

void FolderPhotoAlbumSaver::savePng(const std::vector<std::uint8_t>& png, std::function<void(bool)> completion) {
  bool ok = false;
  if (!png.empty()) {
    std::lock_guard lock(mutex_);
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (!ec) {
      // A new file each time: never overwrite an earlier image.
      for (int n = 1; n < 100000 && !ok; ++n) {
        const auto path = folder_ / ("photo-" + std::to_string(n) + ".png");
        if (std::filesystem::exists(path, ec)) continue;
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        ok = static_cast<bool>(out);
        break;
      }
    }
  }
  if (completion) completion(ok);
}

CameraAuthorization HostCameraPermission::status() const {
  if (!handler_) return CameraAuthorization::denied;
  if (!*lastAnswer_) return CameraAuthorization::notDetermined;
  return **lastAnswer_ ? CameraAuthorization::authorized : CameraAuthorization::denied;
}

void HostCameraPermission::requestAccess(std::function<void(bool granted)> answer) {
  if (!handler_) {
    if (answer) answer(false);
    return;
  }
  handler_([last = lastAnswer_, answer = std::move(answer)](bool granted) {
    *last = granted;
    if (answer) answer(granted);
  });
}

void RecordingCameraPermission::answer(bool granted) {
  auto pending = std::move(pending_);
  pending_.clear();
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
