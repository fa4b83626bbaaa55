#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/layout.hpp"
#include "platform/ui/test_host.hpp"
#include "platform/ui/view.hpp"
#include "support/module_fonts.hpp"

namespace tivaro::platform {
namespace {

using detail::layoutPlacementsReused;
using detail::layoutSizesComputed;
using tivaro::testing::registerModuleFonts;

const Rect kScreen{0, 0, 390, 844};

struct Row {
  std::string key;
  std::string title;
  std::string detail;
  double padding = 8;
};

std::vector<Row> rows(int count) {
  std::vector<Row> out;
  for (int i = 0; i < count; ++i) {
    out.push_back({"r" + std::to_string(i), "Recipient " + std::to_string(i), "Account ending " + std::to_string(1000 + i)});
  }
  return out;
}

// A list shaped like the module's: keyed rows of two texts, a spacer and a symbol, in a card in
// a scroll view.
Node list(const std::vector<Row>& rs, Font font = Font::named("SFProText-Regular", 16)) {
  std::vector<Node> items;
  for (const auto& r : rs) {
    items.push_back(HStack({.alignment = VAlign::center, .spacing = 16},
                           {VStack({.alignment = HAlign::leading, .spacing = 4}, {Text(r.title).bold(), Text(r.detail)}),
                            Spacer(), SystemImage("chevron.right").resizable().frame(20, 20)})
                        .padding(Edge::vertical, r.padding)
                        .identity(r.key));
  }
  return ScrollView(VStack({.alignment = HAlign::leading, .spacing = 0}, std::move(items))
                        .padding(16)
                        .background(Color::white()))
      .font(font);
}

// Every item's placement and text, in tree order.
void collect(const LayoutItem& item, std::vector<std::vector<Rect>>& levels, std::vector<TextMeasurement>& texts) {
  levels.push_back(item.levels);
  texts.push_back(item.text);
  for (const auto* c : item.children) collect(*c, levels, texts);
  for (const auto& [index, deco] : item.decorations) collect(*deco, levels, texts);
}

void expectSameLayout(const LayoutItem& a, const LayoutItem& b, const std::string& what) {
  std::vector<std::vector<Rect>> levelsA, levelsB;
  std::vector<TextMeasurement> textsA, textsB;
  collect(a, levelsA, textsA);
  collect(b, levelsB, textsB);
  ASSERT_EQ(levelsA.size(), levelsB.size()) << what;
  for (std::size_t i = 0; i < levelsA.size(); ++i) {
    EXPECT_EQ(levelsA[i], levelsB[i]) << what << ": item " << i;
    EXPECT_EQ(textsA[i].size.width, textsB[i].size.width) << what << ": item " << i;
    EXPECT_EQ(textsA[i].size.height, textsB[i].size.height) << what << ": item " << i;
    EXPECT_EQ(textsA[i].lineCount, textsB[i].lineCount) << what << ": item " << i;
  }
}

// A layout made against the one it replaces is exactly the layout made from nothing, whatever
// changed; and it works out sizes again only where something changed.
TEST(RetainedLayout, MatchesAFreshLayoutAndMeasuresOnlyWhatChanged) {
  registerModuleFonts();
  const auto before = rows(60);
  struct Case {
    const char* name;
    std::function<std::vector<Row>(std::vector<Row>)> change;
    bool local;  // the change stays in one row: most sizes come from the old layout
  };
  const Case cases[] = {
      {"nothing changed", [](auto r) { return r; }, true},
      {"a text deep in one row", [](auto r) {
         r[30].detail = "A much longer detail that wraps onto a second line of the row, and a third one as well";
         return r;
       }, true},
      {"a row's padding", [](auto r) {
         r[10].padding = 20;
         return r;
       }, true},
      {"a row removed", [](auto r) {
         r.erase(r.begin() + 5);
         return r;
       }, true},
      {"a row added", [](auto r) {
         r.insert(r.begin() + 7, Row{"new", "New recipient", "Account ending 9999"});
         return r;
       }, true},
      {"two rows swapped", [](auto r) {
         std::swap(r[3], r[40]);
         return r;
       }, true},
      {"every row", [](auto r) {
         for (auto& x : r) x.title += "!";
         return r;
       }, false},
  };
  {
    LayoutTree warm;  // fonts load on first use, and loading one starts measuring afresh
    warm.layout(warm.build(list(before)), kScreen);
  }
  for (const auto& c : cases) {
    const auto after = c.change(before);
    LayoutTree oldTree;
    LayoutItem& oldRoot = oldTree.build(list(before));
    oldTree.layout(oldRoot, kScreen);
    oldTree.releaseInputs();

    LayoutTree fresh;
    LayoutItem& freshRoot = fresh.build(list(after));
    const std::size_t a = layoutSizesComputed();
    fresh.layout(freshRoot, kScreen);
    const std::size_t freshSizes = layoutSizesComputed() - a;

    LayoutTree retained;
    LayoutItem& retainedRoot = retained.build(list(after));
    const std::size_t b = layoutSizesComputed();
    retained.layout(retainedRoot, kScreen, Alignment::center, std::nullopt, &oldRoot);
    const std::size_t retainedSizes = layoutSizesComputed() - b;

    expectSameLayout(retainedRoot, freshRoot, c.name);
    if (c.local) {
      EXPECT_LT(retainedSizes * 5, freshSizes) << c.name;
    } else {
      EXPECT_LE(retainedSizes, freshSizes) << c.name;
    }
  }
}

// A tree that took its whole placement from the old layout, laid out again at another size
// without it (as a picture of the root at its ideal size is), comes out as a fresh layout: items a
// stack flattened away (the groups) get the union of what they hold again.
TEST(RetainedLayout, ATreeLaidOutAgainWithoutItsOldLayoutMatchesAFreshOne) {
  registerModuleFonts();
  auto grouped = [] {
    std::vector<Node> items;
    for (int i = 0; i < 12; ++i) {
      items.push_back(HStack({Group({Text("Recipient " + std::to_string(i)), Text("A detail that wraps when narrow")}),
                              Spacer()})
                          .identity("r" + std::to_string(i)));
    }
    return VStack({.alignment = HAlign::leading}, std::move(items)).padding(16);
  };
  LayoutTree oldTree;
  LayoutItem& oldRoot = oldTree.build(grouped());
  oldTree.layout(oldRoot, kScreen);
  oldTree.releaseInputs();

  LayoutTree tree;
  LayoutItem& root = tree.build(grouped());
  const std::size_t placed = layoutPlacementsReused();
  tree.layout(root, kScreen, Alignment::center, std::nullopt, &oldRoot);
  ASSERT_GT(layoutPlacementsReused(), placed);  // the whole tree took its old placement

  const Rect narrow{0, 0, 200, 844};
  tree.layout(root, narrow, Alignment::topLeading);
  LayoutTree fresh;
  LayoutItem& freshRoot = fresh.build(grouped());
  fresh.layout(freshRoot, narrow, Alignment::topLeading);
  expectSameLayout(root, freshRoot, "laid out again");
}

// A look the whole list inherits reaches every row: nothing of the old layout is taken.
TEST(RetainedLayout, AnInheritedFontChangeLaysEverythingOutAgain) {
  registerModuleFonts();
  const auto rs = rows(20);
  LayoutTree oldTree;
  LayoutItem& oldRoot = oldTree.build(list(rs));
  oldTree.layout(oldRoot, kScreen);

  const Font larger = Font::named("SFProText-Regular", 22);
  LayoutTree fresh;
  LayoutItem& freshRoot = fresh.build(list(rs, larger));
  fresh.layout(freshRoot, kScreen);
  LayoutTree retained;
  LayoutItem& retainedRoot = retained.build(list(rs, larger));
  const std::size_t placed = layoutPlacementsReused();
  retained.layout(retainedRoot, kScreen, Alignment::center, std::nullopt, &oldRoot);

  EXPECT_EQ(layoutPlacementsReused(), placed);
  expectSameLayout(retainedRoot, freshRoot, "larger font");
  EXPECT_GT(retainedRoot.children[0]->frame().height, oldRoot.children[0]->frame().height);
}

// A screen whose rows keep their own state: tapping one changes that row alone.
class ExpandableRows final : public View {
 public:
  explicit ExpandableRows(int count) : count_(count) {}
  Node body() override {
    std::vector<Node> items;
    for (int i = 0; i < count_; ++i) {
      const bool open = expanded_.get() == i;
      const std::string name = "Row " + std::to_string(i);
      items.push_back(Button([this, i] { expanded_.set(expanded_.get() == i ? -1 : i); },
                             VStack({.alignment = HAlign::leading, .spacing = 4},
                                    {Text(name), If(open, Text("Details of " + name).accessibilityIdentifier("details"))}))
                          .frame({.maxWidth = infinity, .alignment = Alignment::leading})
                          .accessibilityIdentifier("row" + std::to_string(i))
                          .identity("row" + std::to_string(i)));
    }
    if (removed_.get()) items.erase(items.begin());
    return ScrollView(VStack({.alignment = HAlign::leading, .spacing = 0}, std::move(items))
                          .onSizeChange([this](Size s) { lastSize = s; }));
  }
  void removeFirst() { removed_.set(true); }
  Size lastSize;

