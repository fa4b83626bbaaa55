#pragma once
// The push-to-card step: opens a card-onboarding session for a recipient's card, gives the page
// the hosted card page's address, polls the session until the page's card id arrives, saves that
// card as the flow's recipient's push-to-card account and moves on by the flow's rule. An edit
// sets the saved card aside; back puts it back. Main thread only.
//
//   vm->createSession();              // on every appearance
//   vm->createAccount();              // the hosted page's continue button
//   router->pop(); vm->goBack();      // back
#include <optional>

#include "features/sender/card_session/card_step_view_model.hpp"
#include "flow/tivaro_flow_state.hpp"
#include "model/recipient_account.hpp"
#include "services/recipient_use_cases.hpp"

namespace tivaro {

class RecipientCardViewModel final : public CardStepViewModel<RecipientAccount> {
 public:
  explicit RecipientCardViewModel(ViewModelEnvironment environment = {});
  ~RecipientCardViewModel() override;

  // Saves the current session's card for the flow's recipient (nothing without a recipient or a
  // quote).
  void createAccount();
  // Records `account` (else the saved card, else the one set aside) as the flow's recipient
  // account and publishes the flow's next step.
  void continueWithAccount(std::optional<RecipientAccount> account);
  // After the screen was popped: puts a card set aside by an edit back (and stops the poll), or,
  // without one, forgets the flow's recipient account.
  void goBack();

 private:
  Inject<TivaroFlowState> appState_;
  Inject<CreateRecipientAccountUseCase> createAccountUC_;
};

constexpr std::string_view injectionName(const RecipientCardViewModel*) { return "RecipientCardViewModel"; }

}  // namespace tivaro
