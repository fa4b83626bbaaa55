/*
 * Checks registerSFFont against the shared font registry and a captured print stream. The first
 * test resets the process-wide registry so that no earlier test leaves the font already
 * registered. Registering the same file again, or a missing file, each prints one line instead of
 * failing. The second test swaps in an in-memory module bundle that holds a file which is not a
 * font.
 */
#include <gtest/gtest.h>

#include "platform/data/bundle.hpp"
#include "platform/data/print.hpp"
#include "platform/ui/font_registry.hpp"
#include "ui/font_registration.hpp"

namespace tivaro {
namespace {

// Printed verbatim for a second registration; note the two spaces after the colon.
constexpr const char* kAlreadyRegistered =
    "UIFont+:  Failed to register font - register graphics font failed - this font may have already been "
    "registered in the main bundle.";

TEST(RegisterSFFont, RegistersOnceThenOnlyPrintsPerFailure) {
  platform::FontRegistry::shared().reset();
  platform::PrintCapture capture;
  // The file SF-Pro-Text-Bold.otf ends up registered under the name SFProText-Bold.
  registerSFFont("SF-Pro-Text-Bold.otf");
  EXPECT_TRUE(platform::FontRegistry::shared().isRegistered("SFProText-Bold"));
  EXPECT_TRUE(capture.lines().empty());

  registerSFFont("SF-Pro-Text-Bold.otf");
  registerSFFont("Missing-Font.otf");
  EXPECT_EQ(capture.lines(), (std::vector<std::string>{
                                 kAlreadyRegistered,
                                 "UIFont+:  Failed to register font - path for resource not found.",
                             }));
  EXPECT_TRUE(platform::FontRegistry::shared().isRegistered("SFProText-Bold"));
}

TEST(RegisterSFFont, FileThatIsNoFontPrintsItCouldNotBeLoaded) {
  auto bundle = std::make_shared<platform::MemoryBundle>();
  // The file is stored under fonts/ while registerSFFont gets only its file name, so the lookup
  // finds it and fails at loading rather than at finding.
  bundle->add("fonts/Broken.otf", "not a font at all");
  platform::ScopedModuleBundle scope(bundle);
  platform::PrintCapture capture;
  registerSFFont("Broken.otf");
  EXPECT_EQ(capture.lines(),
            (std::vector<std::string>{"UIFont+:  Failed to register font - font could not be loaded."}));
}

}  // namespace
}  // namespace tivaro
