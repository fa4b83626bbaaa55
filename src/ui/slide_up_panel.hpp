#pragma once
// The motion the module's slide-up covers share (the bottom sheet's panel, the confirmation
// card). The panel lives in a full-screen cover shown without a transition: when the cover's
// content appears the panel rises from below the screen to its place while a black backdrop
// darkens to 0.2 opacity; to close, both go back and the cover goes 0.25 s later, once the panel
// is out of sight. Both moves are linear over 0.2 s.
#include "platform/async/cancellable.hpp"
#include "platform/async/scheduler.hpp"
#include "platform/ui/binding.hpp"

namespace tivaro {

struct SlideUpPanel {
  platform::Binding<bool> coverShown;         // the full-screen cover holding the panel
  platform::Binding<double> backdropOpacity;
  platform::Binding<double> offset;           // the panel's vertical offset from its place

  // The cover's content appeared: the panel rises while the backdrop darkens.
  void rise() const;
  // The panel falls to `screenHeight` while the backdrop clears; `hideCover` takes the hide of
  // the cover that follows on `scheduler` (none without a scheduler).
  void fall(double screenHeight, platform::Scheduler* scheduler, platform::Cancellable& hideCover) const;
};

}  // namespace tivaro
