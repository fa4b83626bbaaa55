#pragma once
// What the start-transfer page shows in its identity-verification sheet: the verification
// introduction (KYCOnboardingScreen), unless other content was put there (tests of the page put a
// scripted flow there; main thread):
//
//   registerKycSheetContent([](std::function<void()> dismiss, std::function<void(bool)> onFinish) {
//     return Embed<ScriptedFlow>(std::move(dismiss), std::move(onFinish));
//   });
//
// `dismiss` lowers the sheet; `onFinish(ok)` reports how the verification flow ended.
#include <functional>

#include "platform/ui/node.hpp"

namespace tivaro {

using KycSheetContent =
    std::function<platform::Node(std::function<void()> dismiss, std::function<void(bool ok)> onFinish)>;

// An empty function restores the verification introduction.
void registerKycSheetContent(KycSheetContent content);
// The registered content, or the verification introduction.
KycSheetContent kycSheetContent();

}  // namespace tivaro
