/*
 * Draws the card network's branding animation and the full-screen page around it. On each draw,
 * VisaView reuses or creates the branding kept in its runtime state object and reapplies the
 * scheme's colour, sound and haptics. It then either schedules a delayed start or, once the
 * animation has played, cancels every start still waiting. The first start to run passes the
 * guards, plays the animation and, if the runtime still exists when it ends, calls the completion
 * callback. VisaBrandingView wires that callback to push the transfer step, gives the animation a
 * fixed 240 by 300 box and tracks its viewed event on each appearance.
 */
#include "features/review/visa_branding_view.hpp"

#include <utility>

#include "flow/state_step.hpp"
#include "flow/tivaro_router.hpp"
#include "platform/async/main_queue.hpp"
#include "platform/async/scheduler.hpp"
#include "platform/ui/platform_services.hpp"
#include "services/tracker_manager.hpp"
#include "ui/main_screen.hpp"

namespace tivaro {

using namespace platform;

namespace {

// Only the light scheme gives white; dark and any other scheme give black. The animation colours
// and the page background both use this, so they always match.
Color brandingColor(ColorScheme scheme) { return scheme == ColorScheme::light ? Color::white() : Color::black(); }

}  // namespace

VisaView::VisaView(std::function<void()> onCompleteAnimation, ColorScheme colorScheme,
                   SensoryBrandingFactory makeBranding)
    : onCompleteAnimation_(std::move(onCompleteAnimation)),
      colorScheme_(colorScheme),
      makeBranding_(std::move(makeBranding)) {}

std::shared_ptr<SensoryBranding> VisaView::branding() const { return runtime_->branding; }

Node VisaView::body() {
  const Environment& env = environment();
  // A scheduler set in the environment takes precedence over the main scheduler, so the delayed
  // start runs on whichever scheduler the host provides.
  Scheduler& scheduler = env.scheduler ? *env.scheduler : mainScheduler();
  Runtime& runtime = *runtime_;
  // The branding is made only once, at the first draw, and lives in the runtime state object, so
  // later redraws reuse the same instance.
  if (!runtime.branding) {
    if (makeBranding_) {
      runtime.branding = makeBranding_();
    } else {
      // Sound and haptics come from the environment's platform services; without services both are
      // null.
      runtime.branding = std::make_shared<RecordedSensoryBranding>(
          scheduler, env.services ? env.services->sound : nullptr, env.services ? env.services->haptics : nullptr);
    }
  }

  const Color color = brandingColor(colorScheme_);
  // These settings are written again on every draw, so the current instance's colour scheme
  // reaches a branding that was made earlier.
  if (auto& branding = runtime.branding) {
    branding->backdropColor = color;
    branding->backgroundColor = color;
    branding->tintColor = color;
    branding->isSoundEnabled = true;
    branding->isHapticFeedbackEnabled = true;
    branding->checkmarkMode = CheckmarkMode::checkmark;
  }

  // Once the animation has started, any start that a later redraw scheduled is cancelled instead
  // of left to find the guard closed.
  if (animatedOnce_.get()) {
    // Every start still pending would find the guards closed.
    runtime.pendingStarts.cancelAll();
  } else {
    // Every draw schedules a start; the first one to run plays the animation.
    // Both the start and the completion are tied to this view's life: a screen that has gone
    // neither starts the animation nor moves the flow on.
    std::weak_ptr<Runtime> weakRuntime = runtime_.get();
    // Starts scheduled here are kept in the runtime's bag, so the cancellation above can reach
    // them.
    runtime.pendingStarts.add(scheduler.schedule(
        startDelay, [animatedOnce = bind(animatedOnce_), animationCount = bind(animationCount_), weakRuntime,
                     onComplete = onCompleteAnimation_] {
          // When several draws each scheduled a start, every start after the first returns here.
          if (animatedOnce.get() || animationCount.get() != 0) return;
          auto runtime = weakRuntime.lock();
          if (!runtime || !runtime->branding) return;
          // The guards close before animate is called, so a start that runs during the animation
          // is also turned away.
          animatedOnce.set(true);
          animationCount.set(animationCount.get() + 1);
          // Whether it finished and any error are of no interest: the flow moves on either way.
          runtime->branding->animate([weakRuntime, onComplete](bool, const std::optional<std::string>&) {
            // If the runtime is gone by the time the animation ends, the flow is not moved on.
            if (weakRuntime.lock() && onComplete) onComplete();
          });
        }));
  }

  // The view itself draws only the plain colour, under the "sensoryBranding" identifier.
  return ColorView(color).accessibilityIdentifier("sensoryBranding");
}

VisaBrandingView::VisaBrandingView(std::shared_ptr<TivaroRouter> router, std::shared_ptr<Transfer> transfer,
                                   std::shared_ptr<TrackerManager> tracker, SensoryBrandingFactory makeBranding)
    : router_(std::move(router)),
      transfer_(std::move(transfer)),
      tracker_(tracker ? std::move(tracker) : TrackerManager::shared()),
      makeBranding_(std::move(makeBranding)) {}

Node VisaBrandingView::body() {
  const ColorScheme scheme = environment().colorScheme;
  const bool light = scheme == ColorScheme::light;

  // With a null router the animation still plays, but no step is pushed.
  auto advance = [router = router_, transfer = transfer_] {
    if (router) router->push(StateStep::transfer(transfer));
  };
  Node visa = Embed<VisaView>(std::move(advance), scheme, makeBranding_).frame(240, 300);

  // The animation sits 64 points below the top of a screen-sized, horizontally centred stack.
  return HStack({.alignment = VAlign::center, .spacing = 0},
                {
                    VStack({.alignment = HAlign::center, .spacing = 0}, {std::move(visa)})
                        .frame(240, 300)
                        .padding(Edge::top, 64),
                })
      .onAppear([tracker = tracker_] { tracker->track(viewedEvent, {}); })
      .accessibilityIdentifier("visaBrandingScreen")
      .navigationBarHidden(true)
      .frame(mainScreenWidth(), mainScreenHeight())
      .background(brandingColor(scheme), {.ignoresSafeAreaEdges = Edge::all})
      .ignoresSafeArea(Edge::all)
      // The status bar takes the background's own colour: light content on white.
      .statusBarStyle(light ? StatusBarStyle::lightContent : StatusBarStyle::darkContent);
}

}  // namespace tivaro
