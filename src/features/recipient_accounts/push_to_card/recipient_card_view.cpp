/*
 * Builds the push-to-card screen by filling the shared CardStepScreen with the recipient view
 * model, analytics, router, this screen's names and its callbacks. The constructor watches
 * nextStep so a published step reaches the screen. Each appearance gives the view model the
 * environment's application, then opens a session. Back records the tap, pops the router and only
 * then calls goBack.
 */
#include "features/recipient_accounts/push_to_card/recipient_card_view.hpp"

#include "features/sender/add_card/card_step_screen.hpp"

namespace tivaro {

using namespace platform;

RecipientCardView::RecipientCardView() { watch(viewModel_->nextStep); }

Node RecipientCardView::body() {
  auto vm = viewModel_;
  auto analytics = analytics_.wrappedValue();
  auto router = router_.wrappedValue();
  return CardStepScreen<RecipientAccount>{
      .viewModel = vm,
      .analytics = analytics,
      .router = router,
      .screenName = "RecipientCardCreation",
      .identifier = "recipientCardScreen",
      .continueWithCard = [vm] { vm->continueWithAccount(std::nullopt); },
      .createAccount = [vm] { vm->createAccount(); },
      .onAppear =
          [this, vm, analytics] {
            // The application is handed over before createSession is called.
            vm->setApplication(environment().application);
            analytics->track("RecipientCardCreation - Viewed");
            vm->createSession();
            // Checked right after createSession: a card already in the state means the preview is
            // shown, otherwise the hosted card page.
            analytics->track(vm->state->card.get() ? "RecipientCardCreation - Preview Viewed"
                                                    : "RecipientCardCreation - Card iFrame Loaded");
          },
      .onBack =
          [vm, analytics, router] {
            analytics->track("RecipientCardCreation - Back Tapped");
            router->pop();
            vm->goBack();
          },
  };
}

}  // namespace tivaro
