/*
 * Drives the review screen. prepareReview may re-quote and then presents the review, and
 * submitTransfer posts the transfer once and then fetches it. The fetched transfer is routed
 * onward only after transferLoadingFinished pushes true through transferFinishedLoading. State
 * shared with the rest of the flow lives in the injected TivaroFlowState: the quote, quoteBy and
 * the corridor, and later the transfer. reloadQuote replaces that state's quote and
 * routeToNextStep fills in the rest. Each pipeline is stored in subscriptions_ and reaches the
 * interactor through weak_from_this, and every visible outcome goes through the optional
 * presenter, so each use checks it first.
 */
#include "features/review/transfer_review_interactor.hpp"

#include <utility>

#include "core/localization.hpp"
#include "features/review/form_value_conversion.hpp"
#include "model/mobile_wallet_provider.hpp"
#include "platform/async/weak_callback.hpp"
#include "platform/text/number_format.hpp"
#include "services/error_reference.hpp"

namespace tivaro {

using platform::Completion;

namespace {

// Used when a submission failure's message contains "timed out". The same localized text fills
// both text slots, alongside a reference from makeErrorReference.
APIFailure timeoutFailure() {
  const std::string text = localizedString("tvk_timeout_transfer");
  return APIFailure::failure(APIError{text, text, std::nullopt, makeErrorReference()});
}

}  // namespace

// Only the localized message is set; the other three parts of the error are empty.
APIFailure retrieveQuoteFailure() {
  return APIFailure::failure(APIError{localizedString("tvk_error_message_retrieve_quote"), std::nullopt, std::nullopt,
                                      std::nullopt});
}

TransferReviewInteractor::TransferReviewInteractor(RecipientData recipient, std::optional<RecipientAccount> account,
                                                   std::optional<std::vector<CashPickupFields>> cashPickup,
                                                   std::optional<std::vector<std::shared_ptr<AnyValue>>> transferFields,
                                                   std::optional<SenderAccount> sender, ViewModelEnvironment environment)
    : recipient_(std::move(recipient)),
      account_(std::move(account)),
      cashPickup_(std::move(cashPickup)),
      transferFields_(std::move(transferFields)),
      sender_(std::move(sender)) {
  // The environment is resolved once, and only its two scheduler pointers are kept. The use cases,
  // analytics and flow state come from the Inject members.
  const ViewModelEnvironment env = environment.resolved();
  ioScheduler_ = env.ioScheduler;
  mainScheduler_ = env.mainScheduler;
}

void TransferReviewInteractor::prepareReview(bool reload) {
  // Push to card always re-quotes when the review loads; otherwise only when asked.
  const bool pushToCard = appState_->quote && appState_->quote->transferMethod == "PUSH_TO_CARD";
  // The reload is silent and asynchronous. The review below is presented at once with the quote
  // already stored, and a fresh quote arrives later through presentQuoteChanged.
  if (pushToCard || reload) reloadQuote(true);
  if (!presenter) return;
  if (!appState_->quote) {
    // The review step is only built with a quote; should it be gone, say so instead of
    // presenting nothing.
    presenter->presentError(retrieveQuoteFailure());
    return;
  }
  // Missing cash-pickup fields become an empty list, while the transfer fields stay optional.
  presenter->presentReview(recipient_, account_, *appState_->quote, cashPickup_.value_or(std::vector<CashPickupFields>{}),
                           transferFields_, sender_);
  presenter->presentRecipientFields();
}

void TransferReviewInteractor::reloadQuote(bool silent) {
  if (presenter) presenter->presentLoading();
  if (!appState_->quote) {
    if (presenter) presenter->presentError(retrieveQuoteFailure());
    return;
  }
  const Quote& quote = *appState_->quote;
  // quoteBy decides which amount the new request carries: the send amount when quoting by send
  // amount, otherwise the receive amount.
  const bool bySend = appState_->quoteBy == Quote::QuoteType::sendAmount;
  // The amount in the quote's own text form (exactly its digits, never grouped): the quotes use
  // case reads every "," as the decimal mark, so a grouped "1,500.00" would ask for 1.5 units.
  std::string amount = bySend ? quote.formattedSendAmount() : quote.formattedReceiveAmount(false, false);
  // With no account, or an account without an id, an empty id is sent.
  const std::string accountId = account_ && account_->recipientAccountId ? *account_->recipientAccountId : "";

  auto weakSelf = weak_from_this();
  fetchQuoteUC_->execute(appState_->quoteBy, std::move(amount), quote.destinationCountryISO3Code, accountId,
                         quote.transferMethod)
      .subscribeOn(*ioScheduler_)
      .receiveOn(*mainScheduler_)
      .sink(platform::weakCallback(weakSelf,
                                   [silent](TransferReviewInteractor& self, std::vector<QuoteByMethod> options) {
                                     // An empty answer, or a first option without a quote, leaves
                                     // the stored quote and the screen as they were. Only the
                                     // first option is ever used.
                                     if (options.empty() || !options.front().quote) return;
                                     Quote fresh = std::move(*options.front().quote);
                                     self.analytics_->logEvent(
                                         EventOperation::getQuote,
                                         EventOutcome::success(
                                             "Reload Quote - CurrencyISOCode=" + fresh.destinationCurrencyISO3Code +
                                             ";CountryISOCode:=" + fresh.destinationCountryISO3Code +
                                             ",TransferMethod=" + fresh.transferMethod +
                                             ", amount=" + platform::shortestDecimalText(fresh.sendAmount.value)),
                                         fresh.requestId);
                                     // The presenter gets the fresh quote before the flow state
                                     // stores it. !silent lets a requested reload raise the
                                     // changed-quote alert, while the silent reload from
                                     // prepareReview does not.
                                     if (self.presenter) self.presenter->presentQuoteChanged(fresh, self.recipient_, !silent);
                                     self.appState_->quote = std::move(fresh);
                                   }),
            platform::weakCallback(weakSelf, [](TransferReviewInteractor& self, const Completion<APIFailure>& end) {
              // Failures are logged and shown. Both outcomes hide the loading that reloadQuote
              // started.
              if (end.isFailure()) {
                const APIFailure& failure = end.error();
                self.analytics_->logEvent(EventOperation::getQuote, EventOutcome::failure(failure.localizedDescription()),
                                          failure.request.value_or(""));
                if (self.presenter) self.presenter->presentError(failure);
              }
              if (self.presenter) self.presenter->hideLoading();
            }))
      .store(subscriptions_);
}

void TransferReviewInteractor::submitTransfer(const std::vector<std::shared_ptr<AnyValue>>& transferFields) {
  if (presenter) presenter->presentTransferProgress(TransferProgressStage::started);
  // One review screen creates at most one transfer: after the host's id, only fetch it again.
  if (!transferID_.empty()) {
    fetchTransfer(transferID_);
    return;
  }
  // Cash-pickup fields come first, followed by the fields derived from the form values, in their
  // order.
  std::vector<Tivaro::RequestField> fields = makeRequestFields(cashPickup_.value_or(std::vector<CashPickupFields>{}));
  for (auto& field : requestFieldsFromFormValues(transferFields)) fields.push_back(std::move(field));

  // Without a quote or a corridor there is nothing the host could be asked to submit.
  if (!appState_->quote || !appState_->usedCorridor) {
    if (presenter) presenter->presentError(retrieveQuoteFailure());
    return;
  }
  const std::optional<std::string> sourceAccountId =
      sender_ ? std::optional<std::string>(sender_->accountId) : std::nullopt;
  auto weakSelf = weak_from_this();
  // The boolean tells the use case whether the quote was made by receive amount. The sender's
  // account id is passed only when a sender exists.
  createTransferUC_
      ->execute(*appState_->quote, appState_->quoteBy == Quote::QuoteType::receiveAmount, *appState_->usedCorridor,
                recipient_, account_, fields, sourceAccountId)
      .subscribeOn(*mainScheduler_)
      .receiveOn(*mainScheduler_)
      .sink(platform::weakCallback(weakSelf,
                                   [](TransferReviewInteractor& self, std::string transferId) {
                                     self.analytics_->logEvent(EventOperation::postTransfers,
                                                               EventOutcome::success("transferId=" + transferId));
                                     // Stored before the fetch, so a later submitTransfer goes
                                     // straight to fetchTransfer and never creates a second
                                     // transfer.
                                     self.transferID_ = transferId;
                                     self.fetchTransfer(transferId);
                                   }),
            platform::weakCallback(weakSelf, [](TransferReviewInteractor& self, const Completion<APIFailure>& end) {
              // Only failures are handled here; a successful transfer is handled by the value
              // callback above.
              if (end.isFailure()) self.handleSubmissionFailure(end.error());
            }))
      .store(subscriptions_);
}

void TransferReviewInteractor::handleSubmissionFailure(const APIFailure& failure) {
  analytics_->logEvent(EventOperation::postTransfers, EventOutcome::failure(failure.error.message),
                       failure.request.value_or(""));
  // The progress screen is closed before any branch, including the quote-changed one.
  if (presenter) presenter->presentTransferProgress(TransferProgressStage::finished);
  // A changed amount is not shown as an error. A non-silent reload follows, so the new quote
  // raises the changed-quote alert.
  if (failure.error.code == "QuoteAmountChanged") {
    // No error: the re-quote shows the new amounts and the changed-quote alert.
    if (presenter) presenter->presentQuoteAmountChanged();
    reloadQuote(false);
    return;
  }
  if (!presenter) return;
  // A message containing "timed out" is replaced by the localized timeout failure; any other
  // failure is shown as received.
  if (failure.error.message.find("timed out") != std::string::npos) {
    presenter->presentTransferError(timeoutFailure());
  } else {
    presenter->presentTransferError(failure);
  }
}

void TransferReviewInteractor::fetchTransfer(const std::string& transferId) {
  auto weakSelf = weak_from_this();
  fetchTransferUC_->fetchTransfer(transferId)
      .subscribeOn(*ioScheduler_)
      .receiveOn(*mainScheduler_)
      .sink(platform::weakCallback(
                weakSelf,
                [weakSelf](TransferReviewInteractor& self, std::shared_ptr<Transfer> transfer) {
                  // A null transfer still logs success, with an empty id, and is passed on to
                  // routeToNextStep.
                  self.analytics_->logEvent(EventOperation::getTransfers,
                                            EventOutcome::success("transferID: " + (transfer ? transfer->transferId : "")),
                                            transfer ? transfer->requestId : std::nullopt);
                  // Progress finishes first. Routing waits for the progress screen's signal
                  // through the subscription below, which is stored with the interactor's other
                  // pipelines.
                  if (self.presenter) self.presenter->presentTransferProgress(TransferProgressStage::finished);
                  // Moves on at the progress screen's first end signal from now on.
                  self.transferFinishedLoading.publisher()
                      .filter([](bool finished) { return finished; })
                      .first()
                      .sink(platform::weakCallback(weakSelf, [transfer](TransferReviewInteractor& interactor, bool) {
                        interactor.routeToNextStep(transfer);
                      }))
                      .store(self.subscriptions_);
                }),
            platform::weakCallback(weakSelf, [](TransferReviewInteractor& self, const Completion<APIFailure>& end) {
              // A normal completion does nothing here, because the success path already moved on.
              if (!end.isFailure()) return;
              const APIFailure& failure = end.error();
              self.analytics_->logEvent(EventOperation::getTransfers,
                                        EventOutcome::failure(failure.localizedDescription()),
                                        failure.request.value_or(""));
              if (!self.presenter) return;
              // The error is shown before the progress screen is finished.
              self.presenter->presentError(failure);
              self.presenter->presentTransferProgress(TransferProgressStage::finished);
            }))
      .store(subscriptions_);
}

// Overwrites the flow's transfer, cash-pickup fields and sender account with this screen's values.
// This happens even when there is no presenter to show the next step.
void TransferReviewInteractor::routeToNextStep(std::shared_ptr<Transfer> transfer) {
  appState_->transfer = transfer;
  appState_->cashPickupFields = cashPickup_;
  appState_->senderAccount = sender_;
  // The filled fields belong to the transfer just created; a flow reset keeps them, so the next
  // transfer would send them again.
  appState_->filledTransferFields = std::nullopt;

  // nullopt when the transfer or its quote is missing. Comparing nullopt with a string is always
  // false, so that case leads to the status step.
  const std::optional<std::string> method =
      transfer && transfer->quote ? std::optional<std::string>(transfer->quote->transferMethod) : std::nullopt;
  const std::string provider =
      transfer && transfer->recipientAccountDetails ? transfer->recipientAccountDetails->mobileWalletProvider() : "";
  // Example: "PUSH_TO_CARD" goes to the branding step; "MOBILE_WALLET" goes there only when
  // isKnownWalletProviderKey accepts the provider; any other method goes to the transfer status
  // step.
  const bool knownWallet = method == "MOBILE_WALLET" && isKnownWalletProviderKey(provider);
  if (!presenter) return;
  presenter->presentNextStep(method == "PUSH_TO_CARD" || knownWallet ? StateStep::visaBranding(std::move(transfer))
                                                                     : StateStep::transfer(std::move(transfer)));
}

std::optional<std::vector<AdditionalField>> TransferReviewInteractor::additionalFields(
    const std::vector<std::shared_ptr<AnyValue>>& from) {
  // Delegates entirely to the shared form conversion.
  return additionalFieldsFromFormValues(from);
}

// Only a fetch that has already succeeded is subscribed, and only to the first true, so sending
// earlier, or more than once, has no effect on routing.
void TransferReviewInteractor::transferLoadingFinished() { transferFinishedLoading.send(true); }

}  // namespace tivaro
