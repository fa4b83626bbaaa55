/*
 * Drives the panel's offset and the backdrop's opacity together inside one linear animation, and
 * hides the cover later through the scheduler.
 */
#include "ui/slide_up_panel.hpp"

#include "platform/ui/node.hpp"

namespace tivaro {

using namespace platform;

namespace {

constexpr double kBackdropOpacity = 0.2;
const Animation kSlide = Animation::linear(0.2);
constexpr Duration kHideCoverDelay{0.25};

}  // namespace

void SlideUpPanel::rise() const {
  withAnimation(kSlide, [&] {
    backdropOpacity.set(kBackdropOpacity);
    offset.set(0.0);
  });
}

void SlideUpPanel::fall(double screenHeight, Scheduler* scheduler, Cancellable& hideCover) const {
  withAnimation(kSlide, [&] {
    backdropOpacity.set(0.0);
    offset.set(screenHeight);
  });
  // The 0.25 s delay outlasts the 0.2 s slide; without a scheduler `hideCover` is untouched and
  // the cover stays shown.
  if (scheduler) hideCover = scheduler->schedule(kHideCoverDelay, [coverShown = coverShown] { coverShown.set(false); });
}

}  // namespace tivaro
