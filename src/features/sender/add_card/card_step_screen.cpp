/*
 * Builds the frame shared by both card steps around the page. It wraps each of the four actions so
 * the screen's event is tracked before the real action runs. It pushes the step the view model
 * publishes and then resets that step. It stops polling whenever the screen disappears.
 */
#include "features/sender/add_card/card_step_screen.hpp"

#include <utility>

#include "model/recipient_account.hpp"
#include "model/sender_account.hpp"
#include "ui/pushed_screen_chrome.hpp"

namespace tivaro {

using namespace platform;

template <class Account>
Node CardStepScreen<Account>::body() const {
  auto vm = viewModel;
  // The prefix is joined once; for example, a screen name of "SenderCardCreation" with "Edit
  // Tapped" gives "SenderCardCreation - Edit Tapped".
  auto track = [analytics = analytics, prefix = screenName + " - "](const char* action) {
    analytics->track(prefix + action);
  };
  // Both continue buttons send the same "Continue Tapped" event even though they lead to different
  // actions.
  typename CardStepPage<Account>::Actions actions{
      .onContinue =
          [track, next = continueWithCard] {
            track("Continue Tapped");
            next();
          },
      .onCreate =
          [track, next = createAccount] {
            track("Continue Tapped");
            next();
          },
      .onEdit =
          [track, vm] {
            track("Edit Tapped");
            vm->editCard();
          },
      .onRefresh =
          [track, vm] {
            track("Refresh Tapped");
            vm->refreshSession();
          },
  };
  const ConnectionObserver& connection = *ViewModelEnvironment{}.resolved().connection;
  // The geometry reader passes the screen's size to the page, which uses it as its minimum size.
  Node page = GeometryReader([vm, actions](GeometryProxy geometry) {
    return ScrollView(VStack({Embed<CardStepPage<Account>>(vm->state, geometry.size, actions)}), Axis::vertical, true);
  });
  page = std::move(page)
             .onChange(vm->nextStep.get(),
                       [vm, router = router](const StateStep& step) {
                         // The `undefined` step is ignored; this also covers the change caused by
                         // the reset below.
                         if (step.kind() == StateStep::Kind::undefined) return;
                         router->push(step);
                         // Resetting after the push lets a later publication of the same step
                         // register as a change.
                         vm->nextStep = StateStep::undefined();
                       })
             .onAppear(onAppear);
  return pushedScreenChrome(std::move(page), connection, onBack, {.inlineTitle = false})
      .accessibilityIdentifier(identifier)
      .onDisappear([vm] { vm->stopPolling(); });
}

// Both account types are instantiated here because the body is defined in this file.
template struct CardStepScreen<SenderAccount>;
template struct CardStepScreen<RecipientAccount>;

}  // namespace tivaro
