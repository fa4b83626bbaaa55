#pragma once
// The add-sender-card step: opens a card-onboarding session for the sender, gives the page the
// hosted card page's address, polls the session until the page's card id arrives, saves that card
// as a funding account and records it as the transfer's sender account. Then it publishes
// `review`, or, outside a transfer (no quote), runs the screen's dismiss action. Main thread only.
//
//   vm->createSession();              // on every appearance
//   vm->createAccount(dismiss);       // the hosted page's continue button
#include <functional>
#include <memory>
#include <optional>

#include "features/sender/card_session/card_step_view_model.hpp"
#include "flow/tivaro_flow_state.hpp"
#include "model/sender_account.hpp"
#include "platform/ui/node.hpp"

namespace tivaro {

class SenderCardViewModel final : public CardStepViewModel<SenderAccount> {
 public:
  explicit SenderCardViewModel(ViewModelEnvironment environment = {});
  ~SenderCardViewModel() override;

  // Not used by this step.
  platform::Published<std::optional<platform::Node>> destination;
  platform::Published<bool> isDestinationPresented{false};

  // Saves the current session's card as a sender funding account.
  void createAccount(std::function<void()> dismiss);
  // Records `account` (else the saved card, else the one set aside) as the sender account and
  // ends the step: `review`, or `dismiss` when no transfer is being prepared.
  void continueWithAccount(std::optional<SenderAccount> account, std::function<void()> dismiss);

 private:
  Inject<CreateSederAccountUseCase> createAccountUC_;
  Inject<TivaroFlowState> appState_;
};

constexpr std::string_view injectionName(const SenderCardViewModel*) { return "SenderCardViewModel"; }

}  // namespace tivaro
