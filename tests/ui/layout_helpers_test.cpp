/*
 * Exercises a set of small layout helpers, each in its own ModuleTestHost, by building a tiny tree
 * and reading modifiers off the found nodes. paddingOf sums every PaddingMod on a node, so tests
 * compare total insets however many padding layers a helper stacks. The height test reports sizes
 * directly to nodes and forces a re-render between reports to check that the listener keeps its
 * memory. The keyboard test posts to the default notification center and settles the host before
 * each read. The remaining tests check colours, text styles, frames, alignment and which rows are
 * tappable.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/async/notification_center.hpp"
#include "platform/ui/node_data.hpp"
#include "support/configuration_scope.hpp"
#include "support/module_test_host.hpp"
#include "ui/card_view.hpp"
#include "ui/color_role.hpp"
#include "ui/disclaimer_view.hpp"
#include "ui/horizontal_rows.hpp"
#include "ui/keyboard_aware_padding.hpp"
#include "ui/view_helpers.hpp"

namespace tivaro {
namespace {

using namespace platform;
using detail::BackgroundMod;
using detail::FrameMod;
using detail::PaddingMod;

// All paddings of one node, added up edge by edge.
EdgeInsets paddingOf(const NodeHandle& node) {
  // With no PaddingMod the default-constructed insets come back unchanged, which the flush row
  // below expects to equal EdgeInsets{}.
  EdgeInsets sum;
  node.data().each<PaddingMod>([&](const PaddingMod& p) {
    sum.top += p.insets.top;
    sum.leading += p.insets.leading;
    sum.bottom += p.insets.bottom;
    sum.trailing += p.insets.trailing;
  });
  return sum;
}

TEST(ConditionallyHidden, HiddenKeepsTheViewInPlaceWhileRemovedTakesItOut) {
  struct Case {
    bool hidden, remove, exists, isHidden;
  };
  // Hiding alone keeps the node in the tree marked hidden, removing alone changes nothing, and
  // only both together take the node out.
  const Case cases[] = {
      {false, false, true, false},
      {false, true, true, false},
      {true, false, true, true},
      {true, true, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "hidden " << c.hidden << " remove " << c.remove);
    // A fresh host for each case, so no node from an earlier case can be found.
    testing::ModuleTestHost host;
    host.show(VStack({conditionallyHidden(Text("Fee"), c.hidden, c.remove), Text("Total")}));
    ASSERT_EQ(host.exists(byText("Fee")), c.exists);
    if (c.exists) {
      EXPECT_EQ(host.find(byText("Fee")).hidden(), c.isHidden);
    }
    // The sibling is never touched by the helper.
    EXPECT_FALSE(host.find(byText("Total")).hidden());
  }
}

// A screen whose own re-renders must not disturb the height listener of its content.
class MeasuredScreen final : public View {
 public:
  // The vector is owned by the test and outlives the screen; the screen only appends to it.
  explicit MeasuredScreen(std::vector<double>* heights) : heights_(heights) {}
  Node body() override {
    // The summary text includes the render count, so a rerender rebuilds it with new text but the
    // same identifier; the listener appends each new height, and readHeight writes the other
    // node's height into stored_.
    return VStack({onHeightChange(Text("Summary " + std::to_string(renders_.get())).accessibilityIdentifier("summary"),
                                  [heights = heights_](double h) { heights->push_back(h); }),
                   readHeight(Text("Other").accessibilityIdentifier("other"), bind(stored_))});
  }
  // Changing the state value is what triggers the re-render that the height test settles.
  void rerender() { renders_.set(renders_.get() + 1); }
  double stored() const { return stored_.get(); }

 private:
  std::vector<double>* heights_;
  State<int> renders_{this, 0};
  State<double> stored_{this, 0};
};

TEST(HeightListener, FiresOnlyWhenTheHeightChanges) {
  testing::ModuleTestHost host;
  std::vector<double> heights;
  auto screen = std::make_shared<MeasuredScreen>(&heights);
  host.show(screen);
  auto summary = host.find(byId("summary"));
  // Trace: 120 is recorded, 180 is recorded, 180 again is ignored, a width-only change is ignored,
  // 180 after the rerender is still ignored, and only the return to 120 is recorded.
  summary.reportSize({390, 120});
  summary.reportSize({390, 180});
  summary.reportSize({390, 180});
  summary.reportSize({300, 180});  // the width alone changed
  screen->rerender();
  host.settle();
  summary.reportSize({320, 180});
  EXPECT_EQ(heights, (std::vector<double>{120, 180}));
  summary.reportSize({320, 120});
  EXPECT_EQ(heights, (std::vector<double>{120, 180, 120}));

  host.find(byId("other")).reportSize({390, 44});
  // Reporting 44 on the other node lands in stored_ through the binding.
  EXPECT_DOUBLE_EQ(screen->stored(), 44);
}

TEST(KeyboardAwarePadding, FollowsTheKeyboardsShowAndHideNotifications) {
  testing::ModuleTestHost host;
  host.show(keyboardAwarePadding(Text("Form")));
  auto& center = NotificationCenter::defaultCenter();
  auto bottom = [&] { return paddingOf(host.find(byText("Form"))).bottom; };
  EXPECT_DOUBLE_EQ(bottom(), 0);

  // The end frame's last value, 336, becomes the bottom padding.
  center.post(kKeyboardWillShowNotification,
              NotificationUserInfo{{kKeyboardFrameEndUserInfoKey, ScreenRect{0, 508, 390, 336}}});
  host.settle();
  EXPECT_DOUBLE_EQ(bottom(), 336);

  // Nothing to read: no user information, no end frame, or an end frame that is no rectangle.
  center.post(kKeyboardWillShowNotification);
  center.post(kKeyboardWillShowNotification, NotificationUserInfo{});
  center.post(kKeyboardWillShowNotification, NotificationUserInfo{{kKeyboardFrameEndUserInfoKey, 250.0}});
  host.settle();
  // None of the three unreadable posts changes the padding, which stays at the last good value.
  EXPECT_DOUBLE_EQ(bottom(), 336);

  // The hide notification needs no user information to reset the padding to zero.
  center.post(kKeyboardWillHideNotification);
  host.settle();
  EXPECT_DOUBLE_EQ(bottom(), 0);
}

TEST(HorizontalTextView, InsetBy18PointsUnlessGivenAPaddingAndAlignsTheValueToTheTrailingEdge) {
  testing::ModuleTestHost host;
  host.show(VStack({
      HorizontalTextView("Fee", "3.99 USD", ColorRole::textSecondary, ColorRole::text).accessibilityIdentifier("default"),
      HorizontalTextView("Rate", "1 USD = 17.2 MXN", ColorRole::text, ColorRole::success, 0).accessibilityIdentifier("flush"),
  }));
  // The default inset is 18 on the leading and trailing edges; passing 0 as the fifth argument
  // leaves no padding at all.
  EXPECT_EQ(paddingOf(host.find(byId("default"))), (EdgeInsets{0, 18, 0, 18}));
  EXPECT_EQ(paddingOf(host.find(byId("flush"))), (EdgeInsets{}));
  EXPECT_EQ(host.find(byId("default")).data().propsAs<detail::StackProps>()->vAlignment, VAlign::top);

  EXPECT_EQ(host.find(byText("Fee")).foreground(), ViewColor(ColorRole::textSecondary));
  EXPECT_EQ(host.find(byText("Fee")).style()->name, "BodyText");
  const auto value = host.find(byText("1 USD = 17.2 MXN"));
  EXPECT_EQ(value.foreground(), ViewColor(ColorRole::success));
  EXPECT_EQ(value.modifier<detail::MultilineAlignmentMod>()->alignment, TextAlignment::trailing);
}

TEST(HorizontalButtonView, ShowsTheButtonOnlyWhenAskedAndCallsTheFunctionIfAny) {
  testing::ConfigurationScope configuration;  // registers the module's fonts
  testing::ModuleTestHost host;
  int taps = 0;
  host.show(VStack({
      HorizontalButtonView("Recipient", "Edit", false, [&] { ++taps; }).accessibilityIdentifier("titleOnly"),
      HorizontalButtonView("Account", "Change", true, [&] { ++taps; }),
      HorizontalButtonView("Card", "Add", true),
  }));
  // With the third argument false the row has no button node.
  EXPECT_EQ(host.find(byId("titleOnly")).findAll(byKind(NodeKind::button)).size(), 0u);
  EXPECT_EQ(host.find(byText("Recipient")).foreground(), ViewColor(ColorRole::text));
  EXPECT_EQ(host.find(byText("Recipient")).style()->name, "TitleSectionText");

  EXPECT_TRUE(host.tap(byText("Change")));
  EXPECT_EQ(taps, 1);
  // A row without a function still has a button the host can tap, but tapping it counts nothing.
  EXPECT_TRUE(host.tap(byText("Add")));  // no function: nothing happens
  EXPECT_EQ(taps, 1);

  const auto label = host.find(byText("Change"));
  EXPECT_EQ(label.foreground(), ViewColor(ColorRole::primary));
  EXPECT_EQ(label.font()->name, "SFProText-Bold");
  EXPECT_TRUE(label.style()->underline);
  // The button label is capped at a maximum width of 100.
  EXPECT_EQ(label.modifier<FrameMod>()->frame.maxWidth, 100);
}

TEST(CardDividerDisclaimer, DrawWithTheirSchemeRolesAndPaddings) {
  testing::ModuleTestHost host;
  host.show(VStack({
      CardView(Text("Card content")).accessibilityIdentifier("card"),
      CustomDivider(),
      DisclaimerView("Fees may apply"),
  }));
  const auto card = host.find(byId("card"));
  EXPECT_EQ(card.background(), ViewColor(ColorRole::foreground));
  // The card's background extends under every safe-area edge.
  EXPECT_EQ(card.modifier<BackgroundMod>()->ignoresSafeAreaEdges, Edge::all);
  EXPECT_EQ(card.data().propsAs<detail::StackProps>()->hAlignment, HAlign::leading);
  const auto content = host.find(byText("Card content"));
  // The content stretches to full width, aligned to the leading edge, and is padded 16 on each
  // side.
  EXPECT_EQ(content.modifier<FrameMod>()->frame, (Frame{.maxWidth = infinity, .alignment = Alignment::leading}));
  EXPECT_EQ(paddingOf(content), (EdgeInsets{16, 16, 16, 16}));

  const auto divider = host.find(byKind(NodeKind::divider));
  EXPECT_EQ(divider.background(), ViewColor(ColorRole::divider));
  // The divider is a 1-point-high bar in the divider role.
  EXPECT_EQ(divider.modifier<FrameMod>()->frame.height, 1);

  const auto disclaimer = host.find(byText("Fees may apply"));
  EXPECT_EQ(disclaimer.style()->name, "BodySmallText");
  EXPECT_EQ(disclaimer.foreground(), ViewColor(ColorRole::textSecondary));
  EXPECT_EQ(paddingOf(disclaimer), (EdgeInsets{16, 16, 16, 16}));
}

}  // namespace
}  // namespace tivaro
