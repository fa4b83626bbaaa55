/*
 * Checks the renderer by taking PNG or raster snapshots of shown views and counting pixels in
 * regions that pass colour tests, such as dark or reddish. It covers text, text fields, shapes,
 * borders, opacity, hidden views, tinted symbols, screens with sheets, long scrolling lists, web
 * views and offsets. The image set tests then check that every named image and symbol resolves,
 * and that SVG sizes read from the root tag agree with librsvg's parse. Pixel positions are the
 * points of the layout times the snapshot scale.
 */
#include "platform/ui/renderer.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "platform/async/published.hpp"
#include "platform/data/bundle.hpp"
#include "platform/ui/image_set.hpp"
#include "platform/ui/test_host.hpp"
#include "platform/ui/text_field.hpp"
#include "support/module_fonts.hpp"

namespace tivaro::platform {
namespace {

using tivaro::testing::registerModuleFonts;

// Thresholds rather than exact colours, so antialiased edges still count as ink.
bool isDark(const Color& c) { return c.alpha > 0.5 && c.red < 0.4 && c.green < 0.4 && c.blue < 0.4; }
// Strong red with weak green and blue, the test colour 255, 0, 0 after blending.
bool isReddish(const Color& c) { return c.alpha > 0.5 && c.red > 0.6 && c.green < 0.4 && c.blue < 0.4; }

// Counts pixels in a rectangle of the image (pixels) that satisfy `test`.
template <class Test>
int count(const RasterImage& image, int x0, int y0, int x1, int y1, Test test) {
  // The ranges are half open: x from x0 up to x1 − 1, and y from y0 up to y1 − 1.
  int n = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) n += test(image.pixel(x, y)) ? 1 : 0;
  }
  return n;
}

TEST(Renderer, PngOfASmallTreeHasTheSizeAndInkWhereTheTextIs) {
  registerModuleFonts();
  TestHost host;
  host.show(VStack({Text("Receipt").font(Font::named("SFProText-Bold", 24)).foreground(Color::black())
                           .accessibilityIdentifier("text")})
                .padding(20)
                .background(Color::white())
                .accessibilityIdentifier("card"));
  const Rect card = host.find(byId("card")).frame();
  const Rect text = host.find(byId("text")).frame();

  for (const double scale : {1.0, 2.0}) {
    // The card snapshot is encoded and decoded again, so the PNG round trip is covered too.
    const auto png = host.find(byId("card")).snapshot(scale)->png();
    const auto image = RasterImage::decodePng(png);
    ASSERT_TRUE(image);
    // The card's size in points times the scale, rounded up to whole pixels.
    EXPECT_EQ(image->width, static_cast<int>(std::ceil(card.width * scale)));
    EXPECT_EQ(image->height, static_cast<int>(std::ceil(card.height * scale)));
    // Points are cut to whole pixels, so text edges can be one pixel off; the padding checks below
    // stop one pixel short for that reason.
    const auto px = [&](double points) { return static_cast<int>(points * scale); };
    const int tx = px(text.x - card.x);
    const int ty = px(text.y - card.y);
    // Ink inside the text's box, none in the padding around it.
    EXPECT_GT(count(*image, tx, ty, tx + px(text.width), ty + px(text.height), isDark), 20 * scale * scale);
    EXPECT_EQ(count(*image, 0, 0, image->width, ty - 1, isDark), 0);
    EXPECT_EQ(count(*image, 0, 0, tx - 1, image->height, isDark), 0);
    // The white background fills the padding.
    EXPECT_EQ(image->pixel(1, 1), Color::white());
  }
}

