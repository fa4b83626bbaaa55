/*
 * Drives the Visa branding step inside a small navigation root on a simulated phone host with
 * virtual time. It checks when the branding animation starts, what the step pushes when the
 * animation ends, what it tracks, and how it follows light and dark mode. FlowRoot maps each
 * StateStep on the router's path to either the branding view or a plain status text. The fixture's
 * show() mounts that root, pushes one visaBranding step and settles. Its factory records every
 * branding object the view creates in made, so the tests can count performances across all of
 * them.
 */
#include "features/review/visa_branding_view.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "flow/state_step.hpp"
#include "flow/tivaro_flow_state.hpp"
#include "flow/tivaro_router.hpp"
#include "model/transfer.hpp"
#include "platform/ui/application.hpp"
#include "services/tracker_manager.hpp"
#include "support/phone_screen_host.hpp"
#include "support/recording_analytics_client.hpp"
#include "ui/main_screen.hpp"

namespace tivaro {
namespace {

using namespace platform;

// The root container's navigation in miniature: the router's path, the branding screen for its
// step and a stand-in for the status screen.
class FlowRoot final : public View {
 public:
  FlowRoot(std::shared_ptr<TivaroRouter> router, std::shared_ptr<TrackerManager> tracker,
           SensoryBrandingFactory makeBranding)
      : router_(std::move(router)), tracker_(std::move(tracker)), makeBranding_(std::move(makeBranding)) {
    // Subscribes the root to the router's path, so pushes and pops on the router reach the bound
    // NavigationStack.
    watch(router_->navPath);
  }
  Node body() override {
    return NavigationStack(bind(router_->navPath), Text("Review"))
        .navigationDestination<StateStep>([this](const StateStep& step) -> Node {
          // Only the visaBranding step gets the real screen, built with the step's transfer. Every
          // other kind, such as the transfer step pushed when the animation ends, lands on the
          // "Transfer status" text that the tests look for.
          if (step.kind() == StateStep::Kind::visaBranding) {
            return std::make_shared<VisaBrandingView>(router_, step.payloadTransfer(), tracker_, makeBranding_);
          }
          return Text("Transfer status");
        });
  }

 private:
  std::shared_ptr<TivaroRouter> router_;
  std::shared_ptr<TrackerManager> tracker_;
  SensoryBrandingFactory makeBranding_;
};

class VisaBrandingTest : public ::testing::Test, public testing::PhoneScreenHost {
 protected:
  // With recordBranding false the factory stays empty, so made stays empty and the view runs with
  // a branding it makes itself. The tests that count performances need the default.
  void show(bool recordBranding = true) {
    SensoryBrandingFactory factory;
    if (recordBranding) {
      factory = [this] {
        // Each branding runs on the host's scheduler and lasts 2.0 s. With the start at 1.5 s, the
        // animation ends 3.5 s after show().
        auto branding = std::make_shared<RecordedSensoryBranding>(host.scheduler(), nullptr, nullptr, Duration(2.0));
        made.push_back(branding);
        return branding;
      };
    }
    host.show(std::make_shared<FlowRoot>(router, tracker, factory));
    router->push(StateStep::visaBranding(transfer));
    host.settle();
  }

  const StateStep* topStep() { return host.topScreen().stepAs<StateStep>(); }
  // Sums performances over every branding the factory made, so a second branding object that
  // played would also be counted.
  std::size_t performances() const {
    std::size_t n = 0;
    for (const auto& b : made) n += b->performances().size();
    return n;
  }
  // Switches the key window's override style and settles, which redraws the screen. The tests use
  // it both as a forced redraw and to pick the colours.
  void setDark(bool dark) {
    host.application().keyWindow()->setOverrideUserInterfaceStyle(dark ? InterfaceStyle::dark : InterfaceStyle::light);
    host.settle();
  }

