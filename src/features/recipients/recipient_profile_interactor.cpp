/*
 * Every request is a use-case publisher that runs on the I/O scheduler and delivers on the main
 * scheduler. Its handlers reach the interactor only through a weak reference, and the subscription
 * goes into the interactor's bag. A request starts with presentLoading. On success it logs its
 * event and ends with hideLoading. On failure it goes through handleFailure, which logs, shows the
 * error and turns loading off. All profile presentation goes through showRecipient, which pairs a
 * recipient with the flow state's current method and corridor and the providers loaded so far.
 * continueToTransfer writes the choice into the flow state, then asks that state for the next
 * step.
 */
#include "features/recipients/recipient_profile_interactor.hpp"

#include <utility>

#include "features/recipients/request_failure_event.hpp"
#include "flow/view_model.hpp"
#include "platform/async/weak_callback.hpp"

namespace tivaro {

using platform::Completion;

namespace {

// Compared with an account's transfer method to find its saved mobile wallet.
constexpr std::string_view kMobileWallet = "MOBILE_WALLET";
// Compared with a field's type; only dropdown fields contribute provider options.
constexpr std::string_view kDropdown = "DROPDOWN";

}  // namespace

RecipientProfileInteractor::RecipientProfileInteractor(RecipientData recipient, std::optional<RecipientAccount> account)
    : recipient_(std::move(recipient)), account_(std::move(account)) {
  // The schedulers are read once here, so later changes to the environment in force do not reach
  // this interactor.
  const ViewModelEnvironment environment = ViewModelEnvironment{}.resolved();
  ioScheduler_ = environment.ioScheduler;
  mainScheduler_ = environment.mainScheduler;
}

void RecipientProfileInteractor::showRecipient(RecipientData recipient) {
  if (!presenter) return;
  // Dereferenced without a check; the injected flow state must exist, and method and corridor are
  // read fresh on every call.
  const TivaroFlowState& flow = *appState_;
  // `providers_` is still empty (no value) until a wallet schema has been loaded, so the first
  // presentation carries no providers.
  presenter->presentProfile(std::move(recipient), flow.method, flow.usedCorridor, providers_);
}

void RecipientProfileInteractor::handleFailure(EventOperation operation, const APIFailure& failure) {
  // Logged before the presenter check, so the failure is recorded even when no presenter is
  // linked.
  logRequestFailure(*analytics_, operation, failure);
  if (!presenter) return;
  presenter->presentError(failure);
  presenter->hideLoading();
}

void RecipientProfileInteractor::loadProfile() {
  // The profile appears at once; when a wallet request follows, the recipient is presented again
  // after its providers arrive.
  showRecipient(recipient_);
  fetchMobileWalletProviders();
}

void RecipientProfileInteractor::fetchMobileWalletProviders() {
  const RecipientAccount* wallet = nullptr;
  // Takes the first account whose method is the mobile wallet code. Accounts without a method are
  // skipped, and later wallets are ignored.
  if (recipient_.recipientAccounts) {
    for (const auto& account : *recipient_.recipientAccounts) {
      if (account.transferMethod && *account.transferMethod == kMobileWallet) {
        wallet = &account;
        break;
      }
    }
  }
  // `wallet` points into `recipient_`, which nothing here modifies, so it stays valid while the
  // request is built.
  if (!wallet || !wallet->dstCountryIso3Code || !wallet->dstCurrencyIso3Code) {
    showRecipient(recipient_);
    return;
  }
  // Loading is shown only once it is certain a request goes out.
  if (presenter) presenter->presentLoading();
  // The wallet's own country, currency and method select the account-field schema whose dropdowns
  // list the providers.
  recipientAccountFieldsUseCase_
      ->execute(*wallet->dstCountryIso3Code, *wallet->dstCurrencyIso3Code, *wallet->transferMethod)
      .subscribeOn(*ioScheduler_)
      .receiveOn(*mainScheduler_)
      .sink(platform::weakCallback(weak_from_this(),
                                   [](RecipientProfileInteractor& self, const std::vector<FieldSets>& fieldSets) {
                                     self.analytics_->logEvent(EventOperation::getRecipientAccountFields,
                                                               EventOutcome::success());
                                     // Providers are stored and the profile redrawn before loading
                                     // is turned off.
                                     self.setProviders(fieldSets);
                                     if (self.presenter) self.presenter->hideLoading();
                                   }),
            platform::weakCallback(weak_from_this(),
                                   [](RecipientProfileInteractor& self, const Completion<APIFailure>& completion) {
                                     // The completion arrives after a successful value too; only a
                                     // failure acts, because the value handler has already hidden
                                     // loading.
                                     if (completion.isFailure()) {
                                       self.handleFailure(EventOperation::getRecipientAccountFields,
                                                          completion.error());
                                     }
                                   }))
      .store(subscriptions_);
}

void RecipientProfileInteractor::setProviders(const std::vector<FieldSets>& fieldSets) {
  // Example: set one holds a dropdown with options A and B plus a text field; set two holds a
  // dropdown with option C. The providers become A, B, C. Sets without fields and dropdowns
  // without options add nothing.
  std::vector<OptionsSet> providers;
  for (const auto& set : fieldSets) {
    if (!set.fields) continue;
    for (const auto& field : *set.fields) {
      if (field.fieldType != kDropdown || !field.options) continue;
      providers.insert(providers.end(), field.options->begin(), field.options->end());
    }
  }
  // Set even when empty, so "loaded, no providers" stays distinct from "not loaded".
  providers_ = std::move(providers);
  showRecipient(recipient_);
}

void RecipientProfileInteractor::deleteRecipient() {
  // Loading comes on before the id check, so the empty-id failure also passes through the loading
  // and error path.
  if (presenter) presenter->presentLoading();
  // An empty id would address the whole recipients collection: nothing is sent.
  auto request = recipient_.recipientId.empty() ? APIPublisher<Nothing>::fail(APIFailure::genericAPIError())
                                                : deleteRecipientUC_->execute(recipient_.recipientId);
  // Both the real request and the immediate failure take the same pipeline, so an empty id ends
  // exactly like a server failure: logged, shown, loading off.
  std::move(request)
      .subscribeOn(*ioScheduler_)
      .receiveOn(*mainScheduler_)
      .sink(platform::weakCallback(weak_from_this(),
                                   [](RecipientProfileInteractor& self, const Nothing& answer) {
                                     // The request id from the answer goes with the success event.
                                     self.analytics_->logEvent(EventOperation::deleteRecipients,
                                                               EventOutcome::success(), answer.requestId);
                                     if (!self.presenter) return;
                                     // presentGoBack flips the view state's flag, and the screen
                                     // leaves on any change of it. Loading is turned off only
                                     // after the navigation request.
                                     self.presenter->presentGoBack();
                                     self.presenter->hideLoading();
                                   }),
            platform::weakCallback(weak_from_this(),
                                   [](RecipientProfileInteractor& self, const Completion<APIFailure>& completion) {
                                     if (completion.isFailure()) {
                                       self.handleFailure(EventOperation::deleteRecipients, completion.error());
                                     }
                                   }))
      .store(subscriptions_);
}

void RecipientProfileInteractor::deleteRecipientAccount(const RecipientAccount& account) {
  if (presenter) presenter->presentLoading();
  // Without both ids the path would name the account collection (or no recipient) and the
  // platform might answer success while the row stays: nothing is sent, the deletion fails.
  const bool addressable = !recipient_.recipientId.empty() && account.recipientAccountId &&
                           !account.recipientAccountId->empty();
  // Example: recipient "r1" with account id "a9" sends the deletion for r1/a9. An account without
  // an id, or with an empty one, fails immediately with the generic error.
  auto request = addressable ? deleteRecipientAccountUC_->execute(recipient_.recipientId, *account.recipientAccountId)
                             : APIPublisher<Nothing>::fail(APIFailure::genericAPIError());
  std::move(request)
      .subscribeOn(*ioScheduler_)
      .receiveOn(*mainScheduler_)
      .sink(platform::weakCallback(
                weak_from_this(),
                [account](RecipientProfileInteractor& self, const Nothing& answer) {
                  self.analytics_->logEvent(EventOperation::deleteRecipientsAccount,
                                            EventOutcome::success("Method: " + account.transferMethod.value_or("")),
                                            answer.requestId);
                  // Remembered for the interactor's whole life, so each later success filters out
                  // every account deleted so far.
                  if (account.recipientAccountId) self.deletedAccounts_.insert(*account.recipientAccountId);
                  // A filtered copy is shown; `recipient_` itself keeps all of its accounts.
                  RecipientData shown = self.recipient_;
                  if (shown.recipientAccounts) {
                    std::vector<RecipientAccount> kept;
                    for (const auto& saved : *shown.recipientAccounts) {
                      // Example: accounts a1, a2 and a3 with a2 deleted earlier; deleting a3 shows
                      // only a1. An account without an id is compared as an empty text.
                      if (!self.deletedAccounts_.contains(saved.recipientAccountId.value_or(""))) {
                        kept.push_back(saved);
                      }
                    }
                    shown.recipientAccounts = std::move(kept);
                  }
                  // The copy's accounts exclude every id in `deletedAccounts_`.
                  self.showRecipient(std::move(shown));
                  if (self.presenter) self.presenter->hideLoading();
                }),
            platform::weakCallback(weak_from_this(),
                                   [](RecipientProfileInteractor& self, const Completion<APIFailure>& completion) {
                                     if (completion.isFailure()) {
                                       self.handleFailure(EventOperation::deleteRecipientsAccount,
                                                          completion.error());
                                     }
                                   }))
      .store(subscriptions_);
}

void RecipientProfileInteractor::continueToTransfer(std::optional<RecipientData> recipient,
                                                    std::optional<RecipientAccount> account) {
  // Absent values are written too, so a new transfer without an account clears any account stored
  // earlier.
  TivaroFlowState& flow = *appState_;
  flow.recipient = std::move(recipient);
  flow.recipientAccount = std::move(account);
  // The step is computed only after both writes, because it depends on the recipient and account
  // now in the flow state.
  StateStep next = flow.nextStep();
  // Nothing is presented without a presenter, but the flow state keeps the new recipient and
  // account.
  if (presenter) presenter->presentNextStep(std::move(next));
}

void RecipientProfileInteractor::clearRecipient() {
  TivaroFlowState& flow = *appState_;
  // Only the flow state is touched; this interactor's own recipient, deleted ids and providers
  // stay as they are.
  flow.recipient.reset();
  flow.recipientAccount.reset();
}

}  // namespace tivaro
