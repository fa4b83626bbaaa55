/*
 * Tests the button components on a test host whose scheduler clock is moved by hand. Most tests
 * place a component in a ComponentHarness, which rebuilds it at each render so it rereads its
 * bindings and the FakeConnection observer. Taps go through the host by visible text or
 * identifier, and counters or time logs in the callbacks record which taps ran. The primary
 * button's one-second window is checked from the last accepted tap and per placement, and the
 * style tests call the style objects directly and read modifiers off the node they return.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/ui/node_data.hpp"
#include "support/fake_reachability.hpp"
#include "support/module_test_host.hpp"
#include "ui/back_button.hpp"
#include "ui/color_role.hpp"
#include "ui/component_harness.hpp"
#include "ui/primary_button.hpp"
#include "ui/secondary_button.hpp"

namespace tivaro {
namespace {

using namespace platform;

// Turns a scheduler time point into seconds since the clock's epoch, so the case tables below can
// list tap times as plain doubles.
double seconds(TimePoint t) { return t.time_since_epoch().count(); }

class ButtonsTest : public ::testing::Test {
 protected:
  void show(std::function<Node()> build) { host.show(std::make_shared<testing::ComponentHarness>(std::move(build))); }
  // Moves the clock to the absolute time t by advancing the gap from now: with now at 0.4 and t at
  // 0.6 it advances 0.2, so t must not be earlier than now.
  void moveTo(double t) { host.advance(Duration(t - seconds(host.scheduler().now()))); }

  testing::ModuleTestHost host;
  testing::FakeConnection connection;
};

TEST_F(ButtonsTest, PrimaryButtonRunsAtMostOncePerSecondFromTheLastAcceptedTap) {
  struct Case {
    std::vector<double> taps;
    std::vector<double> runs;
  };
  // Second row traced: the tap at 0.0 runs, 0.9 is under a second after 0.0 and is dropped, 1.5 is
  // 1.5 after 0.0 and runs, and 2.0 is only 0.5 after 1.5 and is dropped.
  const std::vector<Case> cases = {
      {{0.0, 0.5, 1.2}, {0.0, 1.2}},
      {{0.0, 0.9, 1.5, 2.0}, {0.0, 1.5}},  // ignored taps do not extend the window
      {{0.0, 1.0}, {0.0, 1.0}},            // exactly one second later counts
  };
  for (const auto& c : cases) {
    // A fresh host for each case, so the clock starts again at zero and no last-tap state carries
    // over from the previous case.
    testing::ModuleTestHost caseHost;
    std::vector<double> runs;
    caseHost.show(std::make_shared<testing::ComponentHarness>([&] {
      return PrimaryButton(connection.observer, Binding<bool>::constant(false),
                           [&] { runs.push_back(seconds(caseHost.scheduler().now())); }, "Pay");
    }));
    for (double t : c.taps) {
      caseHost.advance(Duration(t - seconds(caseHost.scheduler().now())));
      caseHost.tap(byText("Pay"));
    }
    // Prints the tap times on failure, so a failing row can be told apart from the others.
    EXPECT_EQ(runs, c.runs) << "taps at " << ::testing::PrintToString(c.taps);
  }
}

TEST_F(ButtonsTest, DisabledPrimaryButtonIgnoresTapsWithoutStartingTheWindowAndLooksDimmed) {
  auto isDisabled = Binding<bool>::variable(true);
  int runs = 0;
  show([&] { return PrimaryButton(connection.observer, isDisabled, [&] { ++runs; }, "Pay"); });
  // While disabled, the label is drawn in the button text colour at 0.3 opacity.
  EXPECT_EQ(host.find(byText("Pay")).foreground(), ViewColor(ColorRole::buttonText).opacity(0.3));
  host.tap(byText("Pay"));
  moveTo(0.4);
  host.tap(byText("Pay"));
  EXPECT_EQ(runs, 0);

  // The harness rebuilds only on a render request, so the new value reaches the button only after
  // setNeedsRender.
  isDisabled.set(false);
  host.setNeedsRender();
  moveTo(0.6);  // within a second of the ignored taps
  // This tap is accepted because the two taps at 0 and 0.4 were ignored and started no window.
  host.tap(byText("Pay"));
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(host.find(byText("Pay")).foreground(), ViewColor(ColorRole::buttonText));
}

TEST_F(ButtonsTest, EachPlacedPrimaryButtonKeepsItsOwnLastTap) {
  bool shown = true;
  int pay = 0, other = 0;
  show([&] {
    return VStack({
        If(shown, PrimaryButton(connection.observer, Binding<bool>::constant(false), [&] { ++pay; }, "Pay")),
        PrimaryButton(connection.observer, Binding<bool>::constant(false), [&] { ++other; }, "Other"),
    });
  });
  host.tap(byText("Pay"));
  host.tap(byText("Other"));  // its own window
  EXPECT_EQ(pay, 1);
  EXPECT_EQ(other, 1);

  // Hiding the button and settling takes it out of the tree before it is shown again, so the
  // restored Pay is a new placement with no last tap.
  shown = false;
  host.setNeedsRender();
  host.settle();
  shown = true;
  host.setNeedsRender();
  host.settle();
  host.tap(byText("Pay"));  // back in the tree: no previous tap
  // Other stayed placed and the clock has not moved since its first tap, so it is still inside its
  // window and this tap is dropped.
  host.tap(byText("Other"));
  EXPECT_EQ(pay, 2);
  EXPECT_EQ(other, 1);
}

TEST_F(ButtonsTest, PrimaryAndSecondaryButtonsIgnoreTouchesOfflineKeepTheirLookAndWorkAgainOnline) {
  int primary = 0, secondary = 0;
  show([&] {
    return VStack({
        PrimaryButton(connection.observer, Binding<bool>::constant(false), [&] { ++primary; }, "Pay"),
        SecondaryButton(connection.observer, [&] { ++secondary; }, "Cancel"),
    });
  });
  connection.goOffline();  // the buttons watch the observer: no render request from the test
  // tap returns false when the touch is not taken, and the colours below show that being offline
  // does not dim the buttons as disabled does.
  EXPECT_FALSE(host.tap(byText("Pay")));
  EXPECT_FALSE(host.tap(byText("Cancel")));
  EXPECT_EQ(primary + secondary, 0);
  EXPECT_EQ(host.find(byText("Pay")).foreground(), ViewColor(ColorRole::buttonText));
  EXPECT_EQ(host.find(byText("Cancel")).foreground(), ViewColor(ColorRole::buttonColor));

  connection.goOnline();
  EXPECT_TRUE(host.tap(byText("Pay")));
  EXPECT_TRUE(host.tap(byText("Cancel")));
  EXPECT_EQ(primary, 1);
  EXPECT_EQ(secondary, 1);
}

TEST_F(ButtonsTest, SecondaryButtonRunsOnEveryTap) {
  int runs = 0;
  show([&] { return SecondaryButton(connection.observer, [&] { ++runs; }, "Add another"); });
  host.tap(byText("Add another"));
  host.tap(byText("Add another"));
  EXPECT_EQ(runs, 2);
}

TEST_F(ButtonsTest, BackButtonIgnoresTapsOfflineAndIsDisabledWhileLoading) {
  auto isLoading = Binding<bool>::variable(false);
  int runs = 0;
  show([&] {
    return BackButton(connection.observer, [&] { ++runs; }, isLoading).body().accessibilityIdentifier("back");
  });
  // The back button draws a left chevron image in the primary colour.
  EXPECT_EQ(host.find(byId("back")).find(byKind(NodeKind::image)).imageName(), "chevron.left");
  EXPECT_EQ(host.find(byId("back")).find(byKind(NodeKind::image)).foreground(), ViewColor(ColorRole::primary));

  connection.goOffline();
  // Offline, the button is not marked disabled, yet the tap still does not run the callback.
  EXPECT_FALSE(host.find(byId("back")).disabled());
  host.tap(byId("back"));
  EXPECT_EQ(runs, 0);
  connection.goOnline();
  host.tap(byId("back"));
  EXPECT_EQ(runs, 1);

  // Loading, by contrast, marks the button disabled, so tap itself reports false.
  isLoading.set(true);
  host.setNeedsRender();
  EXPECT_TRUE(host.find(byId("back")).disabled());
  EXPECT_FALSE(host.tap(byId("back")));
  EXPECT_EQ(runs, 1);
}

TEST_F(ButtonsTest, StylesDimTheDisabledLookAndDarkenThePressedFill) {
  // Reads the fill of the shape that the background modifier holds; each helper assumes the styled
  // node carries that modifier.
  auto fillOf = [](const Node& styled) {
    const auto* bg = styled.data().first<detail::BackgroundMod>();
    return bg->content->data().propsAs<detail::ShapeProps>()->fill;
  };
  const auto brightnessOf = [](const Node& styled) {
    return styled.data().first<detail::BackgroundMod>()->content->data().first<detail::BrightnessMod>()->amount;
  };
  // A style is called with the label node and the pressed flag, and its binding gives the disabled
  // state.
  const Node enabled = PrimaryButtonStyle{Binding<bool>::constant(false)}(Text("Pay"), false);
  const Node disabled = PrimaryButtonStyle{Binding<bool>::constant(true)}(Text("Pay"), false);
  const Node pressed = PrimaryButtonStyle{Binding<bool>::constant(false)}(Text("Pay"), true);
  EXPECT_EQ(fillOf(enabled), ViewColor(ColorRole::buttonColor));
  EXPECT_EQ(fillOf(disabled), ViewColor(ColorRole::buttonColor).opacity(0.3));
  EXPECT_EQ(brightnessOf(enabled), 0);
  // Pressing darkens the fill by 0.1 of brightness, and the label is limited to two lines.
  EXPECT_EQ(brightnessOf(pressed), -0.1);
  EXPECT_EQ(enabled.data().first<detail::LineLimitMod>()->lines, 2);

  // The secondary look swaps colours instead of dimming them.
  const Node secondaryDisabled = SecondaryButtonStyle{Binding<bool>::constant(true)}(Text("Cancel"), false);
  EXPECT_EQ(secondaryDisabled.data().first<detail::ForegroundMod>()->color, ViewColor(ColorRole::icon));
  EXPECT_EQ(secondaryDisabled.data().first<detail::BackgroundMod>()->content->data().propsAs<detail::ShapeProps>()->strokeColor,
            ViewColor(ColorRole::icon));
  EXPECT_EQ(secondaryDisabled.data().first<detail::LineLimitMod>()->lines, 2);
}

}  // namespace
}  // namespace tivaro
