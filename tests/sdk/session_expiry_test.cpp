// The session timer of the root container, its countdown and expiry alerts, and the activity that
// restarts it: through the public entry class on a view host, on virtual time.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/localization.hpp"
#include "platform/async/notification_center.hpp"
#include "sdk/container_view.hpp"
#include "sdk/interaction_observers.hpp"
#include "sdk/tivaro_internals.hpp"
#include "support/container_session.hpp"
#include "support/fake_host.hpp"
#include "support/recording_logger.hpp"
#include "tivaro/tivaro.hpp"
#include "ui/color_role.hpp"
#include "ui/custom_alert.hpp"
#include "ui/session_timeout_alert.hpp"

namespace tivaro {
namespace {

using platform::byId;
using platform::byText;
using platform::Duration;
using platform::PresentationKind;

// {"sub":"client-7@clients", "https://api.tivaro.example/sender_id":"S-100"}
const std::string kToken =
    "h.eyJzdWIiOiJjbGllbnQtN0BjbGllbnRzIiwiaHR0cHM6Ly9hcGkudGl2YXJvLmV4YW1wbGUvc2VuZGVyX2lkIjoiUy0xMDAifQ.s";

std::string countdownText(int seconds) {
  return localizedString("tvk_session_expired_seconds_iOS", {std::to_string(seconds)});
}

// What the top presentation shows: the countdown alert, the expiry alert, or nothing.
enum class Shown { nothing, countdown, expiry };

class SessionExpiryTest : public ::testing::Test {
 protected:
  // Launches through the entry class, shows the root and lets its first load finish.
  std::shared_ptr<ContainerView> launchAndShow() {
    tivaro->launch(
        [this](platform::Node root) {
          host.setRootDismissHandler([this] { ++rootDismissals; });
          host.show(root);
        },
        delegate, {}, [this] { ++dismissed; });
    delegate->tokenRequests.back().success(kToken);
    host.advance(Duration::zero());
    services.answerFirstLoad();
    host.advance(Duration::zero());
    auto root = TivaroInternals::reference(*tivaro);
    EXPECT_TRUE(host.exists(byId("homeScreen")));
    return root;
  }

  Shown shown() {
    const auto top = host.topPresentation();
    if (!top) return Shown::nothing;
    EXPECT_EQ(top->kind, PresentationKind::fullScreenCover);
    if (std::dynamic_pointer_cast<TimerAlert>(top->view)) return Shown::countdown;
    if (std::dynamic_pointer_cast<CustomAlert>(top->view)) return Shown::expiry;
    ADD_FAILURE() << "an unexpected presentation";
    return Shown::nothing;
  }

  // A tap somewhere on the root screen (nothing there reacts to it but the activity detection).
  void tapTheScreen() { host.tap(byId("homeVersion")); }

