/*
 * Checks the layout engine at three levels: `measure` sizes a node for a given proposal, a
 * TestHost lays out a shown tree on its 390 by 844 screen and answers frame queries by
 * accessibility identifier, and `measureText` and `resolveFace` measure text directly. Sizes the
 * tests expect are added up from fixed boxes, default spacing and padding. The text tests need the
 * module fonts registered first, so named faces resolve to their own metrics. The last group
 * checks that measured sizes reach `onSizeChange` listeners: once per real change when the host
 * reports measured sizes, and only through `reportSize` when it does not.
 */
#include "platform/ui/layout.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/async/published.hpp"
#include "platform/ui/node_data.hpp"
#include "platform/ui/test_host.hpp"
#include "platform/ui/text_layout.hpp"
#include "platform/ui/view.hpp"
#include "support/module_fonts.hpp"

namespace tivaro::platform {
namespace {

using tivaro::testing::registerModuleFonts;

// Used both in `measureText` calls and on shown Text nodes, so widths measured directly can be
// compared with the host's layout.
Font body() { return Font::named("SFProText-Regular", 17); }

// The fixed frame makes the rectangle ignore any proposal, which is what lets the expected sizes
// below be added up by hand.
Node box(double w, double h) { return Rectangle().frame(w, h); }

// One row of the size table: the name is printed when the row fails, so rows can share the same
// node.
struct SizeCase {
  const char* name;
  Node node;
  // An empty ProposedSize asks for the ideal size instead of offering room, as the spacer row
  // shows.
  ProposedSize proposal;
  Size expected;
};

TEST(Layout, ChoosesSizesByProposal) {
  const ProposedSize screen(Size{390, 844});
  // Worked sums: the first row is 100 + 2·16 = 132 wide and 20 + 10 + 30 + 2·16 = 92 high; default
  // spacing gives 3·10 + 2·8 = 46; the ideal-size spacer row is 40 + 8 + 8 (the spacer's minimum)
  // + 8 + 30 = 94; negative padding gives 100 − 2·10 = 80; hidden keeps 20 + 30 + 10 = 60, removed
  // gives 20 + 10 = 30; empty and false If children add neither height nor spacing, so 20 + 8 + 10
  // = 38; a group's children each take spacing, so 3·5 + 2·2 = 19.
  const SizeCase cases[] = {
      {"vertical stack: children, spacing and padding",
       VStack({.spacing = 10}, {box(100, 20), box(50, 30)}).padding(16), screen, {132, 92}},
      {"vertical stack: default spacing of 8", VStack({box(10, 10), box(10, 10), box(10, 10)}), screen, {10, 46}},
      {"horizontal stack with a flexible spacer takes the whole width",
       HStack({box(40, 10), Spacer(), box(30, 20)}), screen, {390, 20}},
      {"a spacer alone in a stack keeps its minimum when ideal sizes are asked",
       HStack({box(40, 10), Spacer(), box(30, 20)}), ProposedSize{}, {40 + 8 + 8 + 8 + 30, 20}},
      {"frame with max width infinity takes what is offered",
       box(10, 10).frame({.maxWidth = infinity}), screen, {390, 10}},
      {"frame with min width grows a small view", box(10, 10).frame({.minWidth = 100}), screen, {100, 10}},
      {"frame with max width bounds a greedy view", Rectangle().frame({.maxWidth = 120}), screen, {120, 844}},
      {"fixed frame", Rectangle().frame(22, 22), screen, {22, 22}},
      {"negative padding shrinks", box(100, 100).padding(Edge::horizontal, -10), screen, {80, 100}},
      {"layered stack takes the largest child", ZStack({box(100, 20), box(30, 60)}), screen, {100, 60}},
      {"background takes its view's size", box(50, 20).background(Rectangle()), screen, {50, 20}},
      {"overlay does not grow its view", box(50, 20).overlay(box(200, 200)), screen, {50, 20}},
      {"hidden keeps its space", VStack({.spacing = 0}, {box(10, 20), box(10, 30).hidden(), box(10, 10)}), screen,
       {10, 60}},
      {"removed takes none", VStack({.spacing = 0}, {box(10, 20), box(10, 30).removed(), box(10, 10)}), screen,
       {10, 30}},
      {"empty views take no spacing", VStack({box(10, 20), EmptyView(), If(false, box(5, 5)), box(10, 10)}), screen,
       {10, 38}},
      {"groups give their children to the stack", HStack({.spacing = 2}, {Group({box(5, 5), box(5, 5)}), box(5, 5)}),
       screen, {19, 5}},
      {"a scroll view takes the proposal, whatever its content",
       ScrollView(VStack({box(10, 2000)})), screen, {390, 844}},
      {"an empty stack is empty", VStack({}), screen, {0, 0}},
  };
  for (const auto& c : cases) {
    // The row name is streamed into the failure message so a single loop still shows which row
    // broke.
    EXPECT_EQ(measure(c.node, c.proposal), c.expected) << c.name;
  }
}

TEST(Layout, PlacesChildrenByAlignmentSpacingAndPadding) {
  TestHost host;
  host.show(VStack({.alignment = HAlign::leading, .spacing = 10},
                   {box(100, 20).accessibilityIdentifier("a"), box(50, 30).accessibilityIdentifier("b")})
                .padding(16)
                .accessibilityIdentifier("stack"));
  // The screen centres its content.
  const Rect stack = host.find(byId("stack")).frame();
  // The 132 by 92 stack from the size table, centred on the screen: x = (390 − 132) / 2 = 129 and
  // y = (844 − 92) / 2 = 376.
  EXPECT_EQ(stack, (Rect{(390 - 132) / 2.0, (844 - 92) / 2.0, 132, 92}));
  // Leading alignment puts each child at the padding's left edge; the second child's y adds the
  // first child's height of 20 and the spacing of 10.
  EXPECT_EQ(host.find(byId("a")).frame(), (Rect{stack.x + 16, stack.y + 16, 100, 20}));
  EXPECT_EQ(host.find(byId("b")).frame(), (Rect{stack.x + 16, stack.y + 16 + 20 + 10, 50, 30}));
}

TEST(Layout, SpacerPushesSiblingsToTheEdges) {
  TestHost host;
  host.show(HStack({box(40, 10).accessibilityIdentifier("first"), Spacer(), box(30, 20).accessibilityIdentifier("last")})
                .padding(Edge::horizontal, 24));
  EXPECT_EQ(host.find(byId("first")).frame().x, 24);
  // The spacer takes all the width left between the two boxes, so the last box ends at the right
  // padding edge.
  EXPECT_EQ(host.find(byId("last")).frame().maxX(), 390 - 24);
  // Centred on the cross axis.
  EXPECT_EQ(host.find(byId("first")).frame().y, host.find(byId("last")).frame().y + 5);
}

TEST(Layout, FrameAlignsItsContent) {
  TestHost host;
  host.show(VStack({VStack({box(20, 10).accessibilityIdentifier("l")})
                        .frame({.maxWidth = infinity, .alignment = Alignment::leading})
                        .accessibilityIdentifier("frame"),
                    VStack({box(20, 10).accessibilityIdentifier("t")})
                        .frame({.maxWidth = infinity, .alignment = Alignment::trailing})}));
  // Without the `maxWidth = infinity` frame the inner stack would only be as wide as its 20-point
  // box and alignment would have nothing to do.
  EXPECT_EQ(host.find(byId("frame")).frame().width, 390);
  EXPECT_EQ(host.find(byId("l")).frame().x, 0);
  EXPECT_EQ(host.find(byId("t")).frame().maxX(), 390);
}

TEST(Layout, ScrollViewLeavesItsContentItsFullHeight) {
  TestHost host;
  std::vector<Node> rows;
  // Twenty 50-point rows with spacing 4 make content far taller than the 844-point screen.
  for (int i = 0; i < 20; ++i) rows.push_back(box(100, 50));
  host.show(ScrollView(VStack({.spacing = 4}, rows).accessibilityIdentifier("content")).accessibilityIdentifier("scroll"));
  EXPECT_EQ(host.find(byId("scroll")).frame(), (Rect{0, 0, 390, 844}));
  const Rect content = host.find(byId("content")).frame();
  // 20·50 + 19·4 = 1076 points: the scroll view proposes no height limit, so the stack keeps every
  // row.
  EXPECT_EQ(content.height, 20 * 50 + 19 * 4);
  EXPECT_EQ(content.y, 0);  // starts at the top, runs past the bottom
}

// Content at least as tall as the viewport: a spacer in it puts the footer at the bottom while
// the content is short, and taller content keeps its own height.
TEST(Layout, AMinimumHeightInsideAScrollViewIsOfferedToTheContent) {
  // One body height fits on the screen and one runs past it, so both branches of the check below
  // are exercised.
  for (const double bodyHeight : {100.0, 1500.0}) {
    SCOPED_TRACE(bodyHeight);
    TestHost host;
    // Spacing is 0, so the only gap the spacer can add beyond its minimum comes from the 844-point
    // minimum height.
    host.show(ScrollView(VStack({.spacing = 0}, {box(100, bodyHeight).accessibilityIdentifier("body"), Spacer(),
                                                 box(100, 50).accessibilityIdentifier("footer")})
                             .frame({.minHeight = 844})
                             .accessibilityIdentifier("content")));
    const Rect footer = host.find(byId("footer")).frame();
    EXPECT_EQ(host.find(byId("body")).frame().y, 0);
    if (bodyHeight < 844) {
      // Short content is stretched to the minimum height, so the spacer grows and the footer ends
      // exactly at the viewport's bottom.
      EXPECT_EQ(footer.maxY(), 844);
    } else {
      // 1500 + 50 + 8 exceeds 844, so the minimum height has no effect and the spacer shrinks to
      // its 8-point minimum.
      EXPECT_EQ(footer.y, bodyHeight + 8);  // the spacer's minimum
    }
  }
}

// ---- text

class TextLayoutTest : public ::testing::Test {
 protected:
  // Registering the module fonts before each test lets named faces such as the bold and regular
  // ones resolve to the bundled files instead of a fallback.
  void SetUp() override { registerModuleFonts(); }
};

TEST_F(TextLayoutTest, ModuleFontsComeFromTheResourcesAndMissingOnesFallBack) {
  const ResolvedFace module = resolveFace(Font::named("SFProText-Bold", 17));
  EXPECT_TRUE(module.fromModule) << module.file;
  EXPECT_NE(module.file.find("SF-Pro-Text-Bold.otf"), std::string::npos) << module.file;

  // An unknown name still resolves to some face, just not a module one, so measuring never fails
  // for lack of a font.
  const ResolvedFace missing = resolveFace(Font::named("NoSuchFont-Bold", 17));
  EXPECT_FALSE(missing.fromModule) << missing.file;
  EXPECT_FALSE(missing.file.empty());
  EXPECT_FALSE(resolveFace(Font::system(17)).fromModule);

  // A registered face is drawn with its own metrics: bold text is wider than regular.
  TextLook regular;
  regular.font = body();
  TextLook bold = regular;
  bold.font = Font::named("SFProText-Bold", 17);
  EXPECT_GT(measureText("Send money", {}, bold, std::nullopt).size.width,
            measureText("Send money", {}, regular, std::nullopt).size.width);
}

TEST_F(TextLayoutTest, LongTextWrapsToTheExpectedLineCount) {
  TextLook look;
  look.font = body();
  const double word = measureText("transfer", {}, look, std::nullopt).size.width;
  const double two = measureText("transfer transfer", {}, look, std::nullopt).size.width;
  // The width of one space is derived from the two measurements: two words and a space, minus two
  // words.
  const double space = two - 2 * word;
  const double lineHeight = measureText("transfer", {}, look, std::nullopt).size.height;
  // These are ASSERTs because every width built below depends on them; a zero would give
  // zero-width frames and meaningless line counts.
  ASSERT_GT(word, 0);
  ASSERT_GT(space, 0);

  struct Case {
    int words;
    int perLine;  // the width is chosen to hold this many words
    int lines;
  };
  for (const Case c : {Case{1, 1, 1}, Case{6, 3, 2}, Case{7, 3, 3}, Case{12, 4, 3}, Case{10, 10, 1}}) {
    std::string text;
    for (int i = 0; i < c.words; ++i) text += i ? " transfer" : "transfer";
    // Room for perLine words and their spaces plus half a space, so perLine + 1 words never fit;
    // for example, 7 words at 3 a line wrap as 3, 3, 1, giving 3 lines.
    const double width = c.perLine * word + (c.perLine - 1) * space + space / 2;
    TestHost host;
    host.show(Text(text).font(body()).frame({.width = width}).accessibilityIdentifier("text"));
    EXPECT_EQ(host.find(byId("text")).lineCount(), c.lines) << c.words << " words, " << c.perLine << " a line";
    // The height follows the lines (the frame keeps the text's own height).
    EXPECT_NEAR(host.find(byId("text")).frame().height, c.lines * lineHeight, 0.5 * c.lines);
  }
}

TEST_F(TextLayoutTest, TrackedTextFitsTheWidthItWasMeasuredAt) {
  for (const double tracking : {0.0, 0.16, 1.0}) {
    TextLook look;
    look.font = body();
    look.tracking = tracking;
    const auto natural = measureText("Delete card", {}, look, std::nullopt);
    // Measuring at the text's own natural width must not wrap, even with tracking, which spreads
    // the glyphs apart.
    EXPECT_EQ(measureText("Delete card", {}, look, natural.size.width).lineCount, 1) << tracking;
    // At 80 percent of the natural width the two words can no longer share a line.
    EXPECT_EQ(measureText("Delete card", {}, look, natural.size.width * 0.8).lineCount, 2) << tracking;
  }
}

TEST_F(TextLayoutTest, FixedSizeKeepsOneLineWhereWrappedTextBreaks) {
  const std::string text = "Funds are securely deposited into the recipient's bank account";
  TestHost host;
  // Both texts get the same 200-point width; fixedSize(true, false) lets the second one ignore the
  // horizontal proposal while the vertical one still applies.
  host.show(VStack({Text(text).font(body()).accessibilityIdentifier("wrapped"),
                    Text(text).font(body()).fixedSize(true, false).accessibilityIdentifier("fixed")})
                .frame({.width = 200}));
  const auto wrapped = host.find(byId("wrapped"));
  const auto fixed = host.find(byId("fixed"));
  EXPECT_LE(wrapped.frame().width, 200);
  EXPECT_GE(wrapped.lineCount(), 3);
  EXPECT_EQ(fixed.lineCount(), 1);
  EXPECT_GT(fixed.frame().width, 200);
  EXPECT_LT(fixed.frame().height, wrapped.frame().height);
}

TEST_F(TextLayoutTest, TextBesideASpacerTakesWhatItNeedsFirst) {
  TestHost host;
  host.show(HStack({box(32, 24), Text("United Kingdom").font(body()).accessibilityIdentifier("name"), Spacer(),
                    box(12, 20)})
                .frame({.width = 260}));
  // Fixed parts are 32 + 12 plus three gaps of 8 plus the spacer's minimum of 8, that is 76, which
  // leaves 184 points at 260: the text needs less and stays on one line.
  EXPECT_EQ(host.find(byId("name")).lineCount(), 1);
  // When even the spacer's minimum does not leave room, the text wraps.
  TestHost narrow;
  // At 120 points only 120 − 76 = 44 points remain for the text, too few for both words on one
  // line.
  narrow.show(HStack({box(32, 24), Text("United Kingdom").font(body()).accessibilityIdentifier("name"), Spacer(),
                      box(12, 20)})
                  .frame({.width = 120}));
  EXPECT_GT(narrow.find(byId("name")).lineCount(), 1);
}

TEST_F(TextLayoutTest, AFixedLineHeightMakesEveryLineThatHighWhateverTheFonts) {
  const std::string text = "By sending you agree to the terms of use and the privacy policy of the platform";
  // A larger bold span would raise its line; a fixed height keeps every line at 20 points.
  std::vector<TextSpan> spans{{.range = {28, 12}, .font = Font::named("SFProText-Bold", 24)}};
  for (const double size : {10.0, 14.0, 28.0}) {
    TextLook look;
    look.font = Font::named("SFProText-Regular", size);
    // With lineHeight set, the test expects the height to be exactly lineHeight times lineCount,
    // so the spacing must not be added on top.
    look.lineSpacing = 6;  // not added to a fixed height
    look.lineHeight = 20;
    const auto m = measureText(text, spans, look, 120.0);
    ASSERT_GT(m.lineCount, 2) << size;
    // For example, 4 lines give exactly 80 points at every base font size.
    EXPECT_DOUBLE_EQ(m.size.height, 20.0 * m.lineCount) << size;
  }
  TestHost host;
  host.show(Text(text, spans).font(Font::named("SFProText-Regular", 14)).lineHeight(20).frame({.width = 160})
                .accessibilityIdentifier("text"));
  const auto shown = host.find(byId("text"));
  ASSERT_GT(shown.lineCount(), 1);
  // The same rule holds once the text goes through the host's layout and a 160-point frame.
  EXPECT_DOUBLE_EQ(shown.frame().height, 20.0 * shown.lineCount());
}

TEST_F(TextLayoutTest, LineLimitTruncates) {
  TextLook look;
  look.font = body();
  look.lineLimit = 2;
  const std::string text(400, 'a');
  // Two 400-character words, each far wider than 200 points: the limit of 2 lines has to cut the
  // text, so truncated must be set.
  const auto m = measureText(text + " " + text, {}, look, 200.0);
  EXPECT_EQ(m.lineCount, 2);
  EXPECT_TRUE(m.truncated);
  EXPECT_FALSE(measureText("short", {}, look, 200.0).truncated);
  // Empty text measures as zero by zero rather than one empty line.
  EXPECT_EQ(measureText("", {}, look, 200.0).size, (Size{0, 0}));
}

// ---- measured sizes reaching the view

class Measured final : public View {
 public:
  // The vector is not owned; the test keeps it alive for as long as the view lives.
  explicit Measured(std::vector<double>* heights) : heights_(heights) {}
  Node body() override {
    // The measured text has a fixed width of 120, so its height changes only when its words wrap
    // differently.
    return VStack({Text(text_.get()).font(platform::Font::named("SFProText-Regular", 17)).frame({.width = 120})
                       .onSizeChange([h = heights_](Size s) { h->push_back(s.height); })
                       .accessibilityIdentifier("measured"),
                   Text(std::to_string(renders_.get()))});
  }
  void setText(std::string t) { text_.set(std::move(t)); }
  void rerender() { renders_.set(renders_.get() + 1); }

