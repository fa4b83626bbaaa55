/*
 * Drives the error banner through a small screen that embeds it, bound to a published optional
 * failure, and then inspects the rendered node tree. BannerScreen builds a VStack of the banner
 * and a "Screen" text, passes its Options straight through, and counts retries in its action. The
 * fixture makes a fresh screen for each show() and hands it to a ModuleTestHost, whose clock is
 * advanced to run delayed steps. Tests set the published error, settle the host, tap "Try again"
 * and advance time to check rendering, retry timing, connectivity at the delayed moment, hiding
 * and the edge the alert moves from.
 */
#include "ui/error_banner.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/async/published.hpp"
#include "platform/ui/node_data.hpp"
#include "support/configuration_scope.hpp"
#include "support/fake_reachability.hpp"
#include "support/module_test_host.hpp"
#include "ui/color_role.hpp"

namespace tivaro {
namespace {

using namespace platform;

// Builds a failure whose error carries only the given message, tagged with the fixed request
// "req-1"; the offline test compares the stored failure with a fresh one built here from the same
// message.
APIFailure failureWith(std::string message) {
  APIError error;
  error.message = std::move(message);
  return APIFailure::failure(std::move(error), "req-1");
}

// A screen that binds the banner to its published error, as the screens do.
class BannerScreen final : public View {
 public:
  // Each field feeds one banner argument; the defaults give a visible button, a retry action, a
  // top edge and a banner that stays put after a tap.
  struct Options {
    bool hideOnAction = false;
    bool showButton = true;
    bool withAction = true;
    Edge edge = Edge::top;
  };
  // Watching the published error lets a set followed by host.settle() rebuild the body with the
  // new failure.
  BannerScreen(const ConnectionObserver& connection, Options options) : connection_(connection), options_(options) {
    watch(error);
  }
  Node body() override {
    std::function<void()> action;
    // Without withAction the banner gets an empty std::function; that is the case
    // AButtonWithoutActionOnlyHides relies on.
    if (options_.withAction) action = [this] { ++retries; };
    return VStack({
        Embed<ErrorBanner>(bind(error), options_.hideOnAction, action, options_.showButton, ColorRole::danger,
                           options_.edge, connection_),
        Text("Screen"),
    });
  }

  // Starts empty, so the banner draws nothing until a test sets a failure.
  Published<std::optional<APIFailure>> error{std::nullopt};
  // Bumped only by the banner's action, so it counts how often a retry really ran.
  int retries = 0;

 private:
  // Refers to the fixture's connection observer; the fixture declares connection before screen, so
  // the observer is destroyed after the screen that refers to it.
  const ConnectionObserver& connection_;
  Options options_;
};

class ErrorBannerTest : public ::testing::Test {
 protected:
  // Replaces any earlier screen; tests override single Options fields with designated initializers
  // and keep the defaults for the rest.
  BannerScreen& show(BannerScreen::Options options = {}) {
    screen = std::make_shared<BannerScreen>(connection.observer, options);
    host.show(screen);
    return *screen;
  }
  // Looks the button up by its English title, so after a language change the tests search for the
  // translated title instead.
  bool retryShown() { return host.exists(byText("Try again")); }