 private:
  int count_;
  State<int> expanded_{this, -1};
  State<bool> removed_{this, false};
};

TEST(RetainedLayout, AHostReusesTheRowsAStateChangeDidNotTouch) {
  registerModuleFonts();
  TestHost host;
  host.setReportsMeasuredSizes(true);
  auto view = std::make_shared<ExpandableRows>(200);
  host.show(view);
  const Rect row3 = host.find(byId("row3")).frame();
  const Rect row5 = host.find(byId("row5")).frame();
  const Rect row6 = host.find(byId("row6")).frame();

  const std::size_t sizes = layoutSizesComputed();
  const std::size_t placed = layoutPlacementsReused();
  ASSERT_TRUE(host.tap(byId("row5")));
  // The opened row grows and shows its details below its name; the rows after it move down by
  // as much; those before it stay.
  const Rect opened = host.find(byId("row5")).frame();
  EXPECT_TRUE(host.exists(byText("Details of Row 5")));
  const Rect details = host.find(byId("details")).frame();
  EXPECT_GT(opened.height, row5.height);
  EXPECT_GE(details.y, opened.y + row5.height);
  EXPECT_DOUBLE_EQ(host.find(byId("row6")).frame().y, row6.y + opened.height - row5.height);
  EXPECT_EQ(host.find(byId("row3")).frame(), row3);
  // One row's sizes were worked out again, not two hundred; the rows above it kept their placement.
  EXPECT_LT(layoutSizesComputed() - sizes, 200u);
  EXPECT_GE(layoutPlacementsReused() - placed, 5u);

  // The first row goes: the rest move up by its height and the list shrinks with them.
  const double listHeight = view->lastSize.height;
  view->removeFirst();
  host.settle();
  EXPECT_FALSE(host.exists(byId("row0")));
  EXPECT_DOUBLE_EQ(host.find(byId("row3")).frame().y, row3.y - (row6.y - row5.y));
  EXPECT_LT(view->lastSize.height, listHeight);
  // Closing the row puts everything back where a fresh screen has it.
  ASSERT_TRUE(host.tap(byId("row5")));
  TestHost freshHost;
  freshHost.setReportsMeasuredSizes(true);
  auto freshView = std::make_shared<ExpandableRows>(200);
  freshView->removeFirst();
  freshHost.show(freshView);
  for (const char* id : {"row1", "row3", "row5", "row6", "row199"}) {
    EXPECT_EQ(host.find(byId(id)).frame(), freshHost.find(byId(id)).frame()) << id;
  }
}

}  // namespace
}  // namespace tivaro::platform
