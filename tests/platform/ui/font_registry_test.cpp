/*
 * Tests FontRegistry, which reads font files from a bundle's fonts/ folder and registers each face
 * under a style name taken from its data and the manifest, and readFontFile, which recognises font
 * headers and reads names from them. A registry made without a bundle finds the module's fonts;
 * one made with a MemoryBundle sees only what was added to it.
 */
#include "platform/ui/font_registry.hpp"

#include <gtest/gtest.h>

#include "platform/data/bundle.hpp"

namespace tivaro::platform {
namespace {

TEST(FontRegistry, RegistersTheModuleFontsUnderTheirStyleNames) {
  FontRegistry registry;
  for (const char* file : {"SF-Pro-Text-Bold.otf", "SF-Pro-Text-Italic.ttf", "SF-Pro-Text-Regular.otf"}) {
    // registerFont takes a bare file name; the lookup is under "fonts/".
    EXPECT_EQ(registry.registerFont(file), FontRegistration::registered) << file;
  }
  EXPECT_EQ(registry.registeredNames(),
            (std::vector<std::string>{"SFProText-Bold", "SFProText-RegularItalic", "SFProText-Regular"}));
  const auto italic = registry.font("SFProText-RegularItalic");
  ASSERT_TRUE(italic);
  EXPECT_EQ(italic->resourcePath, "fonts/SF-Pro-Text-Italic.ttf");
  EXPECT_EQ(italic->family, "Inter");
  EXPECT_EQ(italic->style, "Italic");
  // The file ends in .ttf yet its data starts with "OTTO", so the extension decides nothing.
  EXPECT_EQ(italic->data.substr(0, 4), "OTTO");
  EXPECT_EQ(registry.font("SFProText-Bold")->style, "Bold");
  EXPECT_FALSE(registry.isRegistered("SFProText-Semibold"));
  // Once the manifest renames a face, the name inside its data is not registered.
  EXPECT_FALSE(registry.isRegistered("Inter-Bold"));
  // The family the manifest names stands for its regular face, as "SF Pro Text" does on the phone.
  const auto family = registry.font("SF Pro Text");
  ASSERT_TRUE(family);
  EXPECT_EQ(family->name, "SFProText-Regular");
  // The family name resolves through font() but is not itself a registered name.
  EXPECT_FALSE(registry.isRegistered("Inter"));

  // A second round (every appearance registers again) keeps the first registrations.
  EXPECT_EQ(registry.registerFont("SF-Pro-Text-Bold.otf"), FontRegistration::alreadyRegistered);
  // alreadyRegistered adds no second entry.
  EXPECT_EQ(registry.registeredNames().size(), 3u);
  registry.reset();
  EXPECT_FALSE(registry.isRegistered("SFProText-Bold"));
}

TEST(FontRegistry, MissingFilesAndNonFontsAreReported) {
  const auto regular = Bundle::module()->data("fonts/SF-Pro-Text-Regular.otf").value();
  auto bundle = std::make_shared<MemoryBundle>();
  bundle->add("fonts/notes.otf", "just some text, not a font");
  bundle->add("fonts/empty.ttf", "");
  bundle->add("fonts/Other.otf", std::string(regular));  // no manifest entry: its own name
  FontRegistry registry(bundle);
  EXPECT_EQ(registry.registerFont("Missing.otf"), FontRegistration::notFound);
  // A file the module has is notFound here: the registry reads only the bundle it was given.
  EXPECT_EQ(registry.registerFont("SF-Pro-Text-Bold.otf"), FontRegistration::notFound);
  EXPECT_EQ(registry.registerFont("notes.otf"), FontRegistration::notAFont);
  // An empty file is notAFont, not notFound.
  EXPECT_EQ(registry.registerFont("empty.ttf"), FontRegistration::notAFont);
  EXPECT_EQ(registry.registerFont("Other.otf"), FontRegistration::registered);
  // With no manifest entry, the face keeps the name found in its data.
  EXPECT_EQ(registry.registeredNames(), (std::vector<std::string>{"Inter-Regular"}));
}

TEST(FontFile, RecognisesOpenTypeAndTrueTypeHeaders) {
  const std::string tail(8, '\0');
  EXPECT_TRUE(readFontFile("OTTO" + tail));
  // The four-byte tags shown, followed by 8 more bytes, are accepted; other tags are refused, and
  // 4 bytes alone are too short.
  EXPECT_TRUE(readFontFile(std::string("\0\1\0\0", 4) + tail));
  EXPECT_TRUE(readFontFile("true" + tail));
  EXPECT_TRUE(readFontFile("ttcf" + tail));
  EXPECT_FALSE(readFontFile("wOFF" + tail));
  EXPECT_FALSE(readFontFile("%PDF" + tail));
  EXPECT_FALSE(readFontFile("OTTO"));
  // A truncated real file still counts as a font; names past the end are left empty.
  const auto regular = Bundle::module()->data("fonts/SF-Pro-Text-Regular.otf").value();
  const auto whole = readFontFile(regular);
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole->postScriptName, "Inter-Regular");
  // Cuts from 12 bytes up still read as a font; a name cut off is left empty instead of failing
  // the read.
  for (std::size_t cut : {12u, 100u, 400u, 1000u}) EXPECT_TRUE(readFontFile(regular.substr(0, cut))) << cut;
}

}  // namespace
}  // namespace tivaro::platform