  testing::ConfigurationScope config;
  testing::ResolverScope resolverScope;
  testing::FakeConnection connection;
  testing::ModuleTestHost host;
  testing::ContainerTestServices services;
  ScopedViewModelEnvironment environment{{&host.scheduler(), &host.scheduler(), &connection.observer}};
  std::shared_ptr<testing::RecordingLogger> logger = std::make_shared<testing::RecordingLogger>();
  std::unique_ptr<Tivaro> tivaro = TivaroInternals::make(
      {.logger = logger, .mainScheduler = &host.scheduler(), .registerServices = [s = services](Container& c) {
         s.registerInto(c);
       }});
  std::shared_ptr<testing::FakeDelegate> delegate = std::make_shared<testing::FakeDelegate>();
  int dismissed = 0;
  int rootDismissals = 0;
};

TEST_F(SessionExpiryTest, CountdownContinueAndExpiryThroughThePublicAPI) {
  auto root = launchAndShow();
  int expireActions = 0;
  tivaro->close(61, [&] { ++expireActions; });

  host.advance(Duration(2));
  EXPECT_EQ(logger->operationNames().back(), "SDK Close - Inactivity");
  EXPECT_EQ(logger->events().back().outcome.details(), "61.0 seconds");
  host.advance(Duration(0.99));
  EXPECT_EQ(shown(), Shown::nothing);
  host.advance(Duration(0.01));
  ASSERT_EQ(shown(), Shown::countdown);
  EXPECT_FALSE(host.topPresentation()->animated);
  EXPECT_EQ(host.topPresentation()->background, platform::ViewColor::clear());
  EXPECT_TRUE(host.exists(byText(localizedString("tvk_session_timeout"))));
  EXPECT_TRUE(host.exists(byText(countdownText(58))));

  // Continue: the timer starts again (61 - 60 s) and the alert goes half a second after the tap.
  host.advance(Duration(10));
  ASSERT_TRUE(host.tap(byText(localizedString("tvk_continue_session"))));
  host.advance(Duration(0.49));
  EXPECT_EQ(shown(), Shown::countdown);
  host.advance(Duration(0.01));
  EXPECT_EQ(shown(), Shown::nothing);
  host.advance(Duration(0.5));
  ASSERT_EQ(shown(), Shown::countdown);
  EXPECT_TRUE(host.exists(byText(countdownText(58))));

  // No activity: the count runs out and the expiry alert follows on the next turn.
  host.advance(Duration(58));
  EXPECT_TRUE(host.exists(byText(countdownText(0))));
  host.advance(Duration(1));
  ASSERT_EQ(shown(), Shown::expiry);
  EXPECT_FALSE(root->timerManager()->showTimeoutAlert.get());
  const std::string title = localizedString("tvk_session_expired");
  EXPECT_EQ(host.find(byText(title)).foreground(), platform::ViewColor(ColorRole::text));
  EXPECT_TRUE(host.exists(byText(localizedString("tvk_session_expired_message"))));
  const auto alert = host.topPresentation()->view;
  std::size_t buttons = 0;
  for (const auto& node : host.findAll(platform::byKind(platform::NodeKind::view))) {
    if (node.view() == alert) buttons = node.findAll(platform::byKind(platform::NodeKind::button)).size();
  }
  EXPECT_EQ(buttons, 1u);
  const std::string close = localizedString("tvk_session_expired_refresh");
  EXPECT_EQ(host.find(byText(close)).foreground(), platform::ViewColor(ColorRole::buttonColor));
  EXPECT_EQ(dismissed, 0);  // expiry alone does not close

  // Its only button closes the module through the force-close flag, once.
  ASSERT_TRUE(host.tap(byId(customAlertButtonIdentifier(title, close))));
  EXPECT_TRUE(root->forceClose());
  EXPECT_EQ(dismissed, 1);
  EXPECT_EQ(rootDismissals, 1);
  host.tap(byId(customAlertButtonIdentifier(title, close)));
  EXPECT_EQ(dismissed, 1);
  EXPECT_EQ(expireActions, 0);  // the host's expiry action is kept, never called
}

TEST_F(SessionExpiryTest, TheExpiryAlertLowersItselfSafelyAfterTheModuleHasGone) {
  auto root = launchAndShow();
  tivaro->close(61, {});
  host.advance(Duration(62));
  ASSERT_EQ(shown(), Shown::expiry);
  std::weak_ptr<TimerManager> timer = root->timerManager();
  const std::string title = localizedString("tvk_session_expired");
  ASSERT_TRUE(host.tap(byId(customAlertButtonIdentifier(title, localizedString("tvk_session_expired_refresh")))));

  // The host drops the module before the tapped alert has lowered itself (half a second later).
  host.show(platform::Text("host"));
  root.reset();
  tivaro.reset();
  host.advance(Duration(1));
  EXPECT_TRUE(timer.expired());  // and nothing of it is kept once the alert is down
}

TEST_F(SessionExpiryTest, ActivityBeforeTheAlertRestartsTheCount) {
  auto root = launchAndShow();
  tivaro->close(100, {});
  host.advance(Duration(2));  // armed: due at 42 s
  host.advance(Duration(20));
  tapTheScreen();  // now due at 62 s
  host.advance(Duration(20));
  EXPECT_EQ(shown(), Shown::nothing);
  host.pan();  // a finished pan: due at 82 s
  host.advance(Duration(39.9));
  EXPECT_EQ(shown(), Shown::nothing);
  host.advance(Duration(0.1));
  EXPECT_EQ(shown(), Shown::countdown);
}

TEST_F(SessionExpiryTest, ActivityDuringTheCountdownRestartsTheTimerButTheAlertRunsOn) {
  auto root = launchAndShow();
  tivaro->close(61, {});
  host.advance(Duration(3));
  ASSERT_EQ(shown(), Shown::countdown);
  host.advance(Duration(10));
  host.pan();
  EXPECT_TRUE(root->timerManager()->isCounting());
  EXPECT_EQ(shown(), Shown::countdown);
  EXPECT_TRUE(host.exists(byText(countdownText(48))));
  host.advance(Duration(49));
  EXPECT_EQ(shown(), Shown::expiry);
}

TEST_F(SessionExpiryTest, WithoutASessionLengthNoTimerRuns) {
  auto root = launchAndShow();
  tapTheScreen();
  host.pan();
  EXPECT_FALSE(root->timerManager()->isCounting());
  host.advance(Duration(3600));
  EXPECT_EQ(shown(), Shown::nothing);
}

TEST_F(SessionExpiryTest, TheLengthSurvivesARelaunchAndActivityStartsTheNewContainersTimer) {
  launchAndShow();
  tivaro->close(61, {});
  host.advance(Duration(2));

  auto next = launchAndShow();
  EXPECT_FALSE(next->timerManager()->isCounting());
  tapTheScreen();
  EXPECT_TRUE(next->timerManager()->isCounting());
  host.advance(Duration(1));
  EXPECT_TRUE(next->timerManager()->showTimeoutAlert.get());
}

TEST(SessionActivityOutsideMainMode, IsIgnored) {
  auto post = [] { platform::NotificationCenter::defaultCenter().post(kInteractionNotification); };

  // Loading: the stack is not shown yet.
  testing::ContainerSession session;
  session.sessionLength = 100;
  auto root = session.showContainer();
  post();
  EXPECT_FALSE(root->timerManager()->isCounting());
  session.answerFirstLoad();
  post();
  EXPECT_TRUE(root->timerManager()->isCounting());

  // Details mode: no stack at all, and a running timer shows no alert.
  testing::ContainerSession details;
  details.sessionLength = 61;
  auto detailsRoot = details.showContainer("T-1");
  details.answerFirstLoad();
  post();
  EXPECT_FALSE(detailsRoot->timerManager()->isCounting());
  detailsRoot->startSessionTimer({});
  details.host.advance(Duration(1));
  EXPECT_TRUE(detailsRoot->timerManager()->showTimeoutAlert.get());
  EXPECT_FALSE(details.host.topPresentation().has_value());
  details.host.advance(Duration(120));
  EXPECT_FALSE(details.host.topPresentation().has_value());
  EXPECT_EQ(details.dismissed, 0);
}

}  // namespace
}  // namespace tivaro