  testing::ConfigurationScope configuration;
  testing::FakeConnection connection;
  testing::ModuleTestHost host;
  std::shared_ptr<BannerScreen> screen;
};

TEST_F(ErrorBannerTest, ShowsNothingWithoutAFailure) {
  show();
  // No icon image and no retry button, yet the screen's own text is still laid out.
  EXPECT_FALSE(host.exists(byKind(NodeKind::image)));
  EXPECT_FALSE(retryShown());
  EXPECT_TRUE(host.exists(byText("Screen")));
}

TEST_F(ErrorBannerTest, ShowsTheMessageVerbatimAsADangerAlertWithRetry) {
  auto& s = show();
  s.error.set(failureWith("Card **declined** (AB12CD34) (9.0)"));
  host.settle();
  // The asterisks and bracketed parts must survive untouched in the shown text.
  EXPECT_TRUE(host.exists(byText("Card **declined** (AB12CD34) (9.0)")));  // no markdown for platform texts
  EXPECT_EQ(host.find(byKind(NodeKind::image)).imageName(), "exclamationmark.circle");
  EXPECT_TRUE(retryShown());
  EXPECT_EQ(host.find(byText("Try again")).foreground(), ViewColor(ColorRole::textSecondary));

  // After the language changes, the screen is invalidated by hand and settled before the Spanish
  // title is looked up.
  configuration->languageSelected("es_MX");
  s.invalidate();
  host.settle();
  EXPECT_TRUE(host.exists(byText("Intentar de nuevo")));
}

TEST_F(ErrorBannerTest, RetryWhileOfflineCallsNothing) {
  // hideOnAction makes the tap hide the banner even though the device goes offline after the
  // failure is shown.
  auto& s = show({.hideOnAction = true});
  s.error.set(failureWith("No connection"));
  host.settle();
  connection.goOffline();
  EXPECT_TRUE(host.tap(byText("Try again")));
  EXPECT_FALSE(host.exists(byText("No connection")));  // hidden on the next turn, offline or not
  // One second is well past the 0.2 s delay measured in the next test, yet retries stays 0 because
  // the connection is offline when the delayed step runs.
  host.advance(Duration(1.0));
  EXPECT_EQ(s.retries, 0);
  EXPECT_EQ(s.error.get(), failureWith("No connection"));  // the banner never clears the failure
}

TEST_F(ErrorBannerTest, RetryOnlineCallsTheActionOnceAfterAFifthOfASecond) {
  auto& s = show();
  s.error.set(failureWith("Server error"));
  host.settle();
  EXPECT_TRUE(host.tap(byText("Try again")));
  // 0.19 s plus 0.01 s adds up to 0.2 s, the first moment the action runs; the further 5 s below
  // shows it runs once per tap.
  host.advance(Duration(0.19));
  EXPECT_EQ(s.retries, 0);
  host.advance(Duration(0.01));
  EXPECT_EQ(s.retries, 1);
  host.advance(Duration(5.0));
  EXPECT_EQ(s.retries, 1);
  EXPECT_TRUE(host.exists(byText("Server error")));  // without hideOnAction the banner stays

  // Connectivity counts when the delayed step runs, not at the tap.
  EXPECT_TRUE(host.tap(byText("Try again")));
  // Going offline after the tap but before 0.2 s have passed is enough to skip the call, so
  // retries stays at 1.
  connection.goOffline();
  host.advance(Duration(0.2));
  EXPECT_EQ(s.retries, 1);
}

TEST_F(ErrorBannerTest, AButtonWithoutActionOnlyHides) {
  // With no action and hideOnAction set, the tap's only effect is hiding the banner.
  auto& s = show({.hideOnAction = true, .withAction = false});
  s.error.set(failureWith("Oops"));
  host.settle();
  EXPECT_TRUE(host.tap(byText("Try again")));
  host.advance(Duration(0.2));
  EXPECT_FALSE(host.exists(byText("Oops")));
  // A failure that arrives after the banner hid itself stays hidden.
  s.error.set(failureWith("Later"));
  host.settle();
  EXPECT_FALSE(host.exists(byText("Later")));
}

TEST_F(ErrorBannerTest, WithoutTheButtonTheAlertHasNoActions) {
  auto& s = show({.showButton = false});
  s.error.set(failureWith("Oops"));
  host.settle();
  EXPECT_TRUE(host.exists(byText("Oops")));
  // showButton false leaves no button node anywhere, not just a hidden one.
  EXPECT_FALSE(host.exists(byKind(NodeKind::button)));
}

TEST_F(ErrorBannerTest, AFailureIsSwappedInPlaceAndRemovedWhenCleared) {
  // The bottom edge is chosen here so the transition check below can tell it from the default top.
  auto& s = show({.edge = Edge::bottom});
  s.error.set(failureWith("First failure"));
  host.settle();
  EXPECT_TRUE(host.exists(byText("First failure")));
  s.error.set(failureWith("Second failure"));
  host.settle();
  EXPECT_FALSE(host.exists(byText("First failure")));
  EXPECT_TRUE(host.exists(byText("Second failure")));
  // Exactly one icon after the swap: the second failure replaces the first alert instead of
  // stacking a new one beside it.
  EXPECT_EQ(host.count(byKind(NodeKind::image)), 1u);

  // The alert enters from, and leaves towards, the chosen edge.
  bool movesFromBottom = false;
  // Every vstack is scanned, and the last one carrying a transition modifier decides the flag.
  for (const auto& node : host.findAll(byKind(NodeKind::vstack))) {
    if (const auto* t = node.modifier<detail::TransitionMod>()) movesFromBottom = t->transition == Transition::moveBottom;
  }
  EXPECT_TRUE(movesFromBottom);

  // Clearing the value back to nullopt removes both the text and the icon.
  s.error.set(std::nullopt);
  host.settle();
  EXPECT_FALSE(host.exists(byText("Second failure")));
  EXPECT_FALSE(host.exists(byKind(NodeKind::image)));
}

}  // namespace
}  // namespace tivaro