// A classic field keeps its own text: the picture shows what the field holds, or its placeholder.
TEST(Renderer, ClassicFieldsShowTheirOwnTextOrPlaceholder) {
  registerModuleFonts();
  TestHost host;
  std::string text = "Lima";
  // The second callback reads `text` by reference each time the field is updated, so clearing the
  // string changes what the field shows.
  host.show(VStack({ClassicTextField([](PlatformTextField& f) { f.placeholder = "City"; },
                                     [&text](PlatformTextField& f) { f.setText(text); })
                        .foreground(Color::black())
                        .frame(200, 30)
                        .accessibilityIdentifier("field")})
                .background(Color::white())
                .accessibilityIdentifier("card"));
  auto ink = [&] {
    const auto image = host.find(byId("card")).snapshot();
    return image ? count(*image, 0, 0, image->width, image->height, isDark) : 0;
  };
  EXPECT_GT(ink(), 20);
  text.clear();
  // Without this the field keeps drawing the old text.
  host.setNeedsRender();
  const auto image = host.find(byId("card")).snapshot();
  ASSERT_TRUE(image);
  // The placeholder is grey, too light to pass isDark but opaque and not white, which the next
  // count checks.
  EXPECT_EQ(count(*image, 0, 0, image->width, image->height, isDark), 0);  // the grey placeholder
  EXPECT_GT(count(*image, 0, 0, image->width, image->height, [](const Color& c) { return c.alpha > 0.5 && c.red < 0.9; }),
            20);
}

// A classic field draws its text in the font and colour it was given, not the inherited look.
TEST(Renderer, ClassicFieldsDrawInTheirOwnFontAndColour) {
  registerModuleFonts();
  auto inkWidth = [](std::optional<Font> font) {
    TestHost host;
    host.show(VStack({ClassicTextField(
                          [font](PlatformTextField& f) {
                            f.font = font;
                            // Red text under a black foreground: dark pixels would show that the
                            // inherited look won.
                            f.textColor = ViewColor(Color::rgba8(255, 0, 0));
                          },
                          [](PlatformTextField& f) { f.setText("Lucia"); })
                          .foreground(Color::black())
                          .frame(300, 60)})
                  .background(Color::white())
                  .accessibilityIdentifier("card"));
    const auto image = host.find(byId("card")).snapshot();
    EXPECT_TRUE(image);
    if (!image) return 0;
    EXPECT_EQ(count(*image, 0, 0, image->width, image->height, isDark), 0) << "drawn in the field's colour";
    // right ends as the last column with any red pixel, a measure of how wide the drawn text is.
    int right = 0;
    for (int x = 0; x < image->width; ++x) {
      if (count(*image, x, 0, x + 1, image->height, isReddish) > 0) right = x;
    }
    return right;
  };
  const int small = inkWidth(Font::named("SF Pro Text", 12));
  const int large = inkWidth(Font::named("SF Pro Text", 36));
  EXPECT_GT(small, 10);
  // Three times the point size should give well over twice the ink width.
  EXPECT_GT(large, 2 * small);
}

TEST(Renderer, TextRunsKeepTheirOwnColours) {
  registerModuleFonts();
  TextSpan red;
  // The span covers "Hello", the first five UTF-16 units.
  red.range = Utf16Range{0, 5};
  red.color = Color::rgba8(255, 0, 0);
  red.bold = true;
  TestHost host;
  host.show(Text("Hello world", {red}).font(Font::named("SFProText-Regular", 30)).foreground(Color::black())
                .accessibilityIdentifier("text"));
  const auto image = host.find(byId("text")).snapshot();
  ASSERT_TRUE(image);
  const int half = image->width / 2;
  EXPECT_GT(count(*image, 0, 0, half, image->height, isReddish), 30);
  // The left quarter lies inside the red run, so it holds no black ink; the right quarter likewise
  // holds no red.
  EXPECT_EQ(count(*image, 0, 0, half / 2, image->height, isDark), 0);
  EXPECT_GT(count(*image, half, 0, image->width, image->height, isDark), 30);
  EXPECT_EQ(count(*image, half + half / 2, 0, image->width, image->height, isReddish), 0);
}

