/*
 * Tests the confirmation card raised by CustomAlertView. The fixture embeds the view with a title,
 * a message, yes and no callbacks, a trigger row and an open callback, each callback appending to
 * a log. It uses host and coverShown inherited from PhoneScreenHost. Tests tap the trigger to
 * present a cover and then follow the card's rise and fall through its offset modifier and the
 * backdrop's opacity modifier. The last test puts the trigger inside a sheet to check that the
 * sheet's background is cleared too.
 */
#include "ui/confirmation_sheet.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/node_data.hpp"
#include "support/phone_screen_host.hpp"
#include "ui/color_role.hpp"
#include "ui/component_harness.hpp"
#include "ui/main_screen.hpp"

namespace tivaro {
namespace {

using namespace platform;
using platform::detail::FrameMod;
using platform::detail::OffsetMod;
using platform::detail::OpacityMod;

class ConfirmationSheetTest : public ::testing::Test, public testing::PhoneScreenHost {
 protected:
  void SetUp() override {
    // Arguments in order: title, message, yes action, no action, trigger content and the callback
    // run when the trigger opens the card.
    host.show(Embed<CustomAlertView>(
        "Are you sure?", "This card ending 1234 will be deleted permanently.", [this] { log.push_back("yes"); },
        [this] { log.push_back("no"); }, Text("Delete card").accessibilityIdentifier("deleteRow"),
        [this] { log.push_back("open"); }));
  }

  // Vertical offset of the card: 0 while raised and 844 once a button lowers it, as the tests
  // below expect.
  double cardOffset() { return host.find(byId("confirmationCard")).modifier<OffsetMod>()->y; }
  double layerOpacity() { return host.find(byId("confirmationBackdrop")).modifier<OpacityMod>()->value; }

  std::vector<std::string> log;
};

TEST_F(ConfirmationSheetTest, TheTriggerRaisesTheCardWithItsTextsAndButtons) {
  EXPECT_FALSE(coverShown());
  ASSERT_TRUE(host.tap(byId("deleteRow")));
  EXPECT_EQ(log, std::vector<std::string>{"open"});
  ASSERT_TRUE(coverShown());
  // The cover appears without the platform transition and on a clear background, so the card's
  // offset and the 0.2 backdrop opacity alone make the look.
  EXPECT_FALSE(host.topPresentation()->animated);
  EXPECT_EQ(host.topPresentation()->background, ViewColor::clear());
  EXPECT_EQ(cardOffset(), 0);
  EXPECT_EQ(layerOpacity(), 0.2);

  auto card = host.find(byId("confirmationCard"));
  const Frame frame = card.modifier<FrameMod>()->frame;
  EXPECT_EQ(frame.width, 270);
  EXPECT_EQ(frame.height, 218);
  // The title has no line limit, while the message is cut to three lines.
  EXPECT_EQ(card.find(byText("Are you sure?")).lineLimit(), std::nullopt);
  EXPECT_EQ(card.find(byText("This card ending 1234 will be deleted permanently.")).lineLimit(), 3);
  EXPECT_EQ(host.find(byId("confirmationYesButton")).text(), "Yes");
  EXPECT_EQ(host.find(byId("confirmationYesButton")).find(byText("Yes")).foreground(), ViewColor(ColorRole::danger));
  EXPECT_EQ(host.find(byId("confirmationNoButton")).text(), "No");
  EXPECT_EQ(host.find(byId("confirmationNoButton")).find(byText("No")).foreground(), ViewColor(ColorRole::primary));
}

TEST_F(ConfirmationSheetTest, EachButtonRunsItsCallbackOnceAndLowersTheCard) {
  struct Case {
    const char* button;
    const char* expected;
  };
  // Both buttons follow the same path. The trigger is tapped again on each pass because the
  // previous pass dismissed the cover.
  for (const Case c : {Case{"confirmationYesButton", "yes"}, Case{"confirmationNoButton", "no"}}) {
    SCOPED_TRACE(c.button);
    log.clear();
    ASSERT_TRUE(host.tap(byId("deleteRow")));
    ASSERT_TRUE(host.tap(byId(c.button)));
    EXPECT_EQ(log, (std::vector<std::string>{"open", c.expected}));
    // Right after the tap the card is already at its lowered offset and the backdrop is fully
    // transparent.
    EXPECT_EQ(cardOffset(), 844);
    EXPECT_EQ(layerOpacity(), 0);

    // While the card falls, further taps on either button do nothing.
    host.tap(byId("confirmationYesButton"));
    host.tap(byId("confirmationNoButton"));
    EXPECT_EQ(log, (std::vector<std::string>{"open", c.expected}));

    // The cover stays through 0.24 s and is gone at 0.25 s, so dismissal waits for the card's fall
    // to finish.
    host.advance(Duration(0.24));
    EXPECT_TRUE(coverShown());
    host.advance(Duration(0.01));
    EXPECT_FALSE(coverShown());
  }
}

// The delivery-method sheet places its trigger row inside a presentation: the trigger clears that
// presentation's background as well, as the cover's content clears the cover's.
TEST(ConfirmationSheetTrigger, ClearsTheBackgroundOfThePresentationItSitsIn) {
  // A plain module host is used here, since the trigger sits in a sheet rather than in the phone
  // screen.
  testing::ConfigurationScope configuration;
  testing::ModuleTestHost host;
  auto showSheet = Binding<bool>::variable(false);
  host.show(std::make_shared<testing::ComponentHarness>([&] {
    return Text("Recipient").sheet(showSheet, [] {
      return Embed<CustomAlertView>("Are you sure?", "Delete", [] {}, [] {}, Text("Delete row"), [] {});
    });
  }));
  // Setting the binding alone does not present the sheet: a render request and a settle are needed
  // first.
  showSheet.set(true);
  host.setNeedsRender();
  host.settle();
  ASSERT_TRUE(host.topPresentation());
  EXPECT_EQ(host.topPresentation()->kind, PresentationKind::sheet);
  EXPECT_EQ(host.topPresentation()->background, ViewColor::clear());
}

}  // namespace
}  // namespace tivaro
