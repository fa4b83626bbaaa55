/*
 * Tests customAlert through ConfirmScreen, which rebuilds the alert on each render from its
 * published shown and title values and logs which action ran. present sets shown and settles, so
 * the cover is up before a test inspects it. Tests check the cover's look, the close half a second
 * after an action, that only the first tap of a showing runs, that the title is held while the
 * alert is up and how an alert without actions behaves. The last two tests cover the button
 * identifier helper and action equality.
 */
#include "ui/custom_alert.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/published.hpp"
#include "platform/ui/node_data.hpp"
#include "support/configuration_scope.hpp"
#include "support/module_test_host.hpp"
#include "ui/color_role.hpp"

namespace tivaro {
namespace {

using namespace platform;

// A screen presenting a delete confirmation, as the card details sheet does.
class ConfirmScreen final : public View {
 public:
  // Re-renders when shown or title changes; withActions and withMessage are plain fields read only
  // at the next body, so tests set them before present.
  ConfirmScreen() { watch(shown, title); }
  Node body() override {
    // Left as nullopt, the alert gets no buttons, as WithoutActionsOrMessageOnlyTheCallerCloses
    // checks.
    std::optional<std::vector<CustomAlertAction>> actions;
    if (withActions) {
      actions = std::vector<CustomAlertAction>{
          {"Yes", [this] { log.push_back("yes"); }, ColorRole::danger},
          {"no, keep it", [this] { log.push_back("no"); }, ColorRole::buttonColor},
          {"Close now", [this] { shown.set(false); }, ColorRole::buttonColor},
      };
    }
    // An empty std::function means the alert shows no message.
    std::function<Node()> message;
    if (withMessage) message = [] { return Text("This cannot be undone"); };
    // bind(shown) gives the alert a two-way binding that it can set to false to close itself.
    return customAlert(Text("Card details"), bind(shown), title.get(), ColorRole::text, message, actions);
  }

  Published<bool> shown{false};
  Published<std::string> title{std::string("Are you sure?")};
  bool withActions = true;
  bool withMessage = true;
  std::vector<std::string> log;
};

class CustomAlertTest : public ::testing::Test {
 protected:
  // The screen is shown with shown still false, so no alert is up when a test starts.
  void SetUp() override { host.show(screen); }
  void present() {
    screen->shown.set(true);
    host.settle();
  }

