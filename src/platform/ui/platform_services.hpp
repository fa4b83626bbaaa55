#pragma once
// Platform services behind small interfaces, each with a default for a Linux host and a
// recording fake for tests. Screens reach them through `environment().services`; the module's
// dependency set-up can take the same instances from the host.
//
//   environment().services->pasteboard->setString(reference);
//   host.services().urlOpener->opened()   // in tests, through RecordingServices
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "geometry.hpp"

namespace tivaro::platform {

// ---- pasteboard

class Pasteboard {
 public:
  virtual ~Pasteboard() = default;
  virtual std::optional<std::string> string() const = 0;
  virtual void setString(std::string text) = 0;
};

// The process-wide pasteboard: every instance reads and writes one store the host can read too.
class SystemPasteboard final : public Pasteboard {
 public:
  std::optional<std::string> string() const override;
  void setString(std::string text) override;
};

class RecordingPasteboard final : public Pasteboard {
 public:
  std::optional<std::string> string() const override { return current_; }
  void setString(std::string text) override {
    writes_.push_back(text);
    current_ = std::move(text);
  }
  const std::vector<std::string>& writes() const { return writes_; }

 private:
  std::optional<std::string> current_;
  std::vector<std::string> writes_;
};

// ---- opening URLs

class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  virtual bool canOpen(const std::string& url) const = 0;
  // Completion (optional) tells whether the URL was handed over.
  virtual void open(const std::string& url, std::function<void(bool)> completion = nullptr) = 0;
  // The host application's page in the system settings, when the platform has one (a Linux host
  // has none).
  virtual std::optional<std::string> settingsUrl() const { return std::nullopt; }
};

// The default: hands each well-formed URL to the host's callback and opens nothing by itself.
// Without a callback nothing can be opened.
class HostUrlOpener final : public UrlOpener {
 public:
  explicit HostUrlOpener(std::function<bool(const std::string& url)> handler = nullptr) : handler_(std::move(handler)) {}
  bool canOpen(const std::string& url) const override;
  void open(const std::string& url, std::function<void(bool)> completion = nullptr) override;

 private:
  std::function<bool(const std::string&)> handler_;
};

class RecordingUrlOpener final : public UrlOpener {
 public:
  bool canOpen(const std::string& url) const override { return openable_ ? openable_->count(url) > 0 : true; }
  void open(const std::string& url, std::function<void(bool)> completion = nullptr) override {
    opened_.push_back(url);
    if (completion) completion(canOpen(url));
  }
  // Limits canOpen to these URLs (default: everything opens).
  void setOpenable(std::set<std::string> urls) { openable_ = std::move(urls); }
  const std::vector<std::string>& opened() const { return opened_; }
  std::optional<std::string> settingsUrl() const override { return settingsUrl_; }
  void setSettingsUrl(std::optional<std::string> url) { settingsUrl_ = std::move(url); }

 private:
  std::optional<std::string> settingsUrl_;
  std::optional<std::set<std::string>> openable_;
  std::vector<std::string> opened_;
};

// True for an address the module's parser accepts (parseUrl, any scheme).
bool isWellFormedUrl(const std::string& url);

// ---- photo album

class PhotoAlbumSaver {
 public:
  virtual ~PhotoAlbumSaver() = default;
  // Saves a PNG image; the completion (optional) tells whether it was stored.
  virtual void savePng(const std::vector<std::uint8_t>& png, std::function<void(bool)> completion = nullptr) = 0;
};

// The default: writes each image as a new PNG file into a folder the host configures.
class FolderPhotoAlbumSaver final : public PhotoAlbumSaver {
 public:
  explicit FolderPhotoAlbumSaver(std::filesystem::path folder) : folder_(std::move(folder)) {}
  void savePng(const std::vector<std::uint8_t>& png, std::function<void(bool)> completion = nullptr) override;
  const std::filesystem::path& folder() const { return folder_; }

 private:
  std::filesystem::path folder_;
  std::mutex mutex_;
};

class RecordingPhotoAlbumSaver final : public PhotoAlbumSaver {
 public:
  void savePng(const std::vector<std::uint8_t>& png, std::function<void(bool)> completion = nullptr) override {
    if (succeed) saved_.push_back(png);
    if (completion) completion(succeed);
  }
  const std::vector<std::vector<std::uint8_t>>& saved() const { return saved_; }
  bool succeed = true;

 private:
  std::vector<std::vector<std::uint8_t>> saved_;
};

// ---- camera permission

enum class CameraAuthorization : std::uint8_t { notDetermined, restricted, denied, authorized };

class CameraPermission {
 public:
  virtual ~CameraPermission() = default;
  virtual CameraAuthorization status() const = 0;
  // Asks for access; `answer` runs once, possibly later.
  virtual void requestAccess(std::function<void(bool granted)> answer) = 0;
};

// The default: the host answers each request through its callback (asynchronously if it likes);
// without a callback access is denied.
class HostCameraPermission final : public CameraPermission {
 public:
  using Handler = std::function<void(std::function<void(bool granted)> answer)>;
  explicit HostCameraPermission(Handler handler = nullptr) : handler_(std::move(handler)) {}
  CameraAuthorization status() const override;
  void requestAccess(std::function<void(bool granted)> answer) override;