  std::shared_ptr<testing::RecordingAnalyticsClient> client = std::make_shared<testing::RecordingAnalyticsClient>();
  std::shared_ptr<TrackerManager> tracker = std::make_shared<TrackerManager>(client);
  std::shared_ptr<TivaroRouter> router = std::make_shared<TivaroRouter>(std::make_shared<TivaroFlowState>());
  std::shared_ptr<Transfer> transfer = std::make_shared<Transfer>();
  std::vector<std::shared_ptr<RecordedSensoryBranding>> made;
};

TEST_F(VisaBrandingTest, PlaysOnceAfterOneAndAHalfSecondsHoweverOftenRedrawnThenPushesTheTransfer) {
  show();
  ASSERT_NE(topStep(), nullptr);
  EXPECT_EQ(topStep()->kind(), StateStep::Kind::visaBranding);
  ASSERT_EQ(made.size(), 1u);
  EXPECT_TRUE(host.topScreen().navigationBarHidden);

  // Redraws before the start schedule more starts; only the first one plays.
  host.advance(Duration(0.5));
  setDark(true);
  host.advance(Duration(0.5));
  setDark(false);
  // Totals 0.5 + 0.5 + 0.49 = 1.49 s since show(), one hundredth short of the start. The next 0.01
  // s reaches 1.5 s, and exactly one performance begins despite the two redraws.
  host.advance(Duration(0.49));
  EXPECT_EQ(performances(), 0u);
  host.advance(Duration(0.01));
  ASSERT_EQ(performances(), 1u);
  EXPECT_TRUE(made[0]->isAnimating());
  setDark(true);  // after the start too
  // At 1.9 s into the 2.0 s animation the branding step is still on top; the remaining 0.1 s ends
  // it.
  host.advance(Duration(1.9));
  EXPECT_EQ(performances(), 1u);
  EXPECT_EQ(topStep()->kind(), StateStep::Kind::visaBranding);

  // The end of the animation pushes the status step for the same transfer, on top.
  host.advance(Duration(0.1));
  ASSERT_NE(topStep(), nullptr);
  EXPECT_EQ(topStep()->kind(), StateStep::Kind::transfer);
  EXPECT_EQ(topStep()->payloadTransfer(), transfer);
  EXPECT_EQ(host.navigationDepth(), 2u);
  EXPECT_TRUE(host.exists(byText("Transfer status")));

  // Back on the branding screen nothing plays again.
  ASSERT_TRUE(host.goBack());
  // Ten seconds back on the branding screen bring no second performance and no new branding
  // object, and the router's stack again holds only the branding step.
  host.advance(Duration(10));
  EXPECT_EQ(performances(), 1u);
  EXPECT_EQ(made.size(), 1u);
  EXPECT_EQ(router->stepsStack().size(), 1u);
}

TEST_F(VisaBrandingTest, EveryAppearanceIsTrackedStraightOnTheTracker) {
  show();
  host.advance(Duration(3.5));  // the status screen is pushed
  ASSERT_TRUE(host.goBack());
  // Both appearances, the first show and the return from the status screen, produce the same event
  // with no properties, sent to the analytics client directly.
  const testing::RecordingAnalyticsClient::Call viewed{"track", "VisaBranding - Viewed", {}};
  EXPECT_EQ(client->calls, (std::vector<testing::RecordingAnalyticsClient::Call>{viewed, viewed}));
}

TEST_F(VisaBrandingTest, ColoursAndStatusBarFollowTheAppearance) {
  show();
  struct Case {
    bool dark;
    Color color;
    StatusBarStyle statusBar;
  };
  // Light mode expects white with a light-content status bar, and dark mode black with a
  // dark-content one, for the branding's three colours and the screen's background alike. Sound,
  // haptics and the checkmark mode stay the same in both styles.
  for (const Case c : {Case{false, Color::white(), StatusBarStyle::lightContent},
                       Case{true, Color::black(), StatusBarStyle::darkContent}}) {
    SCOPED_TRACE(c.dark ? "dark" : "light");
    setDark(c.dark);
    const auto& branding = *made.at(0);
    EXPECT_EQ(branding.backdropColor, c.color);
    EXPECT_EQ(branding.backgroundColor, c.color);
    EXPECT_EQ(branding.tintColor, c.color);
    EXPECT_TRUE(branding.isSoundEnabled);
    EXPECT_TRUE(branding.isHapticFeedbackEnabled);
    EXPECT_EQ(branding.checkmarkMode, CheckmarkMode::checkmark);
    EXPECT_EQ(host.statusBarStyle(), c.statusBar);
    EXPECT_EQ(host.find(byId("visaBrandingScreen")).background(), ViewColor(c.color));
  }
}

TEST_F(VisaBrandingTest, TheStandInPlaysSoundAndHapticOnTheHostsSchedulerAndServices) {
  // With an empty factory made stays empty, so the checks go to the host's recording sound and
  // haptic services. At 1.5 s they hold one named sound and one success haptic, and after the
  // default duration the transfer step is on top.
  show(/*recordBranding=*/false);
  host.advance(Duration(1.5));
  EXPECT_EQ(host.recording().sound->played(), std::vector<std::string>{RecordedSensoryBranding::soundName});
  EXPECT_EQ(host.recording().haptics->played(), std::vector<HapticStyle>{HapticStyle::success});
  host.advance(RecordedSensoryBranding::defaultDuration);
  ASSERT_NE(topStep(), nullptr);
  EXPECT_EQ(topStep()->kind(), StateStep::Kind::transfer);
}

TEST_F(VisaBrandingTest, AScreenLeftBeforeTheEndPushesNothing) {
  show();
  host.advance(Duration(2.0));  // playing
  // Pops half a second into the 2.0 s animation. Ten seconds later the stack is still empty and
  // the root's Review text shows, so the end of the animation pushed nothing.
  router->pop();
  host.settle();
  host.advance(Duration(10));
  EXPECT_TRUE(router->stepsStack().empty());
  EXPECT_TRUE(host.exists(byText("Review")));
}

}  // namespace
}  // namespace tivaro
