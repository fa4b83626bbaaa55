/*
 * Hosts the add-sender-card step through the shared card step screen. It fills that screen with
 * the sender's screen name, identifier and events, and connects the two continue actions to the
 * view model along with the dismiss action. Each appearance hands the application to the view
 * model, tracks the viewed events and creates a card session.
 */
#include "features/sender/add_card/sender_card_view.hpp"

#include "features/sender/add_card/card_step_screen.hpp"

namespace tivaro {

using namespace platform;

// Watching `nextStep` redraws the screen when a step is published, which lets the screen's change
// handler push it.
SenderCardView::SenderCardView() { watch(viewModel_->nextStep); }

Node SenderCardView::body() {
  auto vm = viewModel_;
  auto analytics = analytics_.wrappedValue();
  auto router = router_.wrappedValue();
  // The dismiss action of where the screen is shown, read when the action runs.
  auto dismiss = [this] { return environment().dismiss; };
  return CardStepScreen<SenderAccount>{
      .viewModel = vm,
      .analytics = analytics,
      .router = router,
      .screenName = "SenderCardCreation",
      .identifier = "senderCardScreen",
      .continueWithCard = [vm, dismiss] { vm->continueWithAccount(std::nullopt, dismiss()); },
      .createAccount = [vm, dismiss] { vm->createAccount(dismiss()); },
      .onAppear =
          [this, vm, analytics] {
            // The application is handed over before the session is created below.
            vm->setApplication(environment().application);
            analytics->track("SenderCardCreation - Viewed");
            // Which of the two events is sent depends on whether a saved card exists at the moment
            // of appearance.
            analytics->track(vm->state->card.get() ? "SenderCardCreation - Preview Viewed"
                                                    : "SenderCardCreation - Card iFrame Loaded");
            // A session is created on every appearance; the shared screen stops the poll on each
            // disappearance.
            vm->createSession();
          },
      .onBack =
          [analytics, router] {
            analytics->track("SenderCardCreation - Back Tapped");
            // The event is tracked before the screen is popped.
            router->pop();
          },
  };
}

}  // namespace tivaro
