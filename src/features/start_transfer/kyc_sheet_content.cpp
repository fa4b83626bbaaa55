#include "features/start_transfer/kyc_sheet_content.hpp"

#include <utility>

#include "core/localization.hpp"
#include "ui/color_role.hpp"
#include "ui/text_styles.hpp"

namespace tivaro {

using namespace platform;

namespace {

KycSheetContent& registry() {
  static KycSheetContent content;
  return content;
}

Node placeholderContent(std::function<void()>, std::function<void(bool)>) {
  return VStack({TitleSectionText(localizedString("tvk_identity_confirmation_title")).foreground(ColorRole::text),
                 Spacer()})
      .padding(24)
      .frame({.maxWidth = infinity, .maxHeight = infinity})
      .background(ColorRole::foreground, {.ignoresSafeAreaEdges = Edge::all})
      .accessibilityIdentifier("kycPlaceholder");
}

}  // namespace

void registerKycSheetContent(KycSheetContent content) { registry() = std::move(content); }

KycSheetContent kycSheetContent() { return registry() ? registry() : KycSheetContent(placeholderContent); }

}  // namespace tivaro
