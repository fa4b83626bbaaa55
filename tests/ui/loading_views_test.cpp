/*
 * Checks the loading spinner and the loading veil. The spinner starts rotating only once a host
 * shows it, heading for 360 degrees with the shared spinnerRotation animation. LoadingStateView
 * lays a translucent, non-hittable stack over the screen, with a spinner inside. The dark-mode
 * test resolves the veil's background role under a scoped dark interface style.
 */
#include "ui/loading_views.hpp"

#include <gtest/gtest.h>

#include "platform/ui/interface_style.hpp"
#include "platform/ui/node_data.hpp"
#include "support/configuration_scope.hpp"
#include "support/module_test_host.hpp"
#include "ui/color_hex.hpp"
#include "ui/color_role.hpp"

namespace tivaro {
namespace {

using namespace platform;

TEST(LoadingSpinnerView, StartsTurningOncePerSecondWhenItComesOnScreen) {
  auto spinner = std::make_shared<LoadingSpinnerView>();
  EXPECT_FALSE(spinner->isRotating());
  testing::ModuleTestHost host;
  host.show(spinner);
  EXPECT_TRUE(spinner->isRotating());
  // A 360-degree target with a linear one-second animation that repeats without reversing makes
  // one turn per second.
  EXPECT_DOUBLE_EQ(spinner->rotationDegrees(), 360);
  EXPECT_EQ(spinnerRotation.animation, Animation::linear(1));
  EXPECT_TRUE(spinnerRotation.repeatsForever);
  EXPECT_FALSE(spinnerRotation.autoreverses);

  const auto image = host.find(byKind(NodeKind::image));
  EXPECT_EQ(image.imageName(), "spinner");
  const auto& props = *image.data().propsAs<detail::ImageProps>();
  EXPECT_EQ(props.rendering, ImageRendering::asTemplate);
  EXPECT_TRUE(props.resizable);
  EXPECT_EQ(image.modifier<detail::FrameMod>()->frame, (Frame{.width = 24, .height = 24}));
  EXPECT_EQ(image.foreground(), ViewColor(ColorRole::primary));
}

TEST(LoadingStateView, VeilsTheScreenButLetsTapsThrough) {
  testing::ConfigurationScope configuration;
  testing::ModuleTestHost host;
  int taps = 0;
  // The Pay button sits under the veil in the ZStack, yet the tap still reaches it because the
  // veil is not hittable.
  host.show(ZStack({Button("Pay", [&] { ++taps; }), LoadingStateView()}));
  EXPECT_TRUE(host.tap(byText("Pay")));
  EXPECT_EQ(taps, 1);

  const auto veil = host.find(byKind(NodeKind::vstack));
  EXPECT_FALSE(veil.hittable());
  // The veil is the background role at 30 percent opacity.
  EXPECT_EQ(veil.background(), ViewColor(ColorRole::background).opacity(0.3));
  EXPECT_EQ(veil.modifier<detail::IgnoresSafeAreaMod>()->edges, Edge::all);
  EXPECT_EQ(veil.modifier<detail::FrameMod>()->frame,
            (Frame{.minWidth = 0, .maxWidth = infinity, .minHeight = 0, .maxHeight = infinity}));
  EXPECT_TRUE(veil.find(byKind(NodeKind::view)).viewAs<LoadingSpinnerView>()->isRotating());
}

TEST(LoadingStateView, InDarkAppearanceTheVeilTakesTheDarkBackgroundAt30Percent) {
  // The dark style is set before the configuration and the host, so the resolved colour uses it,
  // and it is restored only after both are gone.
  ScopedInterfaceStyle dark(InterfaceStyle::dark);
  testing::ConfigurationScope configuration;
  testing::ModuleTestHost host;
  host.show(LoadingStateView());
  const Color veil = host.resolve(*host.find(byKind(NodeKind::vstack)).background());
  // Colour and alpha are checked apart: the hex string for the colour, the alpha for the 30
  // percent.
  EXPECT_EQ(hexString(veil), "#111111");
  EXPECT_DOUBLE_EQ(veil.alpha, 0.3);
}

}  // namespace
}  // namespace tivaro
