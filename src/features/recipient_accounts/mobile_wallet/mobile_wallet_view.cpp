/*
 * Builds the mobile-wallet screen. The body wires each page action either straight to the view
 * model or through a wrapper that records an analytics event first. It embeds MobileWalletPage
 * over the view model's shared state and wraps it in the pushed-screen chrome with this screen's
 * own back handler. The constructor watches the view model's nextStep. The page's onChange then
 * pushes any defined step on the router and sets it back to undefined, so each published step is
 * pushed once.
 */
#include "features/recipient_accounts/mobile_wallet/mobile_wallet_view.hpp"

#include <string>
#include <utility>

#include "features/recipient_accounts/mobile_wallet/mobile_wallet_page.hpp"
#include "ui/color_role.hpp"
#include "ui/pushed_screen_chrome.hpp"

namespace tivaro {

using namespace platform;

MobileWalletView::MobileWalletView() : viewModel_(std::make_shared<MobileWalletViewModel>()) {
  watch(viewModel_->nextStep);
}

// Records the back tap, then dismisses through the environment's dismiss action when one is set;
// loading is not checked.
void MobileWalletView::back() {
  analytics_->track("MobileWallet - Back Tapped");
  if (const auto& dismiss = environment().dismiss) dismiss();
}

Node MobileWalletView::body() {
  auto vm = viewModel_;
  auto analytics = analytics_.wrappedValue();
  // `tracked` makes an action that records `event` and then runs `then`, if given. For example,
  // onContinue records the continue event and only then calls continueTapped.
  auto tracked = [analytics](const char* event, std::function<void()> then = nullptr) {
    return [analytics, event, then = std::move(then)] {
      analytics->track(event);
      if (then) then();
    };
  };
  // A phone edit only recomputes the button state, and a provider choice is only tracked; neither
  // saves anything.
  MobileWalletPage::Actions actions{
      .onUpdatePhone = [vm] { vm->updateButtonState(); },
      .onSelectProvider =
          [analytics](const std::string& id, const std::string& name) {
            analytics->track("MobileWallet - WalletDropdown Selected", {{"provider_id", id}, {"provider_name", name}});
          },
      .onTapProvider = tracked("MobileWallet - WalletDropdown Tapped"),
      .onOpenPhoneUpdateModal = tracked("MobileWallet - Update Phone Number Modal Viewed"),
      .onTapPhone = tracked("MobileWallet - Phone Tapped"),
      .onContinue = tracked("MobileWallet - Continue Tapped", [vm] { vm->continueTapped(); }),
      .onConfirmPhoneChange = tracked("MobileWallet - Phone Updated", [vm] { vm->confirmPhoneChange(); }),
      .onCancelPhoneChange = tracked("MobileWallet - Phone Update Cancelled", [vm] { vm->cancelPhoneChange(); }),
      .onReload = [vm] { vm->loadFields(); },
  };
  Node page = Embed<MobileWalletPage>(vm->state, std::move(actions))
                  .onChange(vm->nextStep.get(), [vm, router = router_.wrappedValue()](const StateStep& step) {
                    // Setting the step back to undefined fires this handler again; that change is
                    // skipped, so nothing is pushed twice.
                    if (step.caseName() == "undefined") return;
                    router->push(vm->nextStep.get());
                    // Resetting lets a later publish of the same step count as a change and be
                    // pushed again.
                    vm->nextStep = StateStep::undefined();
                  });
  // The fields are reloaded on every appearance, including a return from a later step.
  return pushedScreenChrome(VStack({.alignment = HAlign::center}, {std::move(page)})
                                .onAppear(tracked("MobileWallet - Viewed", [vm] { vm->loadFields(); }))
                                .accessibilityIdentifier("mobileWalletView"),
                            currentConnection(), [this] { back(); },
                            {.background = ColorRole::foreground, .inlineTitle = false});
}

}  // namespace tivaro
