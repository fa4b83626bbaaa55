/*
 * Implements the card-step template shared by the sender and recipient steps. `createSession`
 * requests a session, skipping this while a saved card is shown. On success it stores the address
 * and the operation id, then starts polling. When the poll returns a card id, the continue button
 * is enabled. Both `refreshSession` and `editCard` clear the session, the card id and the saved
 * card, abandon the poll and request a new session; only `editCard` keeps the saved card in
 * `cardBackup_`. Failures from either request go through `handleCompletion`.
 */
#include "features/sender/card_session/card_step_view_model.hpp"

#include <utility>

#include "features/sender/card_session/card_session.hpp"
#include "model/recipient_account.hpp"
#include "model/sender_account.hpp"
#include "platform/async/weak_callback.hpp"

namespace tivaro {

template <class Account>
CardStepViewModel<Account>::CardStepViewModel(bool isSender, ViewModelEnvironment environment)
    : ViewModel(environment), isSender_(isSender) {}

template <class Account>
void CardStepViewModel<Account>::handleCompletion(const platform::Completion<APIFailure>& completion,
                                                  EventOperation operation) {
  // Loading ends on success and failure alike; a success needs nothing more.
  state->isLoading = false;
  if (!completion.isFailure()) return;
  const APIFailure& failure = completion.error();
  state->error = failure;
  // The sender's step logs a failure without a request id (one the module built itself: expired
  // session, offline, invalid address) under the empty text; the recipient's step logs none, so
  // its record shows "Unavailable" like every other record without one.
  const std::optional<std::string> requestId = isSender_ ? failure.request.value_or(std::string()) : failure.request;
  analytics()->logEvent(operation, EventOutcome::failure(failure.error.message), requestId);
}

template <class Account>
void CardStepViewModel<Account>::createSession() {
  // A saved card replaces the page, so no session is opened. This is why refresh and edit clear
  // `card` before they call back in here.
  if (state->card.get()) return;
  state->isLoading = true;
  // The request runs on the IO scheduler and its result is handled on the main thread, where the
  // published state may be written.
  createSessionUC_->execute(createCardSessionRequest(isSender_))
      .subscribeOn(ioScheduler())
      .receiveOn(mainScheduler())
      .sink(platform::weakCallback(weakSelf<CardStepViewModel>(),
                                   [](CardStepViewModel& model, CardCreatedSession session) {
                                     model.analytics()->logEvent(EventOperation::postCardOnboardingSessions,
                                                                 EventOutcome::success("operation=" + session.operation));
                                     // Uses the application set through `setApplication`. An id
                                     // `createURL` rejects leaves `url` as the empty text.
                                     model.state->url = createURL(session.operation, model.application_);
                                     model.state->shouldShowCVVDisclaimer = session.shouldShowCVVDisclaimer;
                                     // Must be set before `startPolling`, which does nothing while
                                     // `operation_` is empty.
                                     model.operation_ = session.operation;
                                     model.startPolling();
                                   }),
            completion(EventOperation::postCardOnboardingSessions))
      .store(cancellable);
}

template <class Account>
void CardStepViewModel<Account>::startPolling() {
  if (operation_.empty()) return;
  // Assigning `poll_` replaces any earlier subscription. The completion handler is weak, unlike
  // `completion()`, so a poll does not keep the view model alive.
  poll_ = pollSessionUC_->execute(operation_)
              .subscribeOn(ioScheduler())
              .receiveOn(mainScheduler())
              .sink(platform::weakCallback(weakSelf<CardStepViewModel>(),
                                           [](CardStepViewModel& model, std::string cardId) {
                                             // Only the card id is kept here; saving it as an
                                             // account is left to each step's continue action.
                                             model.cardId_ = std::move(cardId);
                                             model.state->isButtonEnabled = true;
                                             model.analytics()->logEvent(EventOperation::getCardOnboardingSessions,
                                                                         EventOutcome::success());
                                           }),
                    platform::weakCallback(weakSelf<CardStepViewModel>(),
                                           [](CardStepViewModel& model, const platform::Completion<APIFailure>& c) {
                                             model.handleCompletion(c, EventOperation::getCardOnboardingSessions);
                                           }));
}

template <class Account>
void CardStepViewModel<Account>::abandonPoll() {
  // The use case's run is stopped and the subscription is dropped, so a late card id from this
  // session is never delivered.
  pollSessionUC_->stop();
  poll_.cancel();
}

template <class Account>
void CardStepViewModel<Account>::editCard() {
  cardBackup_ = state->card.get();
  cardId_.clear();
  state->card = std::nullopt;
  state->url = std::nullopt;
  operation_.clear();
  state->isButtonEnabled = false;
  // Abandoned before the new session starts, so no old poll runs alongside the new one.
  abandonPoll();
  createSession();
}

template <class Account>
void CardStepViewModel<Account>::refreshSession() {
  operation_.clear();
  cardId_.clear();
  state->card = std::nullopt;
  state->url = std::nullopt;
  state->isButtonEnabled = false;
  abandonPoll();
  createSession();
}

template <class Account>
void CardStepViewModel<Account>::stopPolling() {
  abandonPoll();  // a stopped run never yields
}

// The template is defined in this file, so both account types are instantiated here for the two
// steps to link against.
template class CardStepViewModel<SenderAccount>;
template class CardStepViewModel<RecipientAccount>;

}  // namespace tivaro
