/*
 * Tests how colour roles resolve through the configured appearance, how the main screen size is
 * captured, and the order of the image asset constants. The colour tests build a
 * ConfigurationScope and a ModuleTestHost, swap the scheme with setAppearance and read results
 * back through host.resolve, which picks the light or dark member of a role's dynamic colour. The
 * screen tests show that the size is taken from the first offered metrics source at the first read
 * and then kept, while ScopedMainScreenSize either clears it or fixes it.
 */
#include "ui/module_view_environment.hpp"

#include <gtest/gtest.h>

#include "platform/data/print.hpp"
#include "platform/ui/interface_style.hpp"
#include "platform/ui/platform_services.hpp"
#include "sdk/color_roles.hpp"
#include "support/configuration_scope.hpp"
#include "support/module_test_host.hpp"
#include "tivaro/tivaro_appearance.hpp"
#include "ui/color_hex.hpp"
#include "ui/color_role.hpp"
#include "ui/image_assets.hpp"
#include "ui/main_screen.hpp"

namespace tivaro {
namespace {

using platform::Color;
using platform::ViewColor;

TEST(ColorRoleResolver, EveryRoleResolvesToItsOwnMemberOfTheConfiguredScheme) {
  testing::ConfigurationScope configuration;
  testing::ModuleTestHost host;
  // Kept alive across setAppearance so that anything printed while the new scheme registers is
  // captured by it.
  platform::PrintCapture registrationNotices;
  // Fourteen distinct colours, so a role wired to the wrong member shows.
  auto scheme = std::make_shared<TivaroColorScheme>();
  for (std::size_t i = 0; i < colorRoles().size(); ++i) {
    // The red channel is the role's index times ten, so role 3 gets rgba8(30, 1, 2) for light and
    // rgba8(30, 3, 4) for dark; light and dark therefore differ too.
    const int v = static_cast<int>(i) * 10;
    (*scheme).*(colorRoles()[i].member) = TVKDynamicColor(Color::rgba8(v, 1, 2), Color::rgba8(v, 3, 4));
  }
  configuration->setAppearance(std::make_shared<TivaroAppearance>(scheme));
  for (std::size_t i = 0; i < colorRoles().size(); ++i) {
    // Casting the index to ColorRole assumes colorRoles() lists the roles in enum order; the name
    // check on the next line guards that order.
    const auto role = static_cast<ColorRole>(i);
    EXPECT_EQ(colorRoleName(role), colorRoles()[i].name);
    // Expects the light member, since no dark interface style is set in this test.
    EXPECT_EQ(host.resolve(role), Color::rgba8(static_cast<int>(i) * 10, 1, 2)) << colorRoleName(role);
  }
}

TEST(ColorRoleResolver, ReadsTheAppearanceAtEachResolutionAndAppliesOpacity) {
  testing::ConfigurationScope configuration;
  testing::ModuleTestHost host;
  // With no appearance set, the default scheme's light primary is returned.
  EXPECT_EQ(hexString(host.resolve(ColorRole::primary)), "#934AE0");
  // The opacity given on the ViewColor shows in the resolved alpha.
  EXPECT_DOUBLE_EQ(host.resolve(ViewColor(ColorRole::background).opacity(0.3)).alpha, 0.3);

  platform::PrintCapture registrationNotices;
  auto scheme = std::make_shared<TivaroColorScheme>();
  // Only primary is replaced; under the light style its first value, not the black dark value, is
  // the one expected.
  scheme->primary = TVKDynamicColor("#274BAF", "#000000");
  configuration->setAppearance(std::make_shared<TivaroAppearance>(scheme));
  EXPECT_EQ(hexString(host.resolve(ColorRole::primary)), "#274BAF");

  enum class OtherRole { x };
  // A role from any enum other than ColorRole resolves to a clear colour.
  EXPECT_EQ(host.resolve(OtherRole::x), Color::clear());
}

TEST(ColorRoleResolver, DarkInterfaceStyleTakesTheDarkMember) {
  platform::ScopedInterfaceStyle dark(platform::InterfaceStyle::dark);
  testing::ConfigurationScope configuration;  // a fresh scheme, nothing resolved yet
  testing::ModuleTestHost host;
  // The default scheme's dark background member.
  EXPECT_EQ(hexString(host.resolve(ColorRole::background)), "#111111");
}

TEST(MainScreen, SizeIsReadOnceFromTheOfferedSourceAndKept) {
  // Clears any stored size, so the next read has to go to an offered source.
  ScopedMainScreenSize unread(std::nullopt);
  auto metrics = std::make_shared<platform::FixedScreenMetrics>(platform::Size{400, 900});
  offerMainScreenMetrics(metrics);
  EXPECT_DOUBLE_EQ(mainScreenHeight(), 900);
  // Changing the source after the first read and offering a second source both leave the kept 400
  // by 900 in place.
  metrics->setScreenSize({500, 1000});
  offerMainScreenMetrics(std::make_shared<platform::FixedScreenMetrics>(platform::Size{1, 1}));
  EXPECT_DOUBLE_EQ(mainScreenWidth(), 400);
  EXPECT_DOUBLE_EQ(mainScreenHeight(), 900);
}

TEST(MainScreen, TheModuleHostOffersItsScreenAndTestsCanFixTheSize) {
  {
    // The host offers its recording screen; its size is set before the first read, so that size is
    // the one kept.
    ScopedMainScreenSize unread(std::nullopt);
    testing::ModuleTestHost host;
    host.recording().screen->setScreenSize({375, 667});
    EXPECT_DOUBLE_EQ(mainScreenHeight(), 667);
  }
  // A fixed size overrides whatever a source would give, for as long as this scope lives.
  ScopedMainScreenSize fixed(platform::Size{320, 568});
  EXPECT_DOUBLE_EQ(mainScreenWidth(), 320);
  EXPECT_DOUBLE_EQ(mainScreenHeight(), 568);
}

TEST(ImageAssets, TwelveConstantsInDeclarationOrderShowAsNamedImages) {
  const char* expected[] = {"MOBILE_WALLET", "PUSH_TO_CARD", "bank-account", "cancel",  "danger", "maestro_logo",
                            "master",        "pending",      "reference",    "refund",  "spinner", "visa_logo"};
  ASSERT_EQ(images::all.size(), 12u);
  // images::all must list the constants in declaration order with these names.
  for (std::size_t i = 0; i < images::all.size(); ++i) EXPECT_EQ(images::all[i].name, expected[i]);

  testing::ModuleTestHost host;
  host.show(images::spinner.image());
  // Showing a constant's image gives an image node carrying the constant's name.
  EXPECT_EQ(host.find(platform::byKind(platform::NodeKind::image)).imageName(), "spinner");
}

}  // namespace
}  // namespace tivaro
