/*
 * Checks TivaroAppearance and TivaroColorScheme. It covers the scheme's fourteen default
 * light/dark pairs and how fromStyles reads a JSON styles dictionary role by role, falling back on
 * anything malformed. It also covers how a resolved colour is cached inside the shared scheme,
 * that each appearance registers its fonts again, and that the configuration keeps one appearance
 * which null cannot replace. The fixture captures printed output so the font test can assert on
 * it.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/tivaro_configuration.hpp"
#include "platform/data/print.hpp"
#include "platform/ui/font_registry.hpp"
#include "platform/ui/interface_style.hpp"
#include "support/configuration_scope.hpp"
#include "tivaro/tivaro_appearance.hpp"

namespace tivaro {
namespace {

using platform::Color;
using Member = TVKDynamicColor TivaroColorScheme::*;

// Ties a role's JSON name to its pointer-to-member. This lets one table drive reading, styling and
// checking of every role in the same order.
struct RolePair {
  const char* name;
  Member member;
  Color light;
  Color dark;
};

// The scheme's default pairs, in the scheme's order.
const RolePair kDefaults[] = {
    {"background", &TivaroColorScheme::background, Color::rgba8(0xF3, 0xF4, 0xF6), Color::rgba8(0x11, 0x11, 0x11)},
    {"foreground", &TivaroColorScheme::foreground, Color::rgba8(0xFF, 0xFF, 0xFF), Color::rgba8(0x1F, 0x1F, 0x1F)},
    {"danger", &TivaroColorScheme::danger, Color::rgba8(0xAA, 0x22, 0x0F), Color::rgba8(0xED, 0x70, 0x83)},
    {"dangerLight", &TivaroColorScheme::dangerLight, Color::rgba8(0xF4, 0xE9, 0xE7), Color::rgba8(0x53, 0x33, 0x38)},
    {"success", &TivaroColorScheme::success, Color::rgba8(0x00, 0x87, 0x61), Color::rgba8(0x00, 0x87, 0x61)},
    {"divider", &TivaroColorScheme::divider, Color::rgba8(0xE2, 0xE2, 0xE2), Color::rgba8(0x31, 0x31, 0x31)},
    {"inputLine", &TivaroColorScheme::inputLine, Color::rgba8(0x85, 0x85, 0x85), Color::rgba8(0x50, 0x50, 0x50)},
    {"icon", &TivaroColorScheme::icon, Color::rgba8(0x44, 0x44, 0x44), Color::rgba8(0x7E, 0x7E, 0x7E)},
    {"text", &TivaroColorScheme::text, Color::rgba8(0x0E, 0x0F, 0x0C), Color::rgba8(0xE3, 0xE3, 0xE3)},
    {"textSecondary", &TivaroColorScheme::textSecondary, Color::rgba8(0x45, 0x45, 0x45), Color::rgba8(0xB0, 0xB0, 0xB0)},
    {"buttonText", &TivaroColorScheme::buttonText, Color::rgba8(0xFF, 0xFF, 0xFF), Color::rgba8(0xFF, 0xFF, 0xFF)},
    {"buttonColor", &TivaroColorScheme::buttonColor, Color::rgba8(0x27, 0x4B, 0xAF), Color::rgba8(0x52, 0x7F, 0xFF)},
    {"primary", &TivaroColorScheme::primary, Color::rgba8(0x93, 0x4A, 0xE0), Color::rgba8(0x84, 0x4F, 0xBB)},
    {"primaryLight", &TivaroColorScheme::primaryLight, Color::rgba8(0xF3, 0xED, 0xF8), Color::rgba8(0x2B, 0x23, 0x32)},
};

// The pair buttonColor is expected to carry after fromStyles. It equals primary's default pair,
// not buttonColor's own default.
const Color kPrimaryLight = Color::rgba8(0x93, 0x4A, 0xE0);
const Color kPrimaryDark = Color::rgba8(0x84, 0x4F, 0xBB);

void expectPair(const TVKDynamicColor& pair, Color light, Color dark, const std::string& what) {
  EXPECT_EQ(pair.light, light) << what;
  EXPECT_EQ(pair.dark, dark) << what;
  // A pair read straight from a scheme must have no resolved colour cached yet.
  EXPECT_EQ(pair.resolvedColor(), std::nullopt) << what;
}

// Appearances register fonts; keep their notices out of the test output.
class AppearanceTest : public ::testing::Test {
 protected:
  // Collects printed lines for the fixture's lifetime; only the font test reads them.
  platform::PrintCapture prints;
};

TEST_F(AppearanceTest, DefaultSchemeHasTheFourteenPairs) {
  TivaroColorScheme scheme;
  // Reads each role through its member pointer; role.name labels any failure.
  for (const auto& role : kDefaults) expectPair(scheme.*(role.member), role.light, role.dark, role.name);
}

TEST_F(AppearanceTest, StylesDictionaryFallsBackPerRole) {
  using nlohmann::json;
  const json full = {{"lightHex", "#010203"}, {"darkHex", "#040506"}};
  const Color fullLight = Color::rgba8(1, 2, 3);
  const Color fullDark = Color::rgba8(4, 5, 6);

  // Each case styles the "text" role (or nothing); every other role must keep its default.
  struct Case {
    std::string what;
    json styles;
    bool textStyled;
  };
  // The cases break each level that can be malformed: the root, the colors value, the role entry
  // and each hex field. Only an entry with both hex strings under the exact role name is applied.
  const Case cases[] = {
      {"empty dictionary", json::object(), false},
      {"not a dictionary", json::array({1, 2}), false},
      {"null", json(), false},
      {"colors not a dictionary", {{"colors", "red"}}, false},
      {"colors empty", {{"colors", json::object()}}, false},
      {"role entry not a dictionary", {{"colors", {{"text", "#010203"}}}}, false},
      {"role entry empty", {{"colors", {{"text", json::object()}}}}, false},
      {"light only", {{"colors", {{"text", {{"lightHex", "#010203"}}}}}}, false},
      {"dark only", {{"colors", {{"text", {{"darkHex", "#040506"}}}}}}, false},
      {"light as a number", {{"colors", {{"text", {{"lightHex", 10203}, {"darkHex", "#040506"}}}}}}, false},
      {"dark as null", {{"colors", {{"text", {{"lightHex", "#010203"}, {"darkHex", nullptr}}}}}}, false},
      {"role name in another case", {{"colors", {{"Text", full}}}}, false},
      {"both texts", {{"colors", {{"text", full}}}}, true},
      {"both texts, other keys ignored",
       {{"theme", "x"}, {"colors", {{"text", {{"lightHex", "#010203"}, {"darkHex", "#040506"}, {"a", 1}}}, {"z", 1}}}},
       true},
  };
  for (const auto& c : cases) {
    auto appearance = TivaroAppearance::fromStyles(c.styles);
    const auto& scheme = *appearance->colors();
    for (const auto& role : kDefaults) {
      const std::string what = c.what + ": " + role.name;
      if (c.textStyled && role.member == &TivaroColorScheme::text) {
        expectPair(scheme.*(role.member), fullLight, fullDark, what);
      } else if (role.member == &TivaroColorScheme::buttonColor) {
        expectPair(scheme.*(role.member), kPrimaryLight, kPrimaryDark, what);  // primary's pair
      } else {
        expectPair(scheme.*(role.member), role.light, role.dark, what);
      }
    }
  }
}

TEST_F(AppearanceTest, StylesDictionaryFillsEveryRoleByName) {
  nlohmann::json colors = nlohmann::json::object();
  int i = 1;
  for (const auto& role : kDefaults) {
    char light[8];
    char dark[8];
    // Gives role i a distinct red light colour and green dark colour, e.g. "#010000" and "#000100"
    // for the first role. A role read into the wrong member would then show the wrong index. Seven
    // characters plus the terminator fill the 8-byte buffers.
    std::snprintf(light, sizeof light, "#%02X0000", i);
    std::snprintf(dark, sizeof dark, "#00%02X00", i);
    colors[role.name] = {{"lightHex", light}, {"darkHex", dark}};
    ++i;
  }
  auto appearance = TivaroAppearance::fromStyles({{"colors", colors}});
  i = 1;
  for (const auto& role : kDefaults) {
    // Unlike the fallback test, buttonColor has its own entry here. So an explicit role wins over
    // the primary-derived pair.
    expectPair(*appearance->colors().*(role.member), Color::rgba8(i, 0, 0), Color::rgba8(0, i, 0), role.name);
    ++i;
  }
}

TEST_F(AppearanceTest, ResolvedRoleKeepsItsMemberForTheLifeOfTheScheme) {
  // Starts in light style, so the first color() call below caches the light value.
  platform::ScopedInterfaceStyle style(platform::InterfaceStyle::light);
  auto scheme = std::make_shared<TivaroColorScheme>();
  TivaroAppearance appearance(scheme);
  ASSERT_EQ(appearance.colors(), scheme);  // shared, not copied

  const Color textLight = Color::rgba8(0x0E, 0x0F, 0x0C);
  const Color textDark = Color::rgba8(0xE3, 0xE3, 0xE3);
  EXPECT_EQ(appearance.colors()->text.color(), textLight);
  platform::setCurrentInterfaceStyle(platform::InterfaceStyle::dark);
  EXPECT_EQ(appearance.colors()->text.color(), textLight);  // the cache lives in the shared scheme
  EXPECT_EQ(scheme->text.color(), textLight);
  EXPECT_EQ(scheme->icon.color(), Color::rgba8(0x7E, 0x7E, 0x7E));  // unresolved roles follow the style

  // A role newly set by the host and a new scheme both resolve afresh.
  scheme->text = TVKDynamicColor("#111111", "#222222");
  // Assigning a new pair drops the old cache. The new pair then resolves under the current dark
  // style, giving its dark value.
  EXPECT_EQ(appearance.colors()->text.color(), Color::rgba8(0x22, 0x22, 0x22));
  // A fresh appearance builds its own scheme, which resolves under dark style to the default dark
  // text.
  EXPECT_EQ(TivaroAppearance().colors()->text.color(), textDark);

  platform::setCurrentInterfaceStyle(platform::InterfaceStyle::unspecified);
  // Under an unspecified style, a fresh scheme resolves text to its light value.
  EXPECT_EQ(TivaroColorScheme().text.color(), textLight);
}

TEST_F(AppearanceTest, EveryAppearanceRegistersTheFontsAgain) {
  // Clearing the registry lets the first appearance register all three fonts without printing a
  // notice.
  platform::FontRegistry::shared().reset();
  TivaroAppearance first;
  EXPECT_TRUE(prints.lines().empty());
  for (const char* name : {"SFProText-Bold", "SFProText-RegularItalic", "SFProText-Regular"}) {
    EXPECT_TRUE(platform::FontRegistry::shared().isRegistered(name)) << name;
  }
  auto second = TivaroAppearance::fromStyles(nlohmann::json::object());
  const std::string already =
      "UIFont+:  Failed to register font - register graphics font failed - this font may have already been "
      "registered in the main bundle.";
  // The second appearance tries the same three fonts again. Each failed attempt prints one notice,
  // three in all, and the fonts stay registered.
  EXPECT_EQ(prints.lines(), (std::vector<std::string>{already, already, already}));
  EXPECT_TRUE(platform::FontRegistry::shared().isRegistered("SFProText-Bold"));
}

TEST_F(AppearanceTest, ConfigurationHoldsOneReplaceableAppearance) {
  testing::ConfigurationScope config;
  auto original = config->appearance();
  ASSERT_NE(original, nullptr);
  EXPECT_EQ(config->appearance(), original);
  auto mine = TivaroAppearance::fromStyles({{"colors", {{"primary", {{"lightHex", "#000001"}, {"darkHex", "#000002"}}}}}});
  config->setAppearance(mine);
  EXPECT_EQ(config->appearance()->colors()->primary.light, Color::rgba8(0, 0, 1));
  // Setting null is ignored, so the previously set appearance stays in place.
  config->setAppearance(nullptr);
  EXPECT_EQ(config->appearance(), mine);
}

}  // namespace
}  // namespace tivaro
