#pragma once
// The identity-verification introduction the start-transfer page shows in a sheet: why the
// sender's identity is checked, the accepted documents and a continue button, which pushes the
// vendor's web flow (KycScreen) on the sheet's own navigation stack. The flow's result reaches
// `onFinish` unchanged: true when the vendor's flow finished, false when the sender gave up.
//
//   Embed<KYCOnboardingScreen>(environment.dismiss, [](bool ok) { ... })
//
// Identifiers: "kycOnboardingScreen", "KYCOnboardingContinueButton".
#include <functional>

#include "flow/inject.hpp"
#include "platform/ui/node.hpp"
#include "platform/ui/view.hpp"
#include "services/analytics.hpp"

namespace tivaro {

// Title, explanation and the bulleted list of accepted documents.
struct KycOnboardingHeader {
  platform::Node body() const;
  operator platform::Node() const { return body(); }  // NOLINT: placed like any node
};

// The continue button (never disabled by the screen; offline it ignores taps) and the disclaimer.
struct KycOnboardingFooter {
  std::function<void()> onContinueTap;

  platform::Node body() const;
  operator platform::Node() const { return body(); }  // NOLINT: placed like any node
};

class KYCOnboardingScreen final : public platform::View {
 public:
  static constexpr const char* viewedEvent = "KYCOnboarding - Viewed";
  static constexpr const char* continueTappedEvent = "KYCOnboarding - Continue Tapped";

  // `dismiss` is held for the presenter's sake; no action of the screen calls it.
  KYCOnboardingScreen(std::function<void()> dismiss, std::function<void(bool ok)> onFinish,
                      bool kycFlowScreenActive = false);

  platform::Node body() override;

  // The web flow is pushed exactly while this is true; popping it clears it.
  bool kycFlowScreenActive() const { return kycFlowScreenActive_.get(); }

 private:
  std::function<void()> dismiss_;
  std::function<void(bool)> onFinish_;
  platform::State<bool> kycFlowScreenActive_;
  Inject<Analytics> analytics_;
};

}  // namespace tivaro