TEST(Renderer, ShapesCornersBordersAndOpacity) {
  TestHost host;
  host.show(VStack({.spacing = 0},
                   {RoundedRectangle(20).fill(Color::rgba8(255, 0, 0)).frame(100, 60).accessibilityIdentifier("rounded"),
                    Rectangle().fill(Color::white()).frame(100, 40)
                        .border(Color::rgba8(255, 0, 0), {.width = 2, .dash = {4, 4}})
                        .accessibilityIdentifier("dashed"),
                    Rectangle().fill(Color::rgba8(255, 0, 0)).frame(100, 20).opacity(0.5).accessibilityIdentifier("faded"),
                    RoundedRectangle(10, false, Corner::top).fill(Color::rgba8(255, 0, 0)).frame(100, 40)
                        .accessibilityIdentifier("topCorners")}));

  const auto rounded = host.find(byId("rounded")).snapshot();
  ASSERT_TRUE(rounded);
  // A 20-point corner radius leaves the corner pixel clear.
  EXPECT_EQ(rounded->pixel(0, 0).alpha, 0);  // the corner is cut
  EXPECT_TRUE(isReddish(rounded->pixel(50, 30)));

  const auto dashed = host.find(byId("dashed")).snapshot();
  ASSERT_TRUE(dashed);
  const int onTopEdge = count(*dashed, 0, 0, 100, 1, isReddish);
  EXPECT_GT(onTopEdge, 30);
  // 4 on and 4 off along 100 pixels gives about 50 red pixels; the bounds leave room for
  // antialiasing.
  EXPECT_LT(onTopEdge, 70);  // gaps between the dashes
  // The border is only 2 wide, so the centre keeps the white fill.
  EXPECT_EQ(dashed->pixel(50, 20), Color::white());

  const auto faded = host.find(byId("faded")).snapshot();
  ASSERT_TRUE(faded);
  // Red at opacity 0.5 leaves alpha near 0.5, within 0.02.
  EXPECT_NEAR(faded->pixel(50, 10).alpha, 0.5, 0.02);

  const auto top = host.find(byId("topCorners")).snapshot();
  ASSERT_TRUE(top);
  EXPECT_EQ(top->pixel(0, 0).alpha, 0);
  // Only the top corners are rounded, so the bottom-left pixel is filled.
  EXPECT_TRUE(isReddish(top->pixel(0, 39)));  // a square bottom corner
}

TEST(Renderer, HiddenViewsAreNotDrawnButBackgroundsOutsideThemAre) {
  TestHost host;
  host.show(Rectangle().fill(Color::black()).frame(40, 40).hidden().background(Color::rgba8(255, 0, 0))
                .accessibilityIdentifier("box"));
  const auto image = host.find(byId("box")).snapshot();
  ASSERT_TRUE(image);
  // The background is laid under the hidden view, outside what `hidden` affects, so it is still
  // drawn where the view would be.
  EXPECT_TRUE(isReddish(image->pixel(20, 20)));
}

TEST(Renderer, SymbolsAreTintedWithTheForeground) {
  TestHost host;
  host.show(SystemImage("xmark").resizable().foreground(Color::rgba8(255, 0, 0)).frame(40, 40)
                .accessibilityIdentifier("x"));
  const auto image = host.find(byId("x")).snapshot();
  ASSERT_TRUE(image);
  // The symbol is drawn in the red foreground, with no dark ink of its own.
  EXPECT_GT(count(*image, 0, 0, 40, 40, isReddish), 50);
  EXPECT_EQ(count(*image, 0, 0, 40, 40, isDark), 0);
}

TEST(Renderer, EmptyOrZeroSizeGivesNoImage) {
  EXPECT_FALSE(snapshotView(VStack({})));
  EXPECT_FALSE(snapshotView(EmptyView()));
  LayoutTree tree;
  LayoutItem& item = tree.build(Rectangle());
  // A width of zero leaves nothing to draw, so no image is made.
  tree.layout(item, Rect{0, 0, 0, 10});
  EXPECT_FALSE(renderImage(item, Rect{0, 0, 0, 10}));
  EXPECT_TRUE(RasterImage{}.png().empty());
  // Three bytes are not a PNG, so decoding fails instead of making an image.
  EXPECT_FALSE(RasterImage::decodePng({1, 2, 3}));
}

TEST(Renderer, SnapshotOfAViewKeepsItsIdealHeightOnTransparency) {
  registerModuleFonts();
  const std::string longText = "The recipient gets the money within minutes; keep the reference number for later.";
  SnapshotOptions options;
  options.width = 200;
  options.scale = 2;
  auto image = snapshotView(Text(longText).font(Font::named("SFProText-Regular", 17)).padding(8), options);
  ASSERT_TRUE(image);
  // The 200-point width at scale 2 gives at most 400 pixels.
  EXPECT_LE(image->width, 400);  // the text's widest line, within the width offered
  EXPECT_GT(image->width, 300);
  // At scale 2 three 17-point lines would be 102 pixels; the height must be more than that, so all
  // the wrapped lines are kept.
  EXPECT_GT(image->height, 2 * 3 * 17);  // several lines, all kept
  // Nothing is drawn under the text, so its corners stay transparent.
  EXPECT_EQ(image->pixel(0, 0).alpha, 0);
  EXPECT_GT(count(*image, 0, 0, image->width, image->height, isDark), 100);
}