 private:
  std::vector<double>* heights_;
  State<std::string> text_{this, "One line"};
  State<int> renders_{this, 0};
};

TEST_F(TextLayoutTest, HeightListenerFiresOncePerChange) {
  TestHost host;
  // Without this the host does not pass sizes it measures to the listener (see the test after this
  // one).
  host.setReportsMeasuredSizes(true);
  std::vector<double> heights;
  auto view = std::make_shared<Measured>(&heights);
  host.show(view);
  // Showing the view measures the text once and reports that first height.
  ASSERT_EQ(heights.size(), 1u);
  const double oneLine = heights[0];
  EXPECT_GT(oneLine, 10);

  view->rerender();  // renders again, same size: nothing reported
  host.settle();
  // A render that leaves the height unchanged adds nothing to the vector.
  EXPECT_EQ(heights.size(), 1u);

  view->setText("Several words that need more than one line at this width");
  host.settle();
  ASSERT_EQ(heights.size(), 2u);
  EXPECT_GT(heights[1], 2 * oneLine);
  // The reported height is the same value as the frame the host laid out.
  EXPECT_EQ(heights[1], host.find(byId("measured")).frame().height);

  view->setText("One line");
  host.settle();
  // Going back to one line reports again, since the height changed from the previous value.
  EXPECT_EQ(heights, (std::vector<double>{oneLine, heights[1], oneLine}));
}

TEST(Layout, InjectedSizesStandWhileMeasuringIsOff) {
  TestHost host;  // off by default: only reportSize reaches the listener
  std::vector<double> heights;
  host.show(Text("x").onSizeChange([&](Size s) { heights.push_back(s.height); }).accessibilityIdentifier("t"));
  EXPECT_TRUE(heights.empty());
  // The injected 390 by 120 size reaches the listener after settle, even though the text itself
  // would measure much smaller.
  host.find(byId("t")).reportSize({390, 120});
  host.settle();
  EXPECT_EQ(heights, std::vector<double>{120});
}

TEST(Layout, GeometryReaderGetsTheSizeItIsGiven) {
  TestHost host;
  host.setReportsMeasuredSizes(true);
  // The reader gets the 200 by 100 frame laid around it, so its text shows those numbers.
  host.show(VStack({GeometryReader([](GeometryProxy g) {
                      return Text(std::to_string(static_cast<int>(g.size.width)) + "x" +
                                  std::to_string(static_cast<int>(g.size.height)));
                    }).frame(200, 100)}));
  EXPECT_TRUE(host.exists(byText("200x100"))) << host.dump();
}

TEST(Layout, SheetContentIsLaidOutInTheSheet) {
  TestHost host;
  host.setReportsMeasuredSizes(true);
  Published<bool> shown{true};
  double measured = 0;
  host.show(Text("Under").sheet(bind(shown), [&] {
    return VStack({box(100, 150), box(100, 50)}).onSizeChange([&](Size s) { measured = s.height; })
        .presentationDetents({Detent::height(300)})
        .accessibilityIdentifier("content");
  }));
  // 150 + 8 (default spacing) + 50 = 208: the content keeps its own height inside the 300-point
  // detent.
  EXPECT_EQ(measured, 208);
  const Rect content = host.find(byId("content")).frame();
  // The 300-point detent puts the sheet in the bottom 300 points of the 844-point screen.
  EXPECT_GE(content.y, 844 - 300);
  EXPECT_LE(content.maxY(), 844);
}

}  // namespace
}  // namespace tivaro::platform
