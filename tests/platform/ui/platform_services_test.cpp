/*
 * Checks the Linux defaults of PlatformServices: URL opening and camera permission go to host
 * callbacks, photos are written as numbered files in a given folder, and the pasteboard is shared
 * across the process. `isWellFormedUrl` is then checked against a table of URLs. Each host-backed
 * service without a host refuses at once.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/ui/platform_services.hpp"

namespace tivaro::platform {
namespace {

TEST(PlatformServices, LinuxDefaultsHandOverToTheHostAndOpenNothingThemselves) {
  // The folder name includes the test run's random seed, so runs with different seeds use
  // different folders.
  const auto folder = std::filesystem::temp_directory_path() /
                      ("tivaro-photos-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  // Cleared first so the photo numbering below starts at 1.
  std::filesystem::remove_all(folder);
  std::vector<std::string> handed;
  std::function<void(bool)> pendingCamera;
  // The URL handler records each URL and reports success; the camera handler keeps the answer
  // callback so the test can answer later.
  auto services = PlatformServices::linuxDefaults(
      folder, [&](const std::string& url) { handed.push_back(url); return true; },
      [&](std::function<void(bool)> answer) { pendingCamera = std::move(answer); });

  // The pasteboard is one store for the whole process.
  services.pasteboard->setString("TX-123");
  // A newly made SystemPasteboard reads what the services' pasteboard wrote.
  EXPECT_EQ(SystemPasteboard().string(), "TX-123");

  EXPECT_TRUE(services.urlOpener->canOpen("tel://5551234"));
  // The space in the host makes this URL fail `isWellFormedUrl`, so canOpen refuses it.
  EXPECT_FALSE(services.urlOpener->canOpen("https://bad host"));
  bool opened = false;
  services.urlOpener->open("https://example.com", [&](bool ok) { opened = ok; });
  EXPECT_TRUE(opened);
  EXPECT_EQ(handed, std::vector<std::string>{"https://example.com"});
  HostUrlOpener noHost;
  // A default HostUrlOpener has no host to hand to, so it refuses even well-formed URLs.
  EXPECT_FALSE(noHost.canOpen("https://example.com"));

  // Photos land in the configured folder as new files; an empty image is a failure.
  std::vector<bool> results;
  // Four bytes, then five bytes: the file sizes below tie each file to its call.
  services.photoAlbum->savePng({0x89, 'P', 'N', 'G'}, [&](bool ok) { results.push_back(ok); });
  services.photoAlbum->savePng({0x89, 'P', 'N', 'G', 2}, [&](bool ok) { results.push_back(ok); });
  services.photoAlbum->savePng({}, [&](bool ok) { results.push_back(ok); });
  EXPECT_EQ(results, (std::vector<bool>{true, true, false}));
  // Files are numbered in save order; the failed empty save makes no third file.
  EXPECT_EQ(std::filesystem::file_size(folder / "photo-1.png"), 4u);
  EXPECT_EQ(std::filesystem::file_size(folder / "photo-2.png"), 5u);
  std::filesystem::remove_all(folder);

  // Camera access is the host's answer, given later; without a host it is denied at once.
  std::optional<bool> granted;
  EXPECT_EQ(services.camera->status(), CameraAuthorization::notDetermined);
  services.camera->requestAccess([&](bool g) { granted = g; });
  // The callback is held until the host answers, so nothing is reported yet.
  EXPECT_FALSE(granted);
  pendingCamera(true);
  EXPECT_EQ(granted, true);
  EXPECT_EQ(services.camera->status(), CameraAuthorization::authorized);
  HostCameraPermission none;
  none.requestAccess([&](bool g) { granted = g; });
  EXPECT_EQ(granted, false);
  // After the refusal the status stays denied rather than notDetermined.
  EXPECT_EQ(none.status(), CameraAuthorization::denied);
}

TEST(PlatformServices, UrlsParseLikeThePlatformParser) {
  struct Case {
    const char* url;
    bool ok;
  };
  // Any scheme; the callers keep to the ones they take.
  for (const auto& c : std::vector<Case>{{"https://example.com/a?b=1#c", true},
                                         {"tel://5551234", true},
                                         {"tel://+18005550100", true},
                                         {"tel://", true},
                                         {"mailto:help@example.com", true},
                                         {"app-settings:", true},
                                         {"https://example.com/%20ok", true},
                                         {"relative/path", false},
                                         {"http://[", false},
                                         {"", false},
                                         {"https://example.com/a b", false},
                                         {"https://example.com/%zz", false},
                                         {"https://example.com/%2", false},
                                         {"1http://example.com", false},
                                         {"ht_tp://example.com", false}}) {
    // The URL is streamed into the failure message so one loop still names the row that broke.
    EXPECT_EQ(isWellFormedUrl(c.url), c.ok) << c.url;
  }
}

}  // namespace
}  // namespace tivaro::platform
