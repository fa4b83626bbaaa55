/*
 * Renders AlertView and AlertViewButton in a ModuleTestHost and checks the nodes each alert type
 * produces. The fixture reads the alert's box as the first hstack, the border as the first shape
 * node's stroke colour, and counts text nodes to see which rows appear. Table cases cover, per
 * AlertType, the icon, whether it is a system symbol, the icon, background and border colours, and
 * the button title colour for an optional type. One test fills title, message, list and actions to
 * check the style and colour each row gets.
 */
#include "ui/inline_alert.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/node_data.hpp"
#include "support/configuration_scope.hpp"
#include "support/module_test_host.hpp"
#include "ui/color_role.hpp"

namespace tivaro {
namespace {

using namespace platform;

class InlineAlertTest : public ::testing::Test {
 protected:
  // The alert's box: the row behind which its background is drawn.
  NodeHandle box() { return host.find(byKind(NodeKind::hstack)); }
  // A shape without stroke yields nullopt, which never equals a case's border, so even the neutral
  // alert must stroke its shape, with the clear colour.
  std::optional<ViewColor> borderColor() {
    const auto* shape = host.find(byKind(NodeKind::shape)).data().propsAs<detail::ShapeProps>();
    return shape ? shape->strokeColor : std::nullopt;
  }
  std::size_t textCount() { return host.count(byKind(NodeKind::text)); }

  testing::ConfigurationScope configuration;
  testing::ModuleTestHost host;
};

TEST_F(InlineAlertTest, EachTypeHasItsIconColoursAndBorder) {
  struct Case {
    AlertType type;
    std::string icon;
    bool systemSymbol;
    ColorRole iconColor;
    ColorRole background;
    ViewColor border;
  };
  const std::vector<Case> cases = {
      {AlertType::danger, "exclamationmark.circle", true, ColorRole::danger, ColorRole::dangerLight, ColorRole::danger},
      {AlertType::success, "checkmark-circle", false, ColorRole::success, ColorRole::background, ColorRole::success},
      {AlertType::neutral, "info-circle", false, ColorRole::primary, ColorRole::background, ViewColor::clear()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.icon);
    // Each case shows the same message so the text colour check at the end applies to all three
    // types.
    host.show(AlertView({.message = "Notice", .type = c.type}));
    auto icon = host.find(byKind(NodeKind::image));
    EXPECT_EQ(icon.imageName(), c.icon);
    EXPECT_EQ(icon.isSystemImage(), c.systemSymbol);
    EXPECT_EQ(icon.foreground(), ViewColor(c.iconColor));
    if (!c.systemSymbol) {
      // Bundle images are drawn as templates, so the icon colour tints them.
      EXPECT_EQ(icon.data().propsAs<detail::ImageProps>()->rendering, ImageRendering::asTemplate);
    }
    EXPECT_EQ(box().background(), ViewColor(c.background));
    EXPECT_EQ(borderColor(), c.border);
    EXPECT_EQ(host.find(byText("Notice")).foreground(), ViewColor(ColorRole::textSecondary));
  }
}

TEST_F(InlineAlertTest, RowsAppearOnlyForTheFieldsGivenInTheirStyles) {
  host.show(AlertView({.type = AlertType::danger}));
  // With neither title, message nor list there are no text nodes at all.
  EXPECT_EQ(textCount(), 0u);  // only the icon in its box
  EXPECT_TRUE(host.exists(byKind(NodeKind::image)));

  int taps = 0;
  host.show(AlertView({.title = "Check your details",
                       .message = "A long message that wraps onto further lines instead of being cut short",
                       .list = std::vector<std::string>{"Name", "Name", "Address"},
                       .type = AlertType::success,
                       .actions = AlertViewButton([&] { ++taps; }, "Fix it")}));
  auto title = host.find(byText("Check your details"));
  EXPECT_EQ(title.style()->name, "BodySmallImportantText");
  EXPECT_EQ(title.foreground(), ViewColor(ColorRole::text));
  auto message = host.find(byTextContaining("A long message"));
  EXPECT_EQ(message.style()->name, "BodySmallText");
  // No line limit, so a long message wraps instead of being cut.
  EXPECT_EQ(message.lineLimit(), std::nullopt);
  // Equal items both show; every item has its bullet, all in the text colour.
  EXPECT_EQ(host.count(byText("•")), 3u);
  EXPECT_EQ(host.count(byText("Name")), 2u);
  EXPECT_EQ(host.find(byText("Address")).foreground(), ViewColor(ColorRole::text));
  EXPECT_TRUE(host.tap(byText("Fix it")));
  EXPECT_EQ(taps, 1);

  // An empty list adds no rows, the same as leaving the list out.
  host.show(AlertView({.list = std::vector<std::string>{}, .type = AlertType::neutral}));
  EXPECT_EQ(textCount(), 0u);
}

TEST_F(InlineAlertTest, AlertButtonTitleColourFollowsItsType) {
  struct Case {
    std::optional<AlertType> type;
    ColorRole color;
  };
  // No type gives the same secondary colour as neutral.
  const std::vector<Case> cases = {{std::nullopt, ColorRole::textSecondary},
                                   {AlertType::neutral, ColorRole::textSecondary},
                                   {AlertType::danger, ColorRole::danger},
                                   {AlertType::success, ColorRole::success}};
  for (const auto& c : cases) {
    // Declared inside the loop, so each case starts counting from zero.
    int taps = 0;
    host.show(AlertViewButton([&] { ++taps; }, "Try again", c.type, SystemImage("arrow.clockwise")));
    EXPECT_EQ(host.find(byText("Try again")).foreground(), ViewColor(c.color));
    // The button's row sits on the foreground role whatever its type.
    EXPECT_EQ(host.find(byKind(NodeKind::hstack)).background(), ViewColor(ColorRole::foreground));
    EXPECT_TRUE(host.exists(byKind(NodeKind::image)));  // the icon before the title
    EXPECT_TRUE(host.tap(byText("Try again")));
    EXPECT_EQ(taps, 1);
  }
}

}  // namespace
}  // namespace tivaro
