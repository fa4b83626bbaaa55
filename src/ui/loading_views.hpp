#pragma once
// The busy indicators: a small spinning image, and a veil over whatever lies beneath that
// centres the spinner and lets touches through.
#include "platform/ui/node.hpp"
#include "platform/ui/view.hpp"

namespace tivaro {

// How the spinner's image turns while it is rotating (the renderer plays it).
struct SpinnerRotation {
  double degrees = 360;
  platform::Animation animation = platform::Animation::linear(1);
  bool repeatsForever = true;
  bool autoreverses = false;
};
inline const SpinnerRotation spinnerRotation{};

// The "spinner" image, 24 by 24 points, tinted with `primary`, centred in the full width. When
// it comes on screen it starts turning: one full turn per second, linear, forever, never
// reversing.
class LoadingSpinnerView final : public platform::View {
 public:
  platform::Node body() override;

  bool isRotating() const { return isRotating_.get(); }
  // The image's rotation now: a full turn while rotating, else none.
  double rotationDegrees() const { return isRotating() ? spinnerRotation.degrees : 0; }

 private:
  platform::State<bool> isRotating_{this, false};
};

// A spinner centred over the full area, on the scheme's `background` at 30 percent opacity,
// ignoring the safe area. It takes no part in hit testing: taps reach the views beneath.
platform::Node LoadingStateView();

}  // namespace tivaro
