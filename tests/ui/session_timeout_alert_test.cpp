/*
 * Tests the session timeout alert built by timerAlert. SessionScreen presents it the way the root
 * container does, counting continue taps and timeouts, and TimerAlertTest shows the screen, raises
 * the Published flag and reads the bold count out of the message. The count shows 58 at once,
 * ticks each second, and the timeout fires at 59 s; Continue stops the ticks and lowers the alert
 * half a second later; lowering the alert cancels all pending work. The last test checks
 * countdownMessage, which wraps the first occurrence of the number in bold markdown.
 */
#include "ui/session_timeout_alert.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/async/published.hpp"
#include "platform/data/bundle.hpp"
#include "support/configuration_scope.hpp"
#include "support/module_test_host.hpp"
#include "ui/color_role.hpp"
#include "ui/markdown_text.hpp"

namespace tivaro {
namespace {

using namespace platform;

// Presents the alert as the root container does: the timeout action lowers the alert on the next
// main-queue turn (unless told not to).
class SessionScreen final : public View {
 public:
  SessionScreen(bool withAction, bool lowerOnTimeout) : withAction_(withAction), lowerOnTimeout_(lowerOnTimeout) {
    // Watching the flag makes each set re-render the body, and so present or lower the alert.
    watch(showTimeoutAlert);
  }
  Node body() override {
    // Taken at render time so the timeout closure can schedule the lowering later.
    Scheduler* scheduler = environment().scheduler;
    std::function<void()> action;
    // Left empty when withAction_ is false; the alert then shows no button.
    if (withAction_) action = [this] { ++continued; };
    return timerAlert(Text("Home"), bind(showTimeoutAlert), "Your session is about to end", "Continue", action,
                      [this, scheduler] {
                        // Counted whether or not the alert is lowered afterwards.
                        ++timedOut;
                        if (lowerOnTimeout_) scheduler->schedule([this] { showTimeoutAlert.set(false); });
                      });
  }

  Published<bool> showTimeoutAlert{false};
  int continued = 0;
  int timedOut = 0;

 private:
  bool withAction_;
  bool lowerOnTimeout_;
};

class TimerAlertTest : public ::testing::Test {
 protected:
  void show(bool withAction = true, bool lowerOnTimeout = true) {
    // A new screen each time; the fixture keeps the shared pointer so the tests can reach its
    // counters.
    screen = std::make_shared<SessionScreen>(withAction, lowerOnTimeout);
    host.show(screen);
  }
  void present() {
    screen->showTimeoutAlert.set(true);
    // Settling presents the cover before any time is advanced.
    host.settle();
  }
  // The count in the message, read back from its bold run.
  std::string boldNumber() {
    // The message is the first text inside the alert's group.
    auto message = host.find(byKind(NodeKind::group)).find(byKind(NodeKind::text));
    const auto spans = message.spans();
    // Anything but exactly one bold span gives a string that matches no number.
    if (spans.size() != 1 || !spans[0].bold) return "no bold run";
    const auto text = message.text();
    // Span ranges are in UTF-16 units but substr takes UTF-8 bytes; in the Spanish message "ó" and
    // "á" come before the number, each one unit but two bytes, so the byte offset is two past the
    // UTF-16 one.
    const auto begin = utf8OffsetFromUtf16(text, spans[0].range.location);
    const auto end = utf8OffsetFromUtf16(text, spans[0].range.location + spans[0].range.length);
    return text.substr(begin, end - begin);
  }