TEST(Renderer, AScreenIsSavedAsPngInOneCall) {
  TestHost host;
  // A smaller screen makes the saved PNG's size easy to check.
  host.recording().screen->setScreenSize({320, 480});
  Published<bool> sheet{true};
  host.show(VStack({Text("Home").font(Font::system(30, FontWeight::bold))})
                .sheet(bind(sheet), [] { return Text("Sheet").presentationDetents({Detent::medium()}); }));
  const auto path = std::filesystem::temp_directory_path() / "tivaro-renderer-test" / "screen.png";
  std::filesystem::remove(path);
  ASSERT_TRUE(host.saveSnapshot(path));
  std::ifstream in(path, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  const auto image = RasterImage::decodePng(bytes);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 320);
  EXPECT_EQ(image->height, 480);
  // The lower half is the sheet (the system background), the upper half dimmed.
  const Color top = image->pixel(5, 5);
  const Color bottom = image->pixel(5, 475);
  // The medium detent covers the lower half, so a pixel near the bottom is the sheet's white
  // background.
  EXPECT_EQ(bottom, Color::white());
  EXPECT_LT(top.red, 0.9);
  // Removes the test's own folder along with the file.
  std::filesystem::remove_all(path.parent_path());
}

// Rows scrolled far off the screen are not drawn: only the flags on screen are rasterised, once.
TEST(Renderer, ALongListDrawsOnlyWhatIsOnScreenAndRasterisesEachImageOnce) {
  TestHost host;
  host.recording().screen->setScreenSize({320, 480});
  std::vector<std::string> flags;
  for (const auto& name : ImageSet::module().imageNames()) {
    // The first 60 names that are three characters long and start with an upper-case letter; the
    // ASSERT below needs all 60.
    if (name.size() == 3 && std::isupper(static_cast<unsigned char>(name[0])) && flags.size() < 60) flags.push_back(name);
  }
  ASSERT_EQ(flags.size(), 60u);
  std::vector<Node> rows;
  for (const auto& flag : flags) {
    // Every row is 40 points high, so 480 / 40 = 12 rows fill the screen.
    rows.push_back(HStack({Image(flag).resizable().frame(31, 23), Spacer()}).frame(Frame{.height = 40}));
  }
  host.show(ScrollView(VStack({.spacing = 0}, std::move(rows))));

  const std::size_t before = detail::svgRastersMade();
  const auto image = host.snapshot(2);
  ASSERT_TRUE(image);
  const std::size_t drawn = detail::svgRastersMade() - before;
  EXPECT_GE(drawn, 12u);  // 480 points of 40-point rows
  // Twelve full rows, and up to two more for rows cut at the edges.
  EXPECT_LE(drawn, 14u);
  auto coloured = [](const Color& c) { return !(c == Color::white()); };
  // At scale 2 the 23-point flag is centred in its 40-point row, from 8.5 to 31.5 points, that is
  // pixels 17 to 63, and 31 points wide, that is 62 pixels.
  EXPECT_GT(count(*image, 0, 18, 62, 62, coloured), 1000);    // the first flag
  // Row 12 starts at 11·40 = 440 points, that is 880 pixels, so its flag lies in pixels 897 to
  // 943.
  EXPECT_GT(count(*image, 0, 898, 62, 942, coloured), 1000);  // the twelfth

  ASSERT_TRUE(host.snapshot(2));
  // The second snapshot makes no new rasters, so each image is rasterised only once across
  // snapshots.
  EXPECT_EQ(detail::svgRastersMade() - before, drawn);
}

