#pragma once
// The add-sender-card step: opens a card-onboarding session for the sender, gives the page the
// hosted card page's address, polls the session until the page's card id arrives, saves that card
// as a funding account and records it as the transfer's sender account. Then it publishes
// `review`, or, outside a transfer (no quote), runs the screen's dismiss action. Main thread only.
//
//   vm->setApplication(environment().application);   // the window the page address pins
//   vm->createSession();                              // on every appearance
//   vm->createAccount(dismiss);                       // the hosted page's continue button
//
// Only the session in force counts: refreshing or editing stops the poll and drops the running
// run, so a late card id of an abandoned session is never taken.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/logger.hpp"
#include "flow/inject.hpp"
#include "flow/state_step.hpp"
#include "flow/tivaro_flow_state.hpp"
#include "flow/view_model.hpp"
#include "model/sender_account.hpp"
#include "platform/async/cancellable.hpp"
#include "platform/async/published.hpp"
#include "platform/async/result.hpp"
#include "platform/ui/node.hpp"
#include "services/card_session_poller.hpp"
#include "services/sender_use_cases.hpp"

namespace tivaro {

namespace platform {
class Application;
}

class SenderCardViewModel final : public ViewModel {
 public:
  // Everything the page shows.
  class State {
   public:
    platform::Published<bool> isLoading{false};
    // The hosted page's address for the current session.
    platform::Published<std::optional<std::string>> url;
    // The account saved in this step; shown instead of the hosted page while set.
    platform::Published<std::optional<SenderAccount>> card;
    // The last failure; the view model never clears it (the banner hides itself).
    platform::Published<std::optional<APIFailure>> error;
    // The current session reported a card id.
    platform::Published<bool> isButtonEnabled{false};
    platform::Published<bool> shouldShowCVVDisclaimer{false};
  };

  explicit SenderCardViewModel(ViewModelEnvironment environment = {});
  ~SenderCardViewModel() override;

  // Not used by this step.
  platform::Published<std::optional<platform::Node>> destination;
  platform::Published<bool> isDestinationPresented{false};

  const std::shared_ptr<State> state = std::make_shared<State>();
  platform::Published<StateStep> nextStep{StateStep::undefined()};

  // The application whose key window and scenes the page address reads (none: neither).
  void setApplication(platform::Application* application) { application_ = application; }

  // Requests a session unless a saved card is shown.
  void createSession();
  // Forgets the session, its card id and the saved card, then requests a new session.
  void refreshSession();
  // Saves the current session's card as a sender funding account.
  void createAccount(std::function<void()> dismiss);
  // Sets the saved card aside and requests a new session.
  void editCard();
  // Records `account` (else the saved card, else the one set aside) as the sender account and
  // ends the step: `review`, or `dismiss` when no transfer is being prepared.
  void continueWithAccount(std::optional<SenderAccount> account, std::function<void()> dismiss);
  // Polls the current session (nothing without one).
  void startPolling();
  // Ends loading; a failure is shown and logged under `operation`.
  void handleCompletion(const platform::Completion<APIFailure>& completion, EventOperation operation);
  // Stops the poll (the screen went off display).
  void stopPolling();

  const std::string& operation() const { return operation_; }
  const std::string& cardId() const { return cardId_; }
  const std::optional<SenderAccount>& cardBackup() const { return cardBackup_; }

 private:
  // Stops the running poll and forgets its run.
  void abandonPoll();

  Inject<CreateCardSessionUseCase> createSessionUC_;
  Inject<PollCardSessionUseCase> pollSessionUC_;
  Inject<CreateSederAccountUseCase> createAccountUC_;
  Inject<TivaroFlowState> appState_;
  std::string operation_;
  std::string cardId_;
  std::optional<SenderAccount> cardBackup_;
  platform::Application* application_ = nullptr;
  // The current poll's subscription, apart from the others so that an abandoned run can go.
  platform::Cancellable poll_;
};

constexpr std::string_view injectionName(const SenderCardViewModel*) { return "SenderCardViewModel"; }

}  // namespace tivaro
