/*
 * Keeps one process-wide content function in a function-local static. `kycSheetContent` hands back
 * a copy of it, or `verificationIntroduction` when none is set.
 */
#include "features/start_transfer/kyc_sheet_content.hpp"

#include <utility>

#include "features/sender/kyc/kyc_onboarding_screen.hpp"

namespace tivaro {

using namespace platform;

namespace {

KycSheetContent& registry() {
  static KycSheetContent content;
  return content;
}

Node verificationIntroduction(std::function<void()> dismiss, std::function<void(bool)> onFinish) {
  return Embed<KYCOnboardingScreen>(std::move(dismiss), std::move(onFinish));
}

}  // namespace

void registerKycSheetContent(KycSheetContent content) { registry() = std::move(content); }

// A copy is returned, so a later registration does not change content already handed out.
KycSheetContent kycSheetContent() { return registry() ? registry() : KycSheetContent(verificationIntroduction); }

}  // namespace tivaro