// Pages are not rendered: a web view with a page shows it loading, named by the page's host (never
// its path or query, where session identifiers travel); one without a page stays blank.
TEST(Renderer, AWebViewShowsItsPageLoadingAndABlankOneNothing) {
  auto inked = [](const char* url) {
    TestHost host;
    host.recording().screen->setScreenSize({320, 480});
    // The white rectangle makes the count below see only what the web view draws.
    host.show(ZStack({Rectangle().fill(Color::white()), WebView({.url = url})}));
    const auto image = host.snapshot();
    EXPECT_TRUE(image);
    return image ? count(*image, 0, 0, image->width, image->height,
                         [](const Color& c) { return c.red < 0.9 || c.green < 0.9 || c.blue < 0.9; })
                 : 0;
  };
  EXPECT_GT(inked("https://pages.example:8443/kyc/flow/S-1?session=abc"), 50);
  // A huge query string draws exactly as much ink as the bare host, so the label depends on the
  // host part alone.
  EXPECT_EQ(inked(("https://pages.example:8443/kyc/flow/S-1?session=" + std::string(200, 'x')).c_str()),
            inked("https://pages.example:8443"));
  // Text that is not a URL draws nothing over the white.
  EXPECT_EQ(inked("not a page"), 0);
}

// What an offset moves on screen from a place off screen is still drawn.
TEST(Renderer, ContentMovedOnScreenByAnOffsetIsDrawn) {
  TestHost host;
  host.recording().screen->setScreenSize({320, 480});
  host.show(ScrollView(VStack({.spacing = 0}, {Rectangle().fill(Color::white()).frame(Frame{.height = 1000}),
                                               Rectangle().fill(Color::rgba8(255, 0, 0)).frame(100, 100).offset(0, -950)})));
  const auto image = host.snapshot();
  ASSERT_TRUE(image);
  EXPECT_TRUE(isReddish(image->pixel(160, 100)));
}

// ---- the image set

TEST(ImageSet, EveryImageTheScreensNameResolvesAndParses) {
  const auto& images = ImageSet::module();
  for (const char* name : {"MOBILE_WALLET", "PUSH_TO_CARD", "bank-account", "cancel", "danger", "maestro_logo", "master",
                           "pending", "reference", "refund", "spinner", "visa_logo", "visa_logo_dark", "close_edit", "info", "info-circle",
                           "checkmark-circle", "download", "recipient", "fallback", "BANK_ACCOUNT", "CASH_PICKUP", "MEX", "USA", "EUR", "UAE", "XKX"}) {
    const auto size = images.imageSize(name);
    ASSERT_TRUE(size) << name;
    // A positive width shows the file was parsed, not just found.
    EXPECT_GT(size->width, 0) << name;
  }
  for (const char* symbol : {"chevron.right", "chevron.left", "chevron.down", "xmark", "multiply", "trash",
                             "magnifyingglass", "multiply.circle.fill", "x.circle.fill", "exclamationmark.circle", "lock",
                             "plus", "checkmark", "checkmark.square.fill", "square"}) {
    EXPECT_TRUE(images.symbolSize(symbol)) << symbol;
  }
  EXPECT_FALSE(images.hasImage("mex"));  // flags are named by upper-case code
  EXPECT_FALSE(images.hasImage("NOPE"));
  // Names with path parts or in lower case are refused, even where a file like them exists.
  EXPECT_FALSE(images.hasImage("flags/MEX"));
  EXPECT_FALSE(images.hasImage(".."));
  EXPECT_FALSE(images.hasSymbol("../images/info"));
  EXPECT_TRUE(BundleImageRegistry().hasImage("visa_logo"));
}

