/*
 * Tests the toast bound to a Published optional string. Setting a new text shows the toast with a
 * light haptic and schedules clearing after 1.6 s; setting the same text again changes nothing, a
 * different text restarts the time, and the close button clears at once and cancels the timer. A
 * text already bound before the first appearance gets no haptic and no timer, and the toast sits
 * 200 points above the bottom of the fixed screen.
 */
#include "ui/toast.hpp"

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
#include "ui/main_screen.hpp"

namespace tivaro {
namespace {

using namespace platform;

class ReceiptScreen final : public View {
 public:
  explicit ReceiptScreen(std::optional<std::string> initial = std::nullopt) : message(std::move(initial)) {
    // Watching the message makes each set re-render the toast.
    watch(message);
  }
  Node body() override { return toast(Text("Receipt"), bind(message)); }
  Published<std::optional<std::string>> message;
};

class ToastTest : public ::testing::Test {
 protected:
  void show(std::optional<std::string> initial = std::nullopt) {
    screen = std::make_shared<ReceiptScreen>(std::move(initial));
    host.show(screen);
  }
  void set(std::optional<std::string> text) {
    screen->message.set(std::move(text));
    // Settling lets the change play its haptic and schedule its timer before the test checks.
    host.settle();
  }
  std::size_t impacts() {
    std::size_t n = 0;
    // Only light haptics are counted.
    for (auto style : host.recording().haptics->played()) n += style == HapticStyle::light ? 1 : 0;
    return n;
  }
  // The toast's close button is the only button, so its presence means the toast is up.
  bool toastShown() { return host.exists(byKind(NodeKind::button)); }

  // A fixed 390 by 844 screen, which the toast's offset is measured from.
  ScopedMainScreenSize screenSize{Size{390, 844}};
  testing::ConfigurationScope configuration;
  testing::ModuleTestHost host;
  std::shared_ptr<ReceiptScreen> screen;
};

TEST_F(ToastTest, ATextShowsTheToastWithAnImpactAndClearsItselfAfterOnePointSixSeconds) {
  show();
  EXPECT_FALSE(toastShown());
  set("Saved to Photos");
  EXPECT_TRUE(host.exists(byText("Saved to Photos")));
  EXPECT_EQ(host.find(byText("Saved to Photos")).foreground(), ViewColor(ColorRole::buttonText));
  EXPECT_EQ(impacts(), 1u);

  host.advance(Duration(1.59));
  EXPECT_EQ(screen->message.get(), "Saved to Photos");
  host.advance(Duration(0.01));
  // 1.59 s still shows it and 1.60 s clears it.
  EXPECT_EQ(screen->message.get(), std::nullopt);
  EXPECT_FALSE(toastShown());
  // Clearing is a change too: one more impact, and a task that later finds nothing to clear.
  EXPECT_EQ(impacts(), 2u);
  host.advance(Duration(5));
  EXPECT_EQ(impacts(), 2u);
  EXPECT_EQ(host.scheduler().pendingCount(), 0u);
}

TEST_F(ToastTest, ANewTextRestartsTheTimeAndTheSameTextChangesNothing) {
  show();
  set("Copied");
  host.advance(Duration(1.0));
  set("Copied");  // unchanged: no impact, no restart
  EXPECT_EQ(impacts(), 1u);
  set("Reference copied");
  EXPECT_EQ(impacts(), 2u);
  // The new text replaces the old one at once.
  EXPECT_FALSE(host.exists(byText("Copied")));
  host.advance(Duration(1.59));  // 2.59 s after the first text: the first timer was replaced
  EXPECT_EQ(screen->message.get(), "Reference copied");
  host.advance(Duration(0.02));
  // The restarted timer clears at 1.0 + 1.6 = 2.6 s, between 2.59 and 2.61.
  EXPECT_EQ(screen->message.get(), std::nullopt);
}

TEST_F(ToastTest, TheCloseButtonClearsAtOnceAndCancelsTheTimer) {
  show();
  set("Copied");
  host.advance(Duration(1.0));
  EXPECT_TRUE(host.tap(byKind(NodeKind::button)));
  // The tap at 1.0 s clears at once.
  EXPECT_EQ(screen->message.get(), std::nullopt);
  EXPECT_FALSE(toastShown());
  // A text set now lives its full 1.6 s: the cancelled timer does not cut it short at 1.6 s.
  set("Again");
  host.advance(Duration(1.59));
  EXPECT_EQ(screen->message.get(), "Again");
  host.advance(Duration(0.02));
  EXPECT_EQ(screen->message.get(), std::nullopt);
}

TEST_F(ToastTest, ATextBoundBeforeTheFirstAppearanceStaysWithoutATimer) {
  show("Already there");
  host.advance(Duration(10));
  EXPECT_TRUE(host.exists(byText("Already there")));
  // No change was ever seen, so there is no haptic, and the text stays after 10 s.
  EXPECT_EQ(impacts(), 0u);
}

TEST_F(ToastTest, SitsTwoHundredPointsAboveTheBottomOverContentThatFillsTheSpace) {
  show("Saved");
  const auto* offset = host.find(byKind(NodeKind::vstack)).modifier<detail::OffsetMod>();
  ASSERT_NE(offset, nullptr);
  // 844 screen height minus 200 points gives 644.
  EXPECT_DOUBLE_EQ(offset->y, 644);
  const auto* frame = host.find(byText("Receipt")).modifier<detail::FrameMod>();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->frame.maxWidth, infinity);
  // The content is framed to fill all the space it is offered.
  EXPECT_EQ(frame->frame.maxHeight, infinity);
}

}  // namespace
}  // namespace tivaro
