/*
 * Shows a caller-supplied opener whose tap toggles showSheet_. A change to shown makes
 * sheetVisible_ true, which presents a full-screen cover, and calls onOpen. The cover's content
 * starts the slide's rise when it appears. A change to hidden hands the fall to SlideUpPanel with
 * the screen height, scheduler and hide-cover timer. When the cover is finally gone, its dismiss
 * handler runs onClose. Free helpers turn an optional height or radius into points for the panel.
 */
#include "ui/bottom_sheet.hpp"

#include <utility>

#include "platform/async/scheduler.hpp"
#include "ui/color_role.hpp"
#include "ui/main_screen.hpp"
#include "ui/slide_up_panel.hpp"
#include "ui/text_styles.hpp"

namespace tivaro {

using namespace platform;

namespace {

// Corner radii in points for RoundedRadius::normal and big; kTopMargin is the gap left above the
// tallest sheet.
constexpr double kNormalRadius = 12;
constexpr double kBigRadius = 24;
constexpr double kTopMargin = 100;

}  // namespace

// Any case other than big maps to 12.
double rawValue(RoundedRadius radius) { return radius == RoundedRadius::big ? kBigRadius : kNormalRadius; }

// Exact match only: 12 gives normal, 24 big, and 12.5 none.
std::optional<RoundedRadius> roundedRadiusFromRawValue(double raw) {
  if (raw == kNormalRadius) return RoundedRadius::normal;
  if (raw == kBigRadius) return RoundedRadius::big;
  return std::nullopt;
}

ShapeSpec RoundedCorner(double radius, Corner corners) { return ShapeSpec::roundedRectangle(radius, false, corners); }

// Used as the cover content's background, so the presentation background is clear and only the
// backdrop's own opacity darkens the screen.
Node BackgroundTransparentView::body() { return EmptyView().presentationBackground(ViewColor::clear()); }

// A height of 1 or less is a fraction of the maximum, anything larger is points, uncapped. With a
// main screen of 800, the maximum is 700: none gives 700, 0.5 gives 350, 1.0 gives 700, 300 gives
// 300 and 900 gives 900.
double bottomSheetHeight(std::optional<double> height) {
  const double maximum = mainScreenHeight() - kTopMargin;
  if (!height) return maximum;
  if (*height <= 1.0) return *height * maximum;
  return *height;
}

// No radius given means the normal 12.
double bottomSheetCornerRadius(std::optional<RoundedRadius> roundedRadius) {
  return roundedRadius ? rawValue(*roundedRadius) : kNormalRadius;
}

namespace {

// The 22 by 22 spacer on the right mirrors the close button, so the title stays centred. The close
// button toggles showSheet, which closes an open sheet.
Node sheetHeader(const std::string& title, const Binding<bool>& showSheet) {
  return HStack({.alignment = VAlign::top},
                {
                    Button([showSheet] { showSheet.set(!showSheet.get()); },
                           Image(kBottomSheetCloseIcon)
                               .renderingMode(ImageRendering::asTemplate)
                               .resizable()
                               .frame(16, 16)
                               .foreground(ColorRole::buttonText))
                        .frame(22, 22)
                        .accessibilityIdentifier("bottomSheetCloseButton"),
                    Spacer(),
                    BodyImportantText(title).foreground(ColorRole::buttonText).frame({.height = 22}),
                    Spacer(),
                    Spacer().frame(22, 22),
                })
      .padding(16)
      .frame({.maxWidth = infinity})
      .background(ColorRole::primary);
}

}  // namespace

// Opacity starts at 0 and the offset at the main screen height, so the panel begins below the
// screen until the rise. Options live in one shared const Config that every closure copies by
// pointer.
BottomSheetModalView::BottomSheetModalView(Node openSheetButton, std::function<void()> onOpen,
                                           std::optional<std::string> sheetTitle, SheetBody sheetBody,
                                           std::optional<bool> disableScroll, std::optional<double> height,
                                           std::function<void()> onClose, std::optional<RoundedRadius> roundedRadius)
    : backgroundOpacity_(this, 0.0),
      bodyOffset_(this, mainScreenHeight()),
      config_(std::make_shared<const Config>(Config{std::move(openSheetButton), std::move(onOpen), std::move(sheetTitle),
                                                    std::move(sheetBody), disableScroll, height, std::move(onClose),
                                                    roundedRadius})) {}

Node BottomSheetModalView::body() {
  const auto showSheet = bind(showSheet_);
  const auto sheetVisible = bind(sheetVisible_);
  const auto opacity = bind(backgroundOpacity_);
  const auto offset = bind(bodyOffset_);
  const SlideUpPanel slide{sheetVisible, opacity, offset};
  const auto config = config_;

  // The panel, from inside out.
  auto panel = [config, showSheet, offset](double width) {
    // A missing title gives no header, and an empty body gives an EmptyView. The body receives the
    // showSheet binding so it can close the sheet. Height comes from bottomSheetHeight, only the
    // top corners are rounded, and bodyOffset moves the whole panel vertically.
    return VStack({.alignment = HAlign::center, .spacing = 0},
                  {
                      config->sheetTitle ? sheetHeader(*config->sheetTitle, showSheet) : EmptyView(),
                      config->sheetBody ? config->sheetBody(showSheet) : EmptyView(),
                  })
        .ignoresSafeArea()
        .frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::top})
        .background(ColorRole::foreground, {.ignoresSafeAreaEdges = Edge::all})
        .shadow({.color = ViewColor(Color::black()).opacity(0.1), .radius = 25, .x = 0, .y = 0})
        .frame({.width = width, .height = bottomSheetHeight(config->height)})
        .clip(RoundedCorner(bottomSheetCornerRadius(config->roundedRadius), Corner::topLeft | Corner::topRight))
        .offset(0, offset.get())
        .accessibilityIdentifier("bottomSheetPanel");
  };

  // Builds the cover's content: a black backdrop whose opacity follows the slide, tappable to
  // toggle the sheet, with the panel stacked at the bottom.
  auto coverContent = [showSheet, opacity, slide, panel] {
    // The reader supplies the cover's width, which the panel takes as its own.
    return GeometryReader([showSheet, opacity, slide, panel](GeometryProxy geometry) {
      return ZStack({
                        ColorView(Color::black())
                            .opacity(opacity.get())
                            .ignoresSafeArea()
                            .onTapGesture([showSheet] { showSheet.set(!showSheet.get()); })
                            .accessibilityIdentifier("bottomSheetBackdrop"),
                        VStack({.alignment = HAlign::trailing}, {Spacer(), panel(geometry.size.width)})
                            .ignoresSafeArea(Edge::bottom),
                    })
          // Once closing, the cleared backdrop and the fallen panel take no touches, so the
          // backdrop and the close icon only ever close the sheet.
          .allowsHitTesting(showSheet.get())
          .background(Embed<BackgroundTransparentView>())
          .onAppear([slide] { slide.rise(); });
    });
  };

  CoverOptions cover;
  cover.onDismiss = config->onClose;  // the cover is gone: the close has finished

  // Read now and captured by value, because the onChange handler runs later, outside body
  // evaluation.
  Scheduler* scheduler = environment().scheduler;
  const double screenHeight = environment().screenSize.height;
  // The same timer holder across evaluations, so a later fall uses the view's own hide-cover
  // timer.
  auto timers = timers_.get();
  return config->openSheetButton
      .fullScreenCover(sheetVisible, std::move(coverContent), std::move(cover))
      .onTapGesture([showSheet] { showSheet.set(!showSheet.get()); })
      .transaction({.disablesAnimations = true})
      .onChange(showSheet_.get(), [=](bool, bool shown) {
        // Opening only raises sheetVisible and calls onOpen; the rise itself starts from the cover
        // content's onAppear.
        if (shown) {
          sheetVisible.set(true);
          if (config->onOpen) config->onOpen();
          return;
        }
        // Closing leaves sheetVisible to the slide. The cover stays up while the panel falls to
        // the screen height, and it is hidden through the hide-cover timer.
        slide.fall(screenHeight, scheduler, timers->hideCover);
      });
}

}  // namespace tivaro
