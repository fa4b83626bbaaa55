/*
 * Tests the bottom sheet on a phone-sized host: the height and corner-radius rules, then the open
 * and close sequence recorded in a shared log. The fixture's show builds a sheet whose onOpen,
 * onClose and body all append to log. Its body writes its Binding<bool> through the Done and Again
 * buttons. Closing takes two steps: the panel drops and the backdrop clears at once, then the
 * cover and onClose follow 0.25 s of host time later, which the tests drive with advance.
 */
#include "ui/bottom_sheet.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/ui/node_data.hpp"
#include "support/phone_screen_host.hpp"
#include "ui/color_role.hpp"
#include "ui/main_screen.hpp"

namespace tivaro {
namespace {

using namespace platform;
using platform::detail::ClipMod;
using platform::detail::FrameMod;
using platform::detail::OffsetMod;
using platform::detail::OpacityMod;

// The panel's fixed frame: the outermost frame modifier.
Frame outerFrame(const NodeHandle& node) { return node.data().last<FrameMod>()->frame; }
// Both read the first matching modifier and assume it is present; the panel's offset is 0 when
// raised and 844, the screen height, when fallen.
double offsetY(const NodeHandle& node) { return node.modifier<OffsetMod>()->y; }
double opacity(const NodeHandle& node) { return node.modifier<OpacityMod>()->value; }

// PhoneScreenHost supplies host and coverShown; each test gets a fresh fixture, so log starts
// empty.
class BottomSheetTest : public ::testing::Test, public testing::PhoneScreenHost {
 protected:
  struct Options {
    std::optional<std::string> title;
    std::optional<double> height;
    std::optional<RoundedRadius> radius;
  };

  // The body's onAppear marks when the cover's content appears, which the open test expects after
  // onOpen. The default options give no title, so the header has no close button.
  void show(Options options = {}) {
    auto body = [this](Binding<bool> showSheet) {
      return VStack({
                        Text("Sheet body").onAppear([this] { log.push_back("body appeared"); }),
                        Button("Done", [showSheet] { showSheet.set(false); }).accessibilityIdentifier("done"),
                        Button("Again", [showSheet] { showSheet.set(true); }).accessibilityIdentifier("again"),
                    });
    };
    host.show(Embed<BottomSheetModalView>(
        Text("Fees and rate").accessibilityIdentifier("opener"), [this] { log.push_back("open"); }, options.title,
        body, true, options.height, [this] { log.push_back("close"); }, options.radius));
  }