// Layout reads a document's size from its root tag; where the tag says it plainly that must be
// what librsvg finds in the whole document, and anything less plain is left to librsvg.
TEST(ImageSet, SizesReadFromTheRootTagAreThoseOfTheParsedDocument) {
  const auto& images = ImageSet::module();
  std::size_t compared = 0;
  for (const auto& name : images.imageNames()) {
    const auto data = images.imageData(name);
    ASSERT_TRUE(data) << name;
    // Each image and symbol in the set is read both ways, and the two sizes must match.
    EXPECT_EQ(detail::svgSize(*data), detail::parsedSvgSize(*data)) << name;
    ++compared;
  }
  for (const auto& symbol : images.symbolNames()) {
    const auto data = images.symbolData(symbol);
    ASSERT_TRUE(data) << symbol;
    EXPECT_EQ(detail::svgSize(*data), detail::parsedSvgSize(*data)) << symbol;
    ++compared;
  }
  // Fewer comparisons than this would mean the names lists came back short.
  EXPECT_GT(compared, 250u);

  const std::string ns = R"(xmlns="http://www.w3.org/2000/svg")";
  struct Case {
    std::string svg;
    std::optional<Size> size;
  };
  const Case cases[] = {
      {"<svg " + ns + R"( width="24" height="12" viewBox="0 0 48 24"/>)", Size{24, 12}},
      {R"(<?xml version="1.0"?><!-- a note --> <svg width="10.5px" height='5' )" + ns + "></svg>", Size{10.5, 5}},
      {"<svg " + ns + R"( viewBox="0,0,640,480"></svg>)", Size{640, 480}},
      {"<svg " + ns + R"( width="100%" height="50" viewBox="0 0 30 20"></svg>)", Size{30, 20}},
      {"<svg " + ns + R"( width="2in" height="1in"></svg>)", detail::parsedSvgSize("<svg " + ns + R"( width="2in" height="1in"></svg>)")},
      {"<svg " + ns + "></svg>", std::nullopt},
      {"<svg " + ns + R"( width="24" height="24" viewBox="0 0 24 24">)", std::nullopt},  // never closed
      {"not a document", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(detail::svgSize(c.svg), c.size) << c.svg;
    // Every case, the failures included, must also agree with the parser.
    EXPECT_EQ(detail::svgSize(c.svg), detail::parsedSvgSize(c.svg)) << c.svg;
  }
}

// A template image is drawn by its shape alone, in the tint: an opaque backdrop inside the file
// would come out as a solid block of the tint with nothing to read in it.
TEST(ImageSet, TemplateImagesAreGlyphsOnClearGround) {
  for (const char* name : {"recipient", "reference", "checkmark-circle", "info-circle"}) {
    SCOPED_TRACE(name);
    TestHost host;
    host.show(Image(name)
                  .renderingMode(ImageRendering::asTemplate)
                  .resizable()
                  .frame(40, 40)
                  .foreground(Color::rgba8(255, 0, 0))
                  .accessibilityIdentifier("glyph"));
    const auto image = host.find(byId("glyph")).snapshot();
    ASSERT_TRUE(image);
    // Ink, and clear ground around and inside the glyph's outline.
    int inked = 0;
    int clearInside = 0;
    for (int y = 0; y < 40; ++y) {
      for (int x = 0; x < 40; ++x) {
        const bool ink = image->pixel(x, y).alpha > 0.5;
        inked += ink;
        // Pixels within 14 pixels of the centre of the 40-pixel square, at 19.5, 19.5: a filled
        // backdrop would leave none of them clear.
        clearInside += !ink && std::hypot(x - 19.5, y - 19.5) < 14;
      }
    }
    EXPECT_GT(inked, 100);
    EXPECT_GT(clearInside, 100);
  }
}

TEST(ImageSet, HoldsOneFlagPerListedCode) {
  int flags = 0;
  // Counts the .svg paths in the flag folder; the length check makes sure a name stands before the
  // extension.
  for (const auto& path : Bundle::module()->paths("images/flags/")) flags += path.size() > 4 && path.ends_with(".svg");
  EXPECT_EQ(flags, 252);
  EXPECT_TRUE(Bundle::module()->contains("images/flags/LICENSE"));
}

TEST(ImageSet, FlagFillsItsFrame) {
  TestHost host;
  host.show(Image("MEX").resizable().frame(32, 24).accessibilityIdentifier("flag"));
  const auto image = host.find(byId("flag")).snapshot();
  ASSERT_TRUE(image);
  // Green on the leading third, red on the trailing third.
  const Color left = image->pixel(3, 12);
  // Pixels 3 and 29 of 32 lie in the leading and trailing thirds, at the vertical middle.
  const Color right = image->pixel(29, 12);
  EXPECT_GT(left.green, left.red);
  EXPECT_GT(right.red, right.green);
}

}  // namespace
}  // namespace tivaro::platform