  testing::ConfigurationScope configuration;
  testing::ModuleTestHost host;
  std::shared_ptr<ConfirmScreen> screen = std::make_shared<ConfirmScreen>();
};

TEST_F(CustomAlertTest, ShowsInAClearCoverWithoutTransitionOverADimmedScreen) {
  EXPECT_FALSE(host.topPresentation());
  present();
  auto cover = host.topPresentation();
  ASSERT_TRUE(cover);
  EXPECT_EQ(cover->kind, PresentationKind::fullScreenCover);
  EXPECT_FALSE(cover->animated);
  EXPECT_EQ(cover->background, ViewColor::clear());

  auto dimming = host.find(byKind(NodeKind::shape));
  // The first shape node is the dimming layer, at 0.6 opacity.
  EXPECT_EQ(dimming.modifier<detail::OpacityMod>()->value, 0.6);
  EXPECT_EQ(host.find(byText("Are you sure?")).style()->name, "TitleSectionText");
  EXPECT_EQ(host.find(byText("Are you sure?")).foreground(), ViewColor(ColorRole::text));
  EXPECT_TRUE(host.exists(byText("This cannot be undone")));
  EXPECT_EQ(host.find(byId("Are you sure?YesButton")).foreground(), ViewColor(ColorRole::danger));
  // The identifier uses the capitalised text, so "no, keep it" appears as "No, keep it".
  EXPECT_EQ(host.find(byId("Are you sure?No, keep itButton")).foreground(), ViewColor(ColorRole::buttonColor));
  EXPECT_EQ(host.find(byText("Yes")).style()->name, "BodyImportantText");
  // While the cover is up, the screen under it reports no hittable elements.
  EXPECT_FALSE(host.find(byText("Card details")).hittable());  // the screen underneath takes no taps

  // Lowered, the cover leaves with the platform's own transition.
  screen->shown.set(false);
  host.settle();
  EXPECT_FALSE(host.topPresentation());
  EXPECT_TRUE(host.find(byText("Card details")).hittable());
}

TEST_F(CustomAlertTest, AButtonRunsAtOnceAndTheAlertClosesHalfASecondLater) {
  present();
  EXPECT_TRUE(host.tap(byId("Are you sure?YesButton")));
  EXPECT_EQ(screen->log, std::vector<std::string>{"yes"});
  // The action runs at once on the tap, but shown stays true until 0.5 s have passed.
  host.advance(Duration(0.49));
  EXPECT_TRUE(screen->shown.get());
  host.advance(Duration(0.01));
  EXPECT_FALSE(screen->shown.get());
  EXPECT_FALSE(host.topPresentation());
}

TEST_F(CustomAlertTest, OnlyTheFirstTapOfAShowingRuns) {
  present();
  host.tap(byId("Are you sure?YesButton"));
  // Taps at 0.2 s on either button are dropped, and 0.3 s later, half a second after the first
  // tap, the alert closes.
  host.advance(Duration(0.2));
  host.tap(byId("Are you sure?YesButton"));
  host.tap(byId("Are you sure?No, keep itButton"));
  EXPECT_EQ(screen->log, std::vector<std::string>{"yes"});
  host.advance(Duration(0.3));
  EXPECT_FALSE(host.topPresentation());

  // Shown again, the alert takes a tap again.
  present();
  host.tap(byId("Are you sure?No, keep itButton"));
  EXPECT_EQ(screen->log, (std::vector<std::string>{"yes", "no"}));
}

TEST_F(CustomAlertTest, AnActionMayCloseTheAlertItself) {
  present();
  host.tap(byId("Are you sure?Close nowButton"));
  EXPECT_FALSE(host.topPresentation());
  // Close now has already set shown to false, and the close scheduled for half a second later
  // finds it false and presents nothing again.
  host.advance(Duration(0.5));  // the delayed close finds it closed
  EXPECT_FALSE(screen->shown.get());
  EXPECT_FALSE(host.topPresentation());
}

TEST_F(CustomAlertTest, TheTitleKeepsItsFirstValueWhileUp) {
  present();
  // The title is captured when the alert is presented, so changing it while up affects neither the
  // text nor the button identifiers.
  screen->title.set("Changed");
  host.settle();
  EXPECT_TRUE(host.exists(byText("Are you sure?")));
  EXPECT_FALSE(host.exists(byText("Changed")));
  EXPECT_TRUE(host.exists(byId("Are you sure?YesButton")));

  screen->shown.set(false);
  host.settle();
  present();
  EXPECT_TRUE(host.exists(byText("Changed")));
  EXPECT_TRUE(host.exists(byId("ChangedYesButton")));
}

TEST_F(CustomAlertTest, WithoutActionsOrMessageOnlyTheCallerCloses) {
  screen->withActions = false;
  screen->withMessage = false;
  present();
  EXPECT_FALSE(host.exists(byKind(NodeKind::button)));
  EXPECT_FALSE(host.exists(byText("This cannot be undone")));
  // With no actions, nothing schedules a close, so even after sixty seconds the alert stays until
  // the caller clears shown.
  host.advance(Duration(60));
  EXPECT_TRUE(host.topPresentation());
  screen->shown.set(false);
  host.settle();
  EXPECT_FALSE(host.topPresentation());
}

TEST(CustomAlertButtonIdentifier, IsTheTitleThenTheTextCapitalisedThenButton) {
  struct Case {
    std::string title, text, id;
  };
  // The first character of the text is upper-cased and the rest lower-cased, including non-ASCII
  // letters such as é, and empty text adds nothing between the title and "Button".
  const std::vector<Case> cases = {
      {"Are you sure?", "Yes", "Are you sure?YesButton"},
      {"Title", "nO THANKS", "TitleNo thanksButton"},
      {"Title", "élan", "TitleÉlanButton"},
      {"Title", "", "TitleButton"},
  };
  for (const auto& c : cases) EXPECT_EQ(customAlertButtonIdentifier(c.title, c.text), c.id);
}

// Equality and hash use the text only: the colour and even a null callback are ignored.
TEST(CustomAlertAction, IsEqualAndHashedOnItsTextAlone) {
  const CustomAlertAction a{"Yes", [] {}, ColorRole::danger};
  const CustomAlertAction b{"Yes", nullptr, ColorRole::primary};
  const CustomAlertAction c{"No", [] {}, ColorRole::danger};
  EXPECT_EQ(a, b);
  EXPECT_EQ(std::hash<CustomAlertAction>{}(a), std::hash<CustomAlertAction>{}(b));
  EXPECT_FALSE(a == c);
}

}  // namespace
}  // namespace tivaro