  std::vector<std::string> log;
};

TEST_F(BottomSheetTest, PanelHeightFollowsTheHeightRuleAndTopCornersTheRadius) {
  struct Case {
    std::optional<double> height;
    std::optional<RoundedRadius> radius;
    double expectedHeight;
    double expectedRadius;
  };
  // Each row is checked against the rule functions and against the frame and clip of a panel
  // actually opened; 0.5 gives 0.5 × 744 = 372, while 1.5 is taken as 1.5 points.
  const Case cases[] = {
      {std::nullopt, std::nullopt, 744, 12},        // the maximum: screen height less 100
      {0.5, RoundedRadius::normal, 372, 12},        // a fraction of the maximum
      {1.0, RoundedRadius::big, 744, 24},           // 1.0 is the whole maximum
      {1.5, std::nullopt, 1.5, 12},                 // above 1.0: points
      {215, RoundedRadius::normal, 215, 12},        // the information sheet
      {900, RoundedRadius::big, 900, 24},           // points are not limited by the maximum
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.height ? std::to_string(*c.height) : "none");
    EXPECT_DOUBLE_EQ(bottomSheetHeight(c.height), c.expectedHeight);
    EXPECT_DOUBLE_EQ(bottomSheetCornerRadius(c.radius), c.expectedRadius);

    // Each row gets a new host, so no sheet from an earlier row is still presented.
    testing::ModuleTestHost sheetHost;
    sheetHost.show(Embed<BottomSheetModalView>(Text("Open").accessibilityIdentifier("opener"), nullptr, std::nullopt,
                                               [](Binding<bool>) { return Text("Body"); }, std::nullopt, c.height,
                                               nullptr, c.radius));
    ASSERT_TRUE(sheetHost.tap(byId("opener")));
    auto panel = sheetHost.find(byId("bottomSheetPanel"));
    EXPECT_EQ(outerFrame(panel).height, c.expectedHeight);
    EXPECT_EQ(outerFrame(panel).width, 390);  // the cover's width
    EXPECT_EQ(panel.modifier<ClipMod>()->shape, RoundedCorner(c.expectedRadius, Corner::top));
  }
  // Only the raw values 12 and 24 map back to a radius; 13 gives none.
  EXPECT_EQ(roundedRadiusFromRawValue(12), RoundedRadius::normal);
  EXPECT_EQ(roundedRadiusFromRawValue(24), RoundedRadius::big);
  EXPECT_EQ(roundedRadiusFromRawValue(13), std::nullopt);
  EXPECT_EQ(rawValue(RoundedRadius::big), 24);
}

TEST_F(BottomSheetTest, OpensBeforeTheRiseAndClosesOnlyOnceTheCoverIsGone) {
  show();
  EXPECT_FALSE(coverShown());
  EXPECT_FALSE(host.exists(byId("bottomSheetPanel")));

  ASSERT_TRUE(host.tap(byId("opener")));
  // onOpen came before the cover's content appeared (which starts the rise).
  EXPECT_EQ(log, (std::vector<std::string>{"open", "body appeared"}));
  ASSERT_TRUE(coverShown());
  EXPECT_FALSE(host.topPresentation()->animated);                       // no platform transition
  EXPECT_EQ(host.topPresentation()->background, ViewColor::clear());  // the screen shows through
  EXPECT_EQ(offsetY(host.find(byId("bottomSheetPanel"))), 0);
  EXPECT_EQ(opacity(host.find(byId("bottomSheetBackdrop"))), 0.2);
  EXPECT_FALSE(host.exists(byId("bottomSheetCloseButton")));  // the header needs a title

  // A backdrop tap starts the fall at once; the cover and onClose follow 0.25 s later.
  ASSERT_TRUE(host.tap(byId("bottomSheetBackdrop")));
  EXPECT_EQ(offsetY(host.find(byId("bottomSheetPanel"))), 844);
  EXPECT_EQ(opacity(host.find(byId("bottomSheetBackdrop"))), 0);
  // At 0.24 s the cover is still up and onClose has not run; the next 0.01 s reaches the 0.25 s
  // delay.
  host.advance(Duration(0.24));
  EXPECT_TRUE(coverShown());
  EXPECT_EQ(log.back(), "body appeared");
  host.advance(Duration(0.01));
  EXPECT_FALSE(coverShown());
  EXPECT_EQ(log, (std::vector<std::string>{"open", "body appeared", "close"}));

  // It opens again with the same sequence.
  ASSERT_TRUE(host.tap(byId("opener")));
  EXPECT_EQ(offsetY(host.find(byId("bottomSheetPanel"))), 0);
  // Five entries: the first open, body appeared and close, then open and body appeared again.
  EXPECT_EQ(log.size(), 5u);
  EXPECT_EQ(log[3], "open");
}

TEST_F(BottomSheetTest, TheBodyClosesThroughItsBindingAndWritingTrueAgainDoesNothing) {
  show({.title = std::nullopt, .height = 215, .radius = RoundedRadius::normal});
  host.tap(byId("opener"));
  // Writing true while the sheet is already open calls onOpen no second time and appears no second
  // body.
  ASSERT_TRUE(host.tap(byId("again")));
  EXPECT_EQ(log, (std::vector<std::string>{"open", "body appeared"}));  // no second onOpen

  // Done writes false, which starts the same delayed close as a backdrop tap.
  ASSERT_TRUE(host.tap(byId("done")));
  EXPECT_TRUE(coverShown());
  host.advance(Duration(0.25));
  EXPECT_FALSE(coverShown());
  EXPECT_EQ(log.back(), "close");
}

TEST_F(BottomSheetTest, TheHeaderShowsTheTitleAndItsCloseIconCloses) {
  show({.title = std::string("How fees work"), .height = 0.5, .radius = RoundedRadius::big});
  host.tap(byId("opener"));
  EXPECT_TRUE(host.exists(byText("How fees work")));
  // The image is searched inside the close button node, not anywhere on the screen.
  auto icon = host.find(byId("bottomSheetCloseButton")).find(byKind(NodeKind::image));
  EXPECT_EQ(icon.imageName(), "close_edit");
  EXPECT_EQ(icon.foreground(), ViewColor(ColorRole::buttonText));

  // The close button starts the same fall: offset 844 at once, the cover gone after 0.25 s.
  ASSERT_TRUE(host.tap(byId("bottomSheetCloseButton")));
  EXPECT_EQ(offsetY(host.find(byId("bottomSheetPanel"))), 844);
  host.advance(Duration(0.25));
  EXPECT_FALSE(coverShown());
  EXPECT_EQ(log.back(), "close");
}

TEST_F(BottomSheetTest, WhileItFallsTheBackdropAndTheCloseIconDoNotReopenIt) {
  show({.title = std::string("How fees work"), .height = 0.5, .radius = RoundedRadius::big});
  host.tap(byId("opener"));
  ASSERT_TRUE(host.tap(byId("bottomSheetCloseButton")));
  // At 0.1 s into the 0.25 s fall, backdrop and close taps neither restart the delay nor raise the
  // panel. The cover goes at 0.25 s in all, and onClose runs once.
  host.advance(Duration(0.1));
  host.tap(byId("bottomSheetBackdrop"));
  host.tap(byId("bottomSheetCloseButton"));
  EXPECT_EQ(offsetY(host.find(byId("bottomSheetPanel"))), 844);
  host.advance(Duration(0.15));
  EXPECT_FALSE(coverShown());
  EXPECT_EQ(log, (std::vector<std::string>{"open", "body appeared", "close"}));

  // One tap on the opener opens it again.
  ASSERT_TRUE(host.tap(byId("opener")));
  EXPECT_TRUE(coverShown());
  EXPECT_EQ(offsetY(host.find(byId("bottomSheetPanel"))), 0);
}

}  // namespace
}  // namespace tivaro
