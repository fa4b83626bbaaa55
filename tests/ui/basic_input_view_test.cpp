/*
 * Tests the search input and the basic input view on the module's test host. The search field
 * reports its text after each keystroke and deletion, and starts empty when placed again. The
 * basic input's outline follows focus. A lone right icon adds no leading icon and leaves the
 * placeholder empty.
 */
#include "ui/basic_input_view.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/localization.hpp"
#include "platform/ui/node_data.hpp"
#include "support/module_test_host.hpp"
#include "ui/color_role.hpp"
#include "ui/component_harness.hpp"
#include "ui/search_input_view.hpp"

namespace tivaro {
namespace {

using namespace platform;

NodeHandle field(ViewHost& host) { return host.find(byKind(NodeKind::textField)); }

TEST(SearchInputView, ReportsEveryKeystrokeAndStartsEmptyWhenPlacedAgain) {
  testing::ModuleTestHost host;
  std::vector<std::string> searches;
  bool shown = true;
  host.show(std::make_shared<testing::ComponentHarness>([&] {
    // Wrapped in If so the test can remove the input and place it again by flipping shown.
    return If(shown, SearchInputView([&](const std::string& text) { searches.push_back(text); }));
  }));
  EXPECT_EQ(field(host).placeholder(), localizedString("tvk_search"));
  EXPECT_EQ(host.find(byKind(NodeKind::image)).imageName(), "magnifyingglass");

  host.type(byKind(NodeKind::textField), "abc");
  host.deleteBackward(byKind(NodeKind::textField), 3);
  // Each of the three keystrokes and three deletions reports the whole text, ending with the empty
  // string.
  EXPECT_EQ(searches, (std::vector<std::string>{"a", "ab", "abc", "ab", "a", ""}));

  host.type(byKind(NodeKind::textField), "x");
  // Typing "x" gives the seventh report; a render with shown false removes the input, and
  // rendering it again places a new one.
  shown = false;
  host.setNeedsRender();
  host.settle();
  shown = true;
  host.setNeedsRender();
  EXPECT_EQ(field(host).text(), "");
  EXPECT_EQ(searches.size(), 7u);  // a new input reports nothing until typed into
}

TEST(BasicInputView, TheOutlineFollowsFocus) {
  testing::ModuleTestHost host;
  host.show(std::make_shared<testing::ComponentHarness>(
      [] { return BasicInputView("Name", std::nullopt, std::nullopt, nullptr); }));
  auto outline = [&] {
    // The outline is the shape in the overlay on the input's horizontal stack; the pair is its
    // stroke colour and width.
    const auto* overlay = host.find(byKind(NodeKind::hstack)).modifier<detail::OverlayMod>();
    const auto* shape = overlay->content->data().propsAs<detail::ShapeProps>();
    return std::make_pair(*shape->strokeColor, shape->stroke.width);
  };
  EXPECT_EQ(outline(), std::make_pair(ViewColor(ColorRole::inputLine), 1.0));
  EXPECT_TRUE(host.tap(byKind(NodeKind::textField)));
  EXPECT_EQ(outline(), std::make_pair(ViewColor(ColorRole::primary), 2.0));
  // Hiding the keyboard ends focus, which brings back the 1-point input-line outline.
  host.hideKeyboard();
  EXPECT_EQ(outline(), std::make_pair(ViewColor(ColorRole::inputLine), 1.0));
}

TEST(BasicInputView, OnlyARightIconReservesNoLeadingSpace) {
  testing::ModuleTestHost host;
  host.show(BasicInputView(std::nullopt, std::nullopt, "chevron.down", nullptr));
  ASSERT_EQ(host.count(byKind(NodeKind::image)), 1u);
  const auto icon = host.find(byKind(NodeKind::image));
  EXPECT_EQ(icon.imageName(), "chevron.down");
  EXPECT_EQ(icon.foreground(), ViewColor(ColorRole::icon));
  // The last frame modifier is the icon's 20 by 20 top-leading box.
  const auto* box = icon.data().last<detail::FrameMod>();
  EXPECT_EQ(box->frame.width, 20);
  EXPECT_EQ(box->frame.height, 20);
  EXPECT_EQ(box->frame.alignment, Alignment::topLeading);
  EXPECT_EQ(field(host).placeholder(), "");
}

}  // namespace
}  // namespace tivaro
