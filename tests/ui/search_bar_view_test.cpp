/*
 * Tests SearchBarView over three Published strings: text, placeholder and selection. A tap on the
 * field clears text and selection and focuses it; a clear button shows while there is text and
 * sets the placeholder to the localized string; a constant bar cannot be edited, tapped or
 * cleared; and a bar on a newly shown sheet takes focus after a quarter second.
 * PlaceholderTextField is checked last: a tap only focuses it and its placeholder goes once text
 * is typed.
 */
#include "ui/search_bar_view.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/localization.hpp"
#include "platform/async/published.hpp"
#include "support/module_test_host.hpp"
#include "ui/color_role.hpp"
#include "ui/component_harness.hpp"
#include "ui/placeholder_text_field.hpp"

namespace tivaro {
namespace {

using namespace platform;

class SearchBarTest : public ::testing::Test {
 protected:
  void show(bool isTextConstant = false) {
    host.show(std::make_shared<testing::ComponentHarness>([this, isTextConstant] {
      // The three Published values are also handed to the harness; the tests set them and read the
      // view back without asking for a render.
      return SearchBarView(bind(text), bind(placeholder), bind(selection), isTextConstant).body();
    }, text, placeholder, selection));
  }
  bool showsFlag() {
    for (const auto& image : host.findAll(byKind(NodeKind::image))) {
      // Any image that is not a system image counts as the flag shown for a selection.
      if (!image.isSystemImage()) return true;
    }
    return false;
  }
  // The clear button is the only button the bar shows.
  bool showsClearButton() { return host.exists(byKind(NodeKind::button)); }
  NodeHandle field() { return host.find(byKind(NodeKind::textField)); }

  testing::ModuleTestHost host;
  Published<std::string> text{std::string()};
  // The placeholder starts as "Search banks", which the tap test expects to see again.
  Published<std::string> placeholder{std::string("Search banks")};
  Published<std::string> selection{std::string()};
};

TEST_F(SearchBarTest, ATapOnTheFieldStartsANewSearch) {
  show();
  text.set("Mexico");
  // A non-empty selection is what brings up the flag.
  selection.set("MEX");
  EXPECT_TRUE(showsFlag());
  EXPECT_TRUE(field().tap());
  EXPECT_EQ(text.get(), "");
  EXPECT_EQ(selection.get(), "");
  EXPECT_FALSE(showsFlag());
  EXPECT_TRUE(field().focused());
  EXPECT_TRUE(host.exists(byText("Search banks")));  // the placeholder is back
}

TEST_F(SearchBarTest, TheClearButtonShowsWithTextAndResetsThePlaceholder) {
  show();
  EXPECT_FALSE(showsClearButton());
  // Typing writes straight into the text binding.
  host.type(byKind(NodeKind::textField), "ba");
  EXPECT_EQ(text.get(), "ba");
  EXPECT_TRUE(showsClearButton());
  EXPECT_FALSE(host.exists(byText("Search banks")));

  selection.set("MEX");
  // Tapping clears text and selection even though a selection was set.
  host.tap(byKind(NodeKind::button));
  EXPECT_EQ(text.get(), "");
  EXPECT_EQ(selection.get(), "");
  EXPECT_EQ(placeholder.get(), localizedString("tvk_where_should_the_money_go"));
  EXPECT_FALSE(showsClearButton());
  EXPECT_EQ(host.find(byText(localizedString("tvk_where_should_the_money_go"))).foreground(),
            ViewColor(ColorRole::textSecondary));
}

TEST_F(SearchBarTest, AConstantBarCannotBeEditedTappedOrCleared) {
  text.set("Mexico");
  selection.set("MEX");
  // The values are set before showing, so the constant bar starts with them.
  show(true);
  EXPECT_FALSE(showsClearButton());
  // On a disabled field both tap and type report failure.
  EXPECT_FALSE(field().tap());
  EXPECT_FALSE(host.type(byKind(NodeKind::textField), "x"));
  host.advance(Duration(1.0));  // the automatic focus cannot take a disabled field either
  EXPECT_FALSE(field().focused());
  EXPECT_EQ(text.get(), "Mexico");
  EXPECT_EQ(selection.get(), "MEX");
  EXPECT_TRUE(showsFlag());
}

TEST_F(SearchBarTest, ABarOnANewlyShownSheetTakesFocusAfterAQuarterSecond) {
  Published<bool> showSheet{false};
  host.show(std::make_shared<testing::ComponentHarness>([this, &showSheet] {
    return Text("Home").sheet(bind(showSheet), [this] {
      return SearchBarView(bind(text), bind(placeholder), bind(selection), false).body();
    });
  }));
  showSheet.set(true);
  // Renders and settles so the sheet is on screen before the clock moves; focus then comes at 0.25
  // s, not at 0.2 s.
  host.setNeedsRender();
  host.settle();
  host.advance(Duration(0.2));
  EXPECT_FALSE(field().focused());
  host.advance(Duration(0.05));
  EXPECT_TRUE(field().focused());
}

TEST(PlaceholderTextField, ShowsItsPlaceholderWhileEmptyAndATapOnlyFocuses) {
  testing::ModuleTestHost host;
  auto text = Binding<std::string>::variable("");
  auto code = Binding<std::string>::variable("");
  host.show(std::make_shared<testing::ComponentHarness>([&] {
    return PlaceholderTextField(text, "Phone number", code, Binding<bool>::constant(false)).body();
  }));
  // The placeholder is drawn in the BodyText style.
  EXPECT_EQ(host.find(byText("Phone number")).style()->name, "BodyText");
  EXPECT_TRUE(host.tap(byKind(NodeKind::textField)));
  EXPECT_TRUE(host.find(byKind(NodeKind::textField)).focused());
  host.type(byKind(NodeKind::textField), "55");
  EXPECT_EQ(text.get(), "55");
  // The binding is a plain variable rather than a Published value, so a render is asked for before
  // the placeholder is checked.
  host.setNeedsRender();
  EXPECT_FALSE(host.exists(byText("Phone number")));
}

}  // namespace
}  // namespace tivaro
