#pragma once
// What the start-transfer page shows in its identity-verification sheet. The screen that runs the
// verification registers itself here once at start-up (main thread); until then a stand-in
// ("kycPlaceholder") fills the sheet and never reports an end.
//
//   registerKycSheetContent([](std::function<void()> dismiss, std::function<void(bool)> onFinish) {
//     return Embed<VerificationScreen>(std::move(dismiss), std::move(onFinish));
//   });
//
// `dismiss` lowers the sheet; `onFinish(ok)` reports how the verification flow ended.
#include <functional>

#include "platform/ui/node.hpp"

namespace tivaro {

using KycSheetContent =
    std::function<platform::Node(std::function<void()> dismiss, std::function<void(bool ok)> onFinish)>;

// An empty function restores the stand-in.
void registerKycSheetContent(KycSheetContent content);
// The registered content, or the stand-in.
KycSheetContent kycSheetContent();

}  // namespace tivaro
