#pragma once
// What both card steps (the sender's funding card, the recipient's push-to-card card) do alike:
// open a card-onboarding session, give the page the hosted card page's address, poll the session
// until the card id the page captured arrives, and start over on refresh or edit. Saving the card
// and moving on belong to each step. Main thread only.
//
//   vm->setApplication(environment().application);   // the window the page address pins
//   vm->createSession();                              // on every appearance
//   vm->stopPolling();                                // on every disappearance
//
// Only the session in force counts: refreshing or editing stops the poll and drops the running
// run, so a late card id of an abandoned session is never taken. Each request's value handler
// holds the view model weakly and its completion strongly (a request in flight keeps it alive),
// except the poll's, which holds it weakly: a session that arrives after the screen has gone
// would otherwise start a poll nobody stops.
#include <memory>
#include <optional>
#include <string>

#include "core/logger.hpp"
#include "flow/inject.hpp"
#include "flow/state_step.hpp"
#include "flow/view_model.hpp"
#include "platform/async/cancellable.hpp"
#include "platform/async/published.hpp"
#include "platform/async/result.hpp"
#include "services/card_session_poller.hpp"
#include "services/sender_use_cases.hpp"

namespace tivaro {

namespace platform {
class Application;
}

// `Account` is the saved card's record: SenderAccount or RecipientAccount.
template <class Account>
class CardStepViewModel : public ViewModel {
 public:
  // Everything the page shows.
  class State {
   public:
    platform::Published<bool> isLoading{false};
    // The hosted page's address for the current session.
    platform::Published<std::optional<std::string>> url;
    // The account saved in this step; shown instead of the hosted page while set.
    platform::Published<std::optional<Account>> card;
    // The last failure; the view model never clears it (the banner hides itself).
    platform::Published<std::optional<APIFailure>> error;
    // The current session reported a card id.
    platform::Published<bool> isButtonEnabled{false};
    // The current session does not ask for the card's security code.
    platform::Published<bool> shouldShowCVVDisclaimer{false};
  };

  ~CardStepViewModel() override = default;

  const std::shared_ptr<State> state = std::make_shared<State>();
  platform::Published<StateStep> nextStep{StateStep::undefined()};

  // The application whose key window and scenes the page address reads (none: neither).
  void setApplication(platform::Application* application) { application_ = application; }

  // Requests a session unless a saved card is shown.
  void createSession();
  // Forgets the session, its card id and the saved card, then requests a new session.
  void refreshSession();
  // Sets the saved card aside (`cardBackup`) and requests a new session.
  void editCard();
  // Polls the current session (nothing without one).
  void startPolling();
  // Ends loading; a failure is shown and logged under `operation` with its request id; without
  // one the sender's step logs "" and the recipient's step none.
  void handleCompletion(const platform::Completion<APIFailure>& completion, EventOperation operation);
  // Stops the poll (the screen went off display).
  void stopPolling();

  const std::string& operation() const { return operation_; }
  const std::string& cardId() const { return cardId_; }
  const std::optional<Account>& cardBackup() const { return cardBackup_; }

 protected:
  // `isSender`: the session is for the sender's funding card, else for a recipient's card.
  CardStepViewModel(bool isSender, ViewModelEnvironment environment);

  // A completion handler that keeps this view model alive until the request ends.
  auto completion(EventOperation operation) {
    auto self = std::static_pointer_cast<CardStepViewModel>(shared_from_this());
    return [self, operation](const platform::Completion<APIFailure>& c) { self->handleCompletion(c, operation); };
  }

  Inject<CreateCardSessionUseCase> createSessionUC_;
  Inject<PollCardSessionUseCase> pollSessionUC_;
  std::string cardId_;
  std::optional<Account> cardBackup_;

 private:
  // Stops the running poll and forgets its run.
  void abandonPoll();

  bool isSender_;
  std::string operation_;
  platform::Application* application_ = nullptr;
  // The current poll's subscription, apart from the others so that an abandoned run can go.
  platform::Cancellable poll_;
};

}  // namespace tivaro