  testing::ConfigurationScope configuration;
  testing::ModuleTestHost host;
  std::shared_ptr<SessionScreen> screen;
};

TEST_F(TimerAlertTest, CountsDownFromFiftyEightAtOnceAndTimesOutAtFiftyNineSeconds) {
  show();
  present();
  auto cover = host.topPresentation();
  EXPECT_EQ(cover->kind, PresentationKind::fullScreenCover);
  EXPECT_FALSE(cover->animated);
  // The cover is presented without animation over a clear background.
  EXPECT_EQ(cover->background, ViewColor::clear());
  EXPECT_EQ(host.find(byText("Your session is about to end")).foreground(), ViewColor(ColorRole::text));
  EXPECT_EQ(host.find(byText("Continue")).foreground(), ViewColor(ColorRole::buttonColor));
  EXPECT_TRUE(host.exists(
      byText("For your security, your session will end in 58 seconds. Do you want to continue?")));
  EXPECT_EQ(boldNumber(), "58");

  host.advance(Duration(57));
  // 58 at 0 s, so 57 s later it shows 1 and at 58 s it shows 0.
  EXPECT_EQ(boldNumber(), "1");
  host.advance(Duration(1));
  EXPECT_EQ(boldNumber(), "0");
  EXPECT_EQ(screen->timedOut, 0);
  host.advance(Duration(1));
  // The timeout comes one tick after 0 is shown, at 59 s.
  EXPECT_EQ(screen->timedOut, 1);
  EXPECT_FALSE(host.topPresentation());  // lowered by the caller
  host.advance(Duration(30));
  // Thirty more seconds bring no second timeout once the alert is lowered.
  EXPECT_EQ(screen->timedOut, 1);
  EXPECT_EQ(screen->continued, 0);
}

TEST_F(TimerAlertTest, ContinueStopsTheCountBeforeItsActionAndClosesHalfASecondLater) {
  show();
  present();
  host.advance(Duration(58.75));  // the count shows 0; its next tick (at 59 s) comes before the close
  EXPECT_EQ(boldNumber(), "0");
  EXPECT_TRUE(host.tap(byText("Continue")));
  // The action runs at once on the tap.
  EXPECT_EQ(screen->continued, 1);
  host.advance(Duration(0.25));
  EXPECT_TRUE(screen->showTimeoutAlert.get());
  EXPECT_EQ(boldNumber(), "0");  // no tick ran after the tap
  EXPECT_EQ(screen->timedOut, 0);
  host.advance(Duration(0.25));
  // The alert goes down 0.5 s after the tap, split here as 0.25 s plus 0.25 s.
  EXPECT_FALSE(screen->showTimeoutAlert.get());
  EXPECT_FALSE(host.topPresentation());
  host.advance(Duration(120));
  EXPECT_EQ(screen->timedOut, 0);
}

TEST_F(TimerAlertTest, TheCountStopsWhenTheAlertGoesAwayAndStartsAgainAtFiftyNine) {
  show();
  present();
  host.advance(Duration(20));
  // 58 minus 20 seconds shows 38.
  EXPECT_EQ(boldNumber(), "38");
  screen->showTimeoutAlert.set(false);
  host.settle();
  host.advance(Duration(120));
  EXPECT_EQ(screen->timedOut, 0);
  // Lowering the flag leaves no scheduled tick or timeout behind.
  EXPECT_EQ(host.scheduler().pendingCount(), 0u);

  present();
  // A new presentation starts again from 58, and its timeout comes a full 59 s later.
  EXPECT_EQ(boldNumber(), "58");
  host.advance(Duration(59));
  EXPECT_EQ(screen->timedOut, 1);
}

TEST_F(TimerAlertTest, WithoutAnActionThereIsNoButtonAndTheCountStaysAtMinusOne) {
  // Nothing lowers the alert here, so it stays up after the timeout.
  show(/*withAction=*/false, /*lowerOnTimeout=*/false);
  present();
  EXPECT_FALSE(host.exists(byKind(NodeKind::button)));
  host.advance(Duration(59));
  EXPECT_EQ(screen->timedOut, 1);
  host.advance(Duration(10));
  // Ten seconds past the timeout the count shows -1, one step below 0, and it stops there.
  EXPECT_EQ(boldNumber(), "-1");
  EXPECT_EQ(screen->timedOut, 1);
}

TEST_F(TimerAlertTest, FollowsTheSelectedLanguage) {
  // Selecting es_MX makes the alert use the Spanish message.
  configuration->languageSelected("es_MX");
  show();
  present();
  EXPECT_TRUE(host.exists(byText("Por tu seguridad, tu sesión terminará en 58 segundos. ¿Quieres continuar?")));
  EXPECT_EQ(boldNumber(), "58");
}

TEST(TimerAlertMessage, WrapsTheFirstOccurrenceOfTheNumber) {
  testing::ConfigurationScope configuration;
  struct Case {
    std::string templ;
    int count;
    std::string message;
    std::string shown;
  };
  const std::vector<Case> cases = {
      {"Ends in %@ seconds", 58, "Ends in **58** seconds", "Ends in 58 seconds"},
      {"Code 7: %@ left", 7, "Code **7**: 7 left", "Code 7: 7 left"},  // the earlier occurrence
      {"No number here", 3, "No number here", "No number here"},
      {"%@ *really* soon", -1, "**-1** *really* soon", "-1 really soon"},  // the table's own markdown too
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.templ);
    // A bundle holding only the countdown key under the English table, made the module bundle for
    // this case.
    auto bundle = std::make_shared<MemoryBundle>();
    bundle->add("en.lproj/Localizable.json", R"({"tvk_session_expired_seconds_iOS": ")" + c.templ + R"("})");
    ScopedModuleBundle scoped(bundle);
    EXPECT_EQ(TimerAlert::countdownMessage(c.count), c.message);
    // Parsing the message strips the bold markers together with any markdown already in the
    // template.
    EXPECT_EQ(parseInlineMarkdown(c.message).text, c.shown);
  }
}

}  // namespace
}  // namespace tivaro
