/*
 * Holds the funding-card list's state and runs its two requests, listing and deleting cards. Each
 * request runs on the I/O scheduler and delivers on the main scheduler, and its results are
 * dropped once the model is gone. Both requests set `isLoading`, and a successful deletion chains
 * into a fresh list request, which ends its loading state. A tapped card either opens its details
 * or, when the flow state holds a quote, becomes the transfer's funding account, and the flow's
 * next step is published through `nextStep` for the screen to push. The event getters choose
 * between two event families by `isPreview`.
 */
#include "features/sender/funding_cards/sender_accounts_view_model.hpp"

#include <utility>

#include "platform/async/weak_callback.hpp"

namespace tivaro {

namespace {

namespace Preview = UserAction::Sender;
using InTransfer = UserAction::Sender::howWouldYouLikeToPay;

void logFailure(Analytics& analytics, EventOperation operation, const APIFailure& failure) {
  // Logs the failing request next to the error message; an absent request is logged as the empty
  // text.
  analytics.logEvent(operation, EventOutcome::failure(failure.error.message), failure.request.value_or(std::string()));
}

}  // namespace

SenderAccountsViewModel::SenderAccountsViewModel(ViewModelEnvironment environment) : ViewModel(environment) {}

SenderAccountsViewModel::SenderAccountsViewModel(bool isPreview, ViewModelEnvironment environment)
    : SenderAccountsViewModel(environment) {
  state->isPreview = isPreview;
}

SenderAccountsViewModel::~SenderAccountsViewModel() = default;

const UserActionProtocol& SenderAccountsViewModel::viewedAction() const {
  return pick(Preview::Accounts::viewed, InTransfer::viewed);
}
const UserActionProtocol& SenderAccountsViewModel::backTappedAction() const {
  return pick(Preview::Accounts::backTapped, InTransfer::backTapped);
}
const UserActionProtocol& SenderAccountsViewModel::cardSelectedAction() const {
  return pick(Preview::Accounts::cardSelected, InTransfer::cardSelected);
}
const UserActionProtocol& SenderAccountsViewModel::addCardTappedAction() const {
  return pick(Preview::Accounts::addCardTapped, InTransfer::addCardTapped);
}
const UserActionProtocol& SenderAccountsViewModel::cardDeletedAction() const {
  return pick(Preview::Accounts::cardDeleted, InTransfer::cardDeleted);
}
const UserActionProtocol& SenderAccountsViewModel::cardDetailsViewedAction() const {
  return pick(Preview::Accounts::cardDetailsViewed, InTransfer::cardDetailsViewed);
}
const UserActionProtocol& SenderAccountsViewModel::cardDetailsHiddenAction() const {
  return pick(Preview::Accounts::cardetailsHided, InTransfer::cardetailsHided);
}

void SenderAccountsViewModel::fetchCards() {
  // Set before the request starts, so the page shows its loading view until a handler below clears
  // it.
  state->isLoading = true;
  fetchCardsUC_->execute()
      .subscribeOn(ioScheduler())
      .receiveOn(mainScheduler())
      .sink(platform::weakCallback(weakSelf<SenderAccountsViewModel>(),
                                   [](SenderAccountsViewModel& model, std::vector<SenderAccount> cards) {
                                     model.state->isLoading = false;
                                     model.state->cards = std::move(cards);
                                     model.state->error = std::nullopt;
                                     model.analytics()->logEvent(EventOperation::getAccountHoldersAccounts,
                                                                 EventOutcome::success());
                                   }),
            platform::weakCallback(weakSelf<SenderAccountsViewModel>(),
                                   [](SenderAccountsViewModel& model, const platform::Completion<APIFailure>& completion) {
                                     model.state->isLoading = false;
                                     // A normal completion only ends loading, because the value
                                     // handler has already filled the list.
                                     if (!completion.isFailure()) return;
                                     // On failure the list is emptied, so stale cards never show
                                     // next to the error.
                                     model.state->cards = std::vector<SenderAccount>{};
                                     model.state->error = completion.error();
                                     logFailure(*model.analytics(), EventOperation::getAccountHoldersAccounts,
                                                completion.error());
                                   }))
      .store(cancellable);
}

void SenderAccountsViewModel::deleteCard() {
  const auto& details = state->details.get();
  // With no open card there is nothing to delete, and loading never starts.
  if (!details) return;
  state->isLoading = true;
  deleteCardUC_->execute(details->accountId)
      .subscribeOn(ioScheduler())
      .receiveOn(mainScheduler())
      .sink(platform::weakCallback(weakSelf<SenderAccountsViewModel>(),
                                   [](SenderAccountsViewModel& model, const Nothing&) {
                                     // Closes the deleted card's sheet and clears `details`,
                                     // unlike `closeDetails`, which keeps the card.
                                     model.state->showDetails = false;
                                     model.state->details = std::nullopt;
                                     model.analytics()->logEvent(EventOperation::deleteSenderAccount,
                                                                 EventOutcome::success());
                                   }),
            platform::weakCallback(weakSelf<SenderAccountsViewModel>(),
                                   [](SenderAccountsViewModel& model, const platform::Completion<APIFailure>& completion) {
                                     if (!completion.isFailure()) {
                                       model.fetchCards();  // ends the loading state
                                       return;
                                     }
                                     // On failure the sheet and `details` stay as they were, so
                                     // the sender can try again on the same card.
                                     model.state->isLoading = false;
                                     model.state->error = completion.error();
                                     logFailure(*model.analytics(), EventOperation::deleteSenderAccount,
                                                completion.error());
                                   }))
      .store(cancellable);
}

void SenderAccountsViewModel::openDetails(const SenderAccount& card) {
  state->details = card;
  state->showDetails = true;
}

void SenderAccountsViewModel::closeDetails() { state->showDetails = false; }

void SenderAccountsViewModel::selectCard(const SenderAccount& card) {
  // Stored before asking for the next step, so the flow's rule already sees the chosen card.
  appState_->senderAccount = card;
  nextStep = appState_->nextStep();
}

void SenderAccountsViewModel::cardTapped(const SenderAccount& card) {
  // With no quote, no transfer is being prepared (e.g. the list was opened to manage cards), so a
  // tap only opens the details sheet.
  if (!appState_->quote) {
    openDetails(card);
  } else {
    selectCard(card);
  }
}

void SenderAccountsViewModel::addCardTapped() {
  // Always the add-card step: once a card has been chosen, the flow's rule would answer the step
  // after the funding card instead.
  nextStep = StateStep::senderAccount();
}

}  // namespace tivaro
