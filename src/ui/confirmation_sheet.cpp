/*
 * Builds a confirmation card shown in a full-screen cover over the caller's trigger view. A
 * trigger tap toggles isShown_, and an onChange on that state either presents the cover, whose
 * content calls slide.rise when it appears, or calls slide.fall with the pending-hide timer. The
 * layer's opacity and the card's offset are bindings to view state shared with a SlideUpPanel, so
 * every closure reads and writes the same values. Button taps pass through a guard on isShown_,
 * and that guard is what drops a second answer within one showing.
 */
#include "ui/confirmation_sheet.hpp"

#include <utility>

#include "core/localization.hpp"
#include "platform/async/scheduler.hpp"
#include "ui/bottom_sheet.hpp"
#include "ui/color_role.hpp"
#include "ui/main_screen.hpp"
#include "ui/slide_up_panel.hpp"
#include "ui/text_styles.hpp"

namespace tivaro {

using namespace platform;

namespace {

constexpr double kCardWidth = 270;
constexpr double kCardHeight = 218;
constexpr double kButtonHeight = 44;

}  // namespace

// The card starts one main-screen height below its resting place, ready to rise.
CustomAlertView::CustomAlertView(std::string title, std::string subtitle, std::function<void()> onDone,
                                 std::function<void()> onCancel, Node alertButton, std::function<void()> onOpen)
    : bodyOffset_(this, mainScreenHeight()),
      config_(std::make_shared<const Config>(Config{Size{mainScreenWidth(), mainScreenHeight()}, std::move(title),
                                                    std::move(subtitle), std::move(onDone), std::move(onCancel),
                                                    std::move(alertButton), std::move(onOpen)})) {}

Node CustomAlertView::body() {
  const auto isShown = bind(isShown_);
  const auto sheetVisible = bind(sheetVisible_);
  const auto opacity = bind(backgroundOpacity_);
  const auto offset = bind(bodyOffset_);
  const SlideUpPanel slide{sheetVisible, opacity, offset};
  // Closures capture this shared pointer rather than the view, so the config outlives any single
  // body call.
  const auto config = config_;

  // Runs the chosen callback and lowers the card; ignored once a button has run in this showing.
  auto answer = [isShown](std::function<void()> callback) {
    // Example: a tap on yes runs onDone and sets isShown to false. A quick second tap on yes or no
    // then reads false and returns.
    return [isShown, callback = std::move(callback)] {
      if (!isShown.get()) return;
      if (callback) callback();
      isShown.set(false);
    };
  };
  auto button = [](const char* key, ColorRole color, std::function<void()> action, const char* id) {
    return Button(std::move(action), BodyImportantText(localizedString(key)).foreground(color))
        .frame(kCardWidth, kButtonHeight)
        .accessibilityIdentifier(id);
  };

  auto coverContent = [config, opacity, offset, slide, answer, button] {
    const Size screen = config->screenSize;
    // Sized from the screen captured at construction, with 200 extra points of height; its opacity
    // follows the bound state.
    Node layer = Rectangle()
                     .fill(SystemColor::label)
                     .frame(screen.width, screen.height + 200)
                     .ignoresSafeArea()
                     .background(Color::black(), {.ignoresSafeAreaEdges = Edge::all})
                     .opacity(opacity.get())
                     .ignoresSafeArea()
                     .accessibilityIdentifier("confirmationBackdrop");

    Node texts = VStack({
                            TitleSectionText(config->title).padding(Edge::bottom, 2).foreground(ColorRole::text),
                            BodySmallText(config->subtitle)
                                .foreground(ColorRole::textSecondary)
                                .multilineTextAlignment(TextAlignment::center)
                                .lineLimit(3)
                                .fixedSize(false, true),
                        })
                     .padding(Edge::horizontal, 16);

    Node buttons = VStack({
                              Spacer()
                                  .frame(kCardWidth, 0.5)
                                  .background(ColorRole::divider, {.ignoresSafeAreaEdges = Edge::all}),
                              button("tvk_delete_option_yes", ColorRole::danger, answer(config->onDone),
                                     "confirmationYesButton"),
                              button("tvk_delete_option_no", ColorRole::primary, answer(config->onCancel),
                                     "confirmationNoButton"),
                          })
                       .frame({.alignment = Alignment::bottom});

    Node card = VStack({std::move(texts), Spacer(), std::move(buttons)})
                    .padding(Edge::horizontal, 16)
                    .padding(Edge::top, 24)
                    .frame({.width = kCardWidth, .height = kCardHeight, .alignment = Alignment::top})
                    .background(ColorRole::foreground, {.ignoresSafeAreaEdges = Edge::all})
                    .clip(ShapeSpec::roundedRectangle(14, true))
                    .offset(0, offset.get())
                    .accessibilityIdentifier("confirmationCard");

    return ZStack({std::move(layer), std::move(card)})
        .frame({.maxHeight = 0})
        .ignoresSafeArea()
        .background(Embed<BackgroundTransparentView>())
        // The card slides up from one screen height below its place while the layer darkens.
        .onAppear([slide] { slide.rise(); });
  };

  // Read at render time and captured by the onChange closure, so the fall uses the host's current
  // scheduler and screen height.
  Scheduler* scheduler = environment().scheduler;
  const double screenHeight = environment().screenSize.height;
  auto timers = timers_.get();
  return config->alertButton
      .fullScreenCover(sheetVisible, std::move(coverContent))
      .background(Embed<BackgroundTransparentView>())
      .onTapGesture([isShown, config] {
        // The tap toggles rather than sets, so a second trigger tap while shown would start the
        // lowering; onOpen runs on every tap either way.
        isShown.set(!isShown.get());
        if (config->onOpen) config->onOpen();
      })
      .transaction({.disablesAnimations = true})
      .onChange(isShown_.get(), [=](bool, bool shown) {
        // Showing only presents the cover. The rise waits for the cover content's onAppear, so it
        // starts once the card exists.
        if (shown) {
          sheetVisible.set(true);
          return;
        }
        // hideCover lives in the StateObject, so a pending hide is kept across re-renders.
        slide.fall(screenHeight, scheduler, timers->hideCover);
      });
}

}  // namespace tivaro