 private:
  Handler handler_;
  std::shared_ptr<std::optional<bool>> lastAnswer_ = std::make_shared<std::optional<bool>>();
};

// Requests wait until the test answers them.
class RecordingCameraPermission final : public CameraPermission {
 public:
  CameraAuthorization status() const override { return status_; }
  void requestAccess(std::function<void(bool granted)> answer) override { pending_.push_back(std::move(answer)); }
  void setStatus(CameraAuthorization s) { status_ = s; }
  std::size_t pendingRequests() const { return pending_.size(); }
  // Answers every waiting request.
  void answer(bool granted);

 private:
  CameraAuthorization status_ = CameraAuthorization::notDetermined;
  std::vector<std::function<void(bool)>> pending_;
};

// ---- haptics and sound

enum class HapticStyle : std::uint8_t { light, medium, heavy, soft, rigid, success, warning, error };

class Haptics {
 public:
  virtual ~Haptics() = default;
  virtual void play(HapticStyle style) = 0;
};
class SoundPlayer {
 public:
  virtual ~SoundPlayer() = default;
  virtual void play(const std::string& sound) = 0;
};
// A Linux host has neither: the defaults do nothing.
class SilentHaptics final : public Haptics {
 public:
  void play(HapticStyle) override {}
};
class SilentSoundPlayer final : public SoundPlayer {
 public:
  void play(const std::string&) override {}
};
class RecordingHaptics final : public Haptics {
 public:
  void play(HapticStyle style) override { played_.push_back(style); }
  const std::vector<HapticStyle>& played() const { return played_; }

 private:
  std::vector<HapticStyle> played_;
};
class RecordingSoundPlayer final : public SoundPlayer {
 public:
  void play(const std::string& sound) override { played_.push_back(sound); }
  const std::vector<std::string>& played() const { return played_; }

 private:
  std::vector<std::string> played_;
};

// ---- images and screen

// Which images the module has (so a view can fall back when one is missing).
class ImageRegistry {
 public:
  virtual ~ImageRegistry() = default;
  virtual bool hasImage(const std::string& name) const = 0;
};
class NamedImageRegistry final : public ImageRegistry {
 public:
  explicit NamedImageRegistry(std::set<std::string> names = {}) : names_(std::move(names)) {}
  bool hasImage(const std::string& name) const override { return names_.count(name) > 0; }
  void add(std::string name) { names_.insert(std::move(name)); }

 private:
  std::set<std::string> names_;
};

class ScreenMetrics {
 public:
  virtual ~ScreenMetrics() = default;
  virtual Size screenSize() const = 0;
};
class FixedScreenMetrics final : public ScreenMetrics {
 public:
  explicit FixedScreenMetrics(Size size = {390, 844}) : size_(size) {}
  Size screenSize() const override { return size_; }
  void setScreenSize(Size size) { size_ = size; }

 private:
  Size size_;
};

// ---- the set

struct PlatformServices {
  std::shared_ptr<Pasteboard> pasteboard;
  std::shared_ptr<UrlOpener> urlOpener;
  std::shared_ptr<PhotoAlbumSaver> photoAlbum;
  std::shared_ptr<CameraPermission> camera;
  std::shared_ptr<Haptics> haptics;
  std::shared_ptr<SoundPlayer> sound;
  std::shared_ptr<ImageRegistry> images;
  std::shared_ptr<ScreenMetrics> screen;

  // The Linux host's defaults; photos go to `photoFolder`, URLs and camera requests to the
  // host's callbacks (none: nothing opens, access is denied); images are the module's own
  // (BundleImageRegistry).
  static PlatformServices linuxDefaults(std::filesystem::path photoFolder,
                                        std::function<bool(const std::string&)> openUrl = nullptr,
                                        HostCameraPermission::Handler cameraRequest = nullptr);
};

// Recording fakes for every service, typed, for tests to read.
struct RecordingServices {
  std::shared_ptr<RecordingPasteboard> pasteboard = std::make_shared<RecordingPasteboard>();
  std::shared_ptr<RecordingUrlOpener> urlOpener = std::make_shared<RecordingUrlOpener>();
  std::shared_ptr<RecordingPhotoAlbumSaver> photoAlbum = std::make_shared<RecordingPhotoAlbumSaver>();
  std::shared_ptr<RecordingCameraPermission> camera = std::make_shared<RecordingCameraPermission>();
  std::shared_ptr<RecordingHaptics> haptics = std::make_shared<RecordingHaptics>();
  std::shared_ptr<RecordingSoundPlayer> sound = std::make_shared<RecordingSoundPlayer>();
  std::shared_ptr<NamedImageRegistry> images = std::make_shared<NamedImageRegistry>();
  std::shared_ptr<FixedScreenMetrics> screen = std::make_shared<FixedScreenMetrics>();

  PlatformServices services() const {
    return {pasteboard, urlOpener, photoAlbum, camera, haptics, sound, images, screen};
  }
};

}  // namespace tivaro::platform
