/*
 * Table-driven test of pushedScreenChrome. Each case builds a fresh host, fake connection and
 * navigation path, pushes one integer so the destination wraps a "page" Text in the chrome, then
 * reads the top screen's bar state, title mode and system back button, the page background, and
 * the chrome's own back button. When that button is shown it is tapped to check whether the back
 * callback runs.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/navigation_path.hpp"
#include "support/fake_reachability.hpp"
#include "support/module_test_host.hpp"
#include "ui/color_role.hpp"
#include "ui/component_harness.hpp"
#include "ui/pushed_screen_chrome.hpp"

namespace tivaro {
namespace {

using namespace platform;

// Each option's effect on the pushed screen's bar, background and back button.
TEST(PushedScreenChrome, EachOptionShapesTheBarTheBackgroundAndTheBackButton) {
  // Fields after options default to what the default options give, so a case spells out only the
  // values that differ; aggregate initialisation is positional, so the field order matters.
  struct Case {
    const char* name;
    PushedScreenChromeOptions options;
    bool withBack = true;
    std::optional<ViewColor> background = ViewColor(ColorRole::background);
    TitleDisplayMode mode = TitleDisplayMode::inlineTitle;
    bool systemBack = false;
    bool barHidden = false;
    bool backDisabled = false;
  };
  // A back that is loading is expected to show as disabled, as the "a loading back" case states.
  const auto loading = Binding<bool>::constant(true);
  const std::vector<Case> cases = {
      {"defaults", {}},
      {"another background role", {.background = ColorRole::foreground}, true, ViewColor(ColorRole::foreground)},
      {"the content paints its own background", {.background = std::nullopt}, true, std::nullopt},
      {"automatic title mode", {.inlineTitle = false}, true, ViewColor(ColorRole::background),
       TitleDisplayMode::automatic},
      {"the system back kept, no back of its own", {.hidesSystemBack = false}, false, ViewColor(ColorRole::background),
       TitleDisplayMode::inlineTitle, true},
      {"no back at all", {}, false},
      {"the bar hidden", {.barHidden = true}, true, ViewColor(ColorRole::background), TitleDisplayMode::inlineTitle,
       false, true},
      {"the bar shown", {.barHidden = false}},
      {"a loading back", {.backLoading = loading}, true, ViewColor(ColorRole::background),
       TitleDisplayMode::inlineTitle, false, false, true},
      {"a disabled back", {.backDisabled = true}, true, ViewColor(ColorRole::background),
       TitleDisplayMode::inlineTitle, false, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::ModuleTestHost host;
    testing::FakeConnection connection;
    int backs = 0;
    auto path = Binding<NavigationPath>::variable(NavigationPath());
    NavigationPath pushed;
    // A path with one element gives a pushed screen of depth 1, rendered by the int destination.
    pushed.append(1);
    path.set(pushed);
    PushedScreenChromeOptions options = c.options;
    // Set on every case so the chrome's back button can be found by id.
    options.backIdentifier = "chromeBack";
    host.show(std::make_shared<testing::ComponentHarness>([&] {
      return NavigationStack(path, Text("Root")).navigationDestination<int>([&](const int&) {
        std::function<void()> back;
        // When withBack is false the callback stays empty, and the chrome is expected to show no
        // back button of its own.
        if (c.withBack) back = [&] { ++backs; };
        return pushedScreenChrome(Text("Page").accessibilityIdentifier("page"), connection.observer, back, options);
      });
    }));

    const ScreenInfo screen = host.topScreen();
    ASSERT_EQ(screen.depth, 1U) << host.dump();
    EXPECT_EQ(host.find(byId("page")).background(), c.background);
    EXPECT_EQ(screen.title, "");
    EXPECT_EQ(screen.titleDisplayMode, c.mode);
    EXPECT_EQ(screen.hasSystemBackButton, c.systemBack);
    EXPECT_EQ(screen.navigationBarHidden, c.barHidden);
    // The chrome's back button exists only with a callback and a visible bar; hiding the bar hides
    // it too.
    const bool backShown = c.withBack && !c.barHidden;
    ASSERT_EQ(host.exists(byId("chromeBack")), backShown) << host.dump();
    if (!backShown) continue;
    EXPECT_EQ(host.find(byId("chromeBack")).disabled(), c.backDisabled);
    host.tap(byId("chromeBack"));
    // A disabled or loading back ignores the tap, so the count stays at 0.
    EXPECT_EQ(backs, c.backDisabled ? 0 : 1);
  }
}

}  // namespace
}  // namespace tivaro
