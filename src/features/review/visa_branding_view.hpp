#pragma once
// The branding screen shown after a transfer to a card (or to a listed wallet) was submitted: a
// plain white (light) or black (dark) screen that plays the card network's sensory-branding
// animation once, 1.5 s after it is first drawn, and when the animation ends pushes the
// `transfer` step with the same transfer (the status screen, on top of this one). Every
// appearance tracks "VisaBranding - Viewed" straight on the tracker (no event record).
//
//   // the view factory, for StateStep::visaBranding(transfer):
//   std::make_shared<VisaBrandingView>(router, step.payloadTransfer())
#include <functional>
#include <memory>

#include "platform/async/cancellable.hpp"
#include "platform/ui/node.hpp"
#include "platform/ui/view.hpp"
#include "ui/sensory_branding.hpp"

namespace tivaro {

class TivaroRouter;
class TrackerManager;
class Transfer;

// The branding animation as a view. Each time it is drawn it applies the colours (white in
// light, black in dark) and switches on sound and haptics, and schedules a start 1.5 s later;
// only the first start to run plays the animation, so it plays once however often the view is
// redrawn. `onCompleteAnimation` runs when the animation reports its end.
//
// Without a factory the branding is the recorded stand-in on the view host's scheduler, with
// the platform's sound and haptics. Identifier: "sensoryBranding".
class VisaView final : public platform::View {
 public:
  VisaView(std::function<void()> onCompleteAnimation, platform::ColorScheme colorScheme,
           SensoryBrandingFactory makeBranding = nullptr);

  platform::Node body() override;

  // The branding behind this view (made at the first draw).
  std::shared_ptr<SensoryBranding> branding() const;
  int animationCount() const { return animationCount_.get(); }

  static constexpr platform::Duration startDelay{1.5};

 private:
  struct Runtime {
    std::shared_ptr<SensoryBranding> branding;
    platform::CancellableBag pendingStarts;
  };

  // Declaration order matters: view state carries over between instances by position.
  platform::State<bool> animatedOnce_{this, false};
  platform::State<int> animationCount_{this, 0};
  platform::StateObject<Runtime> runtime_{this, [] { return std::make_shared<Runtime>(); }};
  std::function<void()> onCompleteAnimation_;
  platform::ColorScheme colorScheme_;
  SensoryBrandingFactory makeBranding_;
};

class VisaBrandingView final : public platform::View {
 public:
  // `router` is the launch's router; `transfer` the submitted transfer, handed on unchanged.
  VisaBrandingView(std::shared_ptr<TivaroRouter> router, std::shared_ptr<Transfer> transfer,
                   std::shared_ptr<TrackerManager> tracker = nullptr, SensoryBrandingFactory makeBranding = nullptr);

  platform::Node body() override;

  // The event tracked on every appearance.
  static constexpr const char* viewedEvent = "VisaBranding - Viewed";

 private:
  std::shared_ptr<TivaroRouter> router_;
  std::shared_ptr<Transfer> transfer_;
  std::shared_ptr<TrackerManager> tracker_;
  SensoryBrandingFactory makeBranding_;
};

}  // namespace tivaro
