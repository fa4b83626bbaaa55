/*
 * Builds the identity-verification introduction and the navigation stack that leads from it into
 * the web flow. The header, an alert and the footer sit in a scroll view. The footer's continue
 * button tracks its event and sets `kycFlowScreenActive_`. A path binding derived from that flag
 * pushes one private step. The stack's destination for that step builds a `KycScreen` and forwards
 * its result to `onFinish`.
 */
#include "features/sender/kyc/kyc_onboarding_screen.hpp"

#include <memory>
#include <string>
#include <utility>

#include "core/localization.hpp"
#include "core/tivaro_configuration.hpp"
#include "features/sender/kyc/kyc_screen.hpp"
#include "flow/view_model.hpp"
#include "platform/ui/navigation_path.hpp"
#include "ui/color_role.hpp"
#include "ui/inline_alert.hpp"
#include "ui/primary_button.hpp"
#include "ui/text_styles.hpp"

namespace tivaro {

using namespace platform;

namespace {

// The one screen the introduction's stack pushes.
struct KycFlowScreenStep {
  // An empty type with equality, so a navigation path can hold and compare it; every instance is
  // the same step.
  friend bool operator==(const KycFlowScreenStep&, const KycFlowScreenStep&) = default;
};
[[maybe_unused]] std::string to_string(const KycFlowScreenStep&) { return "kycFlowScreen"; }

// A header line: the full width, leading, as tall as its lines need.
Node headerLine(Node text, ColorRole color) {
  // fixedSize(false, true) lets the text grow to the height its lines need instead of truncating,
  // while it still wraps to the available width.
  return std::move(text)
      .foreground(color)
      .multilineTextAlignment(TextAlignment::leading)
      .fixedSize(false, true)
      .frame({.maxWidth = infinity, .alignment = Alignment::leading});
}

}  // namespace

Node KycOnboardingHeader::body() const {
  // A bullet character opens each document's line, and newlines join the three localized names
  // into a three-line list.
  const std::string documents = "\u2022 " + localizedString("tvk_identity_driver_license") + "\n\u2022 " +
                                localizedString("tvk_identity_id_card") + "\n\u2022 " +
                                localizedString("tvk_identity_passport");
  return VStack({.alignment = HAlign::center},
                {
                    headerLine(TitleScreenText(localizedString("tvk_identity_confirmation_title")), ColorRole::text)
                        .padding(Edge::bottom, 16),
                    headerLine(BodyText(localizedString("tvk_identity_message_verify_web")), ColorRole::textSecondary)
                        .padding(Edge::top, 12),
                    headerLine(BodyImportantText(localizedString("tvk_identity_message_text_web")),
                               ColorRole::textSecondary)
                        .padding(Edge::top, 12),
                    headerLine(BodyImportantText(documents), ColorRole::textSecondary).padding(Edge::top, 16),
                });
}

Node KycOnboardingFooter::body() const {
  return VStack({.alignment = HAlign::center, .spacing = 16},
                {
                    PrimaryButton(*ViewModelEnvironment{}.resolved().connection, Binding<bool>::constant(false),
                                  onContinueTap, localizedString("tvk_continue_button"))
                        .body()
                        .accessibilityIdentifier("KYCOnboardingContinueButton"),
                    BodySmallText(localizedString("tvk_identity_disclaimer"))
                        .foreground(ColorRole::textSecondary)
                        .multilineTextAlignment(TextAlignment::leading)
                        .fixedSize(false, true)
                        .frame({.maxWidth = infinity, .alignment = Alignment::leading})
                        .padding(Edge::top, 12),
                });
}

KYCOnboardingScreen::KYCOnboardingScreen(std::function<void()> dismiss, std::function<void(bool ok)> onFinish,
                                         bool kycFlowScreenActive)
    : dismiss_(std::move(dismiss)), onFinish_(std::move(onFinish)), kycFlowScreenActive_(this, kycFlowScreenActive) {}

Node KYCOnboardingScreen::body() {
  // The stack's path follows the flag both ways: the web flow shows while it is true, and popping
  // the web flow (its own dismiss) clears it.
  auto active = bind(kycFlowScreenActive_);
  Binding<NavigationPath> path(
      [active] {
        NavigationPath p;
        if (active.get()) p.append(KycFlowScreenStep{});
        return p;
      },
      [active](const NavigationPath& p) { active.set(!p.empty()); });

  // Tracks before activating, so the tap's event is sent before the push.
  auto onContinue = [active, analytics = analytics_.wrappedValue()] {
    analytics->track(continueTappedEvent);
    active.set(true);
  };

  Node card = VStack({.alignment = HAlign::center, .spacing = 16},
                     {
                         KycOnboardingHeader{},
                         AlertView({.message = localizedString("tvk_prompt_selfie_web"), .type = AlertType::neutral}),
                     })
                  .padding(16)
                  .padding(Edge::top, 24)
                  .background(ColorRole::foreground, {.ignoresSafeAreaEdges = Edge::all});
  Node content = ScrollView(VStack({.alignment = HAlign::center},
                                   {
                                       std::move(card),
                                       Spacer(),
                                       KycOnboardingFooter{std::move(onContinue)}.body().padding(16),
                                   }),
                            Axis::vertical, /*showsIndicators=*/true)
                     .background(ColorRole::background, {.ignoresSafeAreaEdges = Edge::all})
                     .navigationBarBackButtonHidden()
                     .task([analytics = analytics_.wrappedValue()] { analytics->track(viewedEvent); })
                     .accessibilityIdentifier("kycOnboardingScreen");

  return NavigationStack(std::move(path), std::move(content))
      .navigationDestination<KycFlowScreenStep>([onFinish = onFinish_](const KycFlowScreenStep&) {
        // The sender id of the moment the flow is pushed.
        return Node(std::make_shared<KycScreen>(TivaroConfiguration::shared().senderId(),
                                                [onFinish](bool ok) {
                                                  // A null `onFinish` is allowed; the result is then
                                                  // dropped.
                                                  if (onFinish) onFinish(ok);
                                                }));
      });
}

}  // namespace tivaro
