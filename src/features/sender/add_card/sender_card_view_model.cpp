/*
 * Creates the sender's card account and moves the flow on. `createAccount` turns the stored card
 * id into an account request. A successful response records the event, continues with the new
 * account and saves it as the displayed card. `continueWithAccount` chooses an account, stores it
 * in the app state and then either publishes the review step or dismisses the screen when there is
 * no quote.
 */
#include "features/sender/add_card/sender_card_view_model.hpp"

#include <utility>

#include "core/tivaro_configuration.hpp"
#include "platform/async/weak_callback.hpp"
#include "platform/text/text.hpp"

namespace tivaro {

namespace {

// Currency, country and type are fixed, and the holder is the configured sender. The name is the
// card id's last four characters in lower case, so "AB12CD34" becomes "cd34". The only field is
// the card id as "CARD_ID" text.
SenderCardAccountRequest cardAccountRequest(const std::string& cardId) {
  return SenderCardAccountRequest{
      .countryIso3Code = "USA",
      .currencyIso3Code = "USD",
      .accountType = "CARD",
      .accountHolderId = TivaroConfiguration::shared().senderId(),
      .name = platform::lowercased(platform::characterSuffix(cardId, 4)),
      .fields = {AdditionalField{"TEXT", "CARD_ID", std::nullopt, DynamicFieldValue::string(cardId), std::nullopt}},
  };
}

}  // namespace

SenderCardViewModel::SenderCardViewModel(ViewModelEnvironment environment)
    : CardStepViewModel(/*isSender=*/true, environment) {}

SenderCardViewModel::~SenderCardViewModel() = default;

void SenderCardViewModel::createAccount(std::function<void()> dismiss) {
  // The request uses the card id held at the moment of the call.
  const SenderCardAccountRequest request = cardAccountRequest(cardId_);
  // Loading is set before the request starts, so the page's overlay shows while it runs.
  state->isLoading = true;
  // The request runs on the IO scheduler and the result arrives on the main scheduler; the
  // callback holds the model weakly, so a released model ignores the result.
  createAccountUC_->execute(request)
      .subscribeOn(ioScheduler())
      .receiveOn(mainScheduler())
      .sink(platform::weakCallback(weakSelf<SenderCardViewModel>(),
                                   [dismiss](SenderCardViewModel& model, SenderAccount account) {
                                     model.analytics()->logEvent(EventOperation::postAccounts,
                                                                 EventOutcome::success("accountId=" + account.accountId));
                                     // The new account is passed in directly, so continuing does
                                     // not depend on `state->card` being set first.
                                     model.continueWithAccount(account, dismiss);
                                     // Storing the card afterwards makes the page switch to the
                                     // saved-card panel.
                                     model.state->card = std::move(account);
                                   }),
            completion(EventOperation::postAccounts))
      .store(cancellable);
}

void SenderCardViewModel::continueWithAccount(std::optional<SenderAccount> account, std::function<void()> dismiss) {
  // The fallback order is the argument, then the displayed card, then the backup; with none of
  // them set nothing happens.
  if (!account) account = state->card.get();
  if (!account) account = cardBackup_;
  if (!account) return;
  appState_->senderAccount = std::move(account);
  // With no quote, the screen is dismissed when a dismiss action was given, and no step is
  // published.
  if (!appState_->quote) {
    if (dismiss) dismiss();
    return;
  }
  // The screen notices this step, pushes it and resets `nextStep` to `undefined`.
  nextStep = StateStep::review();
}

}  // namespace tivaro
