/*
 * Implements the recipient side of the card step on top of CardStepViewModel, built with isSender
 * false. createAccount sends the session's card id as a single CARD_ID text field for the flow's
 * recipient. On success it continues with the new account and then keeps it as the state's card.
 * continueWithAccount and goBack share the base's cardBackup_: continue falls back to it, and back
 * restores it.
 */
#include "features/recipient_accounts/push_to_card/recipient_card_view_model.hpp"

#include <utility>

#include "platform/async/weak_callback.hpp"

namespace tivaro {

RecipientCardViewModel::RecipientCardViewModel(ViewModelEnvironment environment)
    : CardStepViewModel(/*isSender=*/false, environment) {}

RecipientCardViewModel::~RecipientCardViewModel() = default;

void RecipientCardViewModel::createAccount() {
  const auto& recipient = appState_->recipient;
  const auto& quote = appState_->quote;
  if (!recipient || !quote) return;
  // Country, currency and transfer method all come from the quote, not from the recipient.
  const RecipientCardAccountRequest request{
      .dstCountryIso3Code = quote->destinationCountryISO3Code,
      .dstCurrencyIso3Code = quote->destinationCurrencyISO3Code,
      .transferMethod = quote->transferMethod,
      .fields = {AdditionalField{"TEXT", "CARD_ID", std::nullopt, DynamicFieldValue::string(cardId_), std::nullopt}},
  };
  state->isLoading = true;
  createAccountUC_->execute(recipient->recipientId, request)
      .subscribeOn(ioScheduler())
      .receiveOn(mainScheduler())
      .sink(platform::weakCallback(weakSelf<RecipientCardViewModel>(),
                                   [](RecipientCardViewModel& model, RecipientAccount account) {
                                     model.analytics()->logEvent(
                                         EventOperation::postRecipientsAccount,
                                         EventOutcome::success("accountId=" + account.recipientAccountId.value_or("")));
                                     // The account is passed on before it is moved into the state,
                                     // since the move would leave it empty.
                                     model.continueWithAccount(account);
                                     model.state->card = std::move(account);
                                   }),
            completion(EventOperation::postRecipientsAccount))
      .store(cancellable);
}

void RecipientCardViewModel::continueWithAccount(std::optional<RecipientAccount> account) {
  // Order of choice: the given account, then the state's card, then the set-aside one; with none
  // of them nothing is recorded or published.
  if (!account) account = state->card.get();
  if (!account) account = cardBackup_;
  if (!account) return;
  appState_->recipientAccount = std::move(account);
  nextStep = appState_->nextStep();
}

void RecipientCardViewModel::goBack() {
  // With no card set aside, only the flow's recipient account is cleared.
  if (!cardBackup_) {
    appState_->recipientAccount = std::nullopt;
    return;
  }
  // The poll is stopped before the set-aside card returns to the state; the backup is emptied and
  // the button enabled again.
  stopPolling();
  state->card = std::move(cardBackup_);
  cardBackup_ = std::nullopt;
  state->isButtonEnabled = true;
}

}  // namespace tivaro
