/*
 * Drives the recipient bank account step. loadFields fetches the corridor's field schema and
 * passes its required option fields to loadOptions, which presents inline lists at once and
 * fetches remote sources one by one; it then presents the fields and any stored account.
 * saveAccount reuses, updates or creates the account, and finish stores it in the shared app state
 * and presents that state's next step. isEditing_ is the only mode state: edit sets it, and a
 * successful save or a back with a stored account clears it. Each asynchronous call runs on the io
 * scheduler, answers on the main scheduler and holds the interactor weakly.
 */
#include "features/recipient_accounts/bank/recipient_bank_interactor.hpp"

#include <utility>

#include "features/review/form_value_conversion.hpp"
#include "model/recipient_account_request.hpp"
#include "model/transfer_type.hpp"
#include "platform/async/weak_callback.hpp"

namespace tivaro {
namespace {

// The transfer method sent with the field schema request and with account requests.
constexpr const char* kBankAccount = "BANK_ACCOUNT";

}  // namespace

RecipientBankInteractor::RecipientBankInteractor(ViewModelEnvironment environment) {
  // Both schedulers come from the environment passed in, so callers choose them.
  const auto schedulers = environment.resolved();
  ioScheduler_ = schedulers.ioScheduler;
  mainScheduler_ = schedulers.mainScheduler;
}

std::optional<RecipientAccount> RecipientBankInteractor::storedBankAccount() const {
  // A stored account counts only when the app state reports the bank-transfer account as ready;
  // otherwise callers see none, even if one is held.
  if (!appState_->recipientAccountIsReady(TransferType::TransferId::bankTransfer)) return std::nullopt;
  return appState_->recipientAccount;
}

void RecipientBankInteractor::failWithoutFlowValues(bool resetCreating) {
  // Used when the flow lacks the values a request needs: loading ends, a generic API error is
  // shown, and resetCreating is passed on to the presenter.
  withPresenter([&](RecipientBankPresentationLogic& p) {
    p.hideLoading();
    p.presentError(APIFailure::genericAPIError(), resetCreating);
  });
}

void RecipientBankInteractor::loadFields(std::optional<FormValues> prefilled) {
  // Loading is raised before the flow check, so the early failure path has to lower it, which
  // failWithoutFlowValues does.
  withPresenter([](RecipientBankPresentationLogic& p) { p.presentLoading(); });
  const auto& flow = *appState_;
  // The quote gives the currency and the corridor gives the destination country; without either,
  // nothing is fetched.
  if (!flow.quote || !flow.usedCorridor) {
    failWithoutFlowValues(false);
    return;
  }
  const std::string currency = flow.quote->destinationCurrencyISO3Code;
  const Country country = flow.usedCorridor->destinationCountry;

  auto self = weak_from_this();
  fetchFieldsUC_->execute(country.iso3Code, currency, kBankAccount)
      .subscribeOn(*ioScheduler_)
      .receiveOn(*mainScheduler_)
      .sink(platform::weakCallback(self,
                                   [currency, country, prefilled = std::move(prefilled)](
                                       RecipientBankInteractor& interactor, const std::vector<FieldSets>& sets) {
                                     // Currency and country are captured as they were at request
                                     // time, so analytics and presentation use those values even
                                     // if the flow changes before the answer.
                                     interactor.handleFields(sets, currency, country, prefilled);
                                   }),
            platform::weakCallback(self, [](RecipientBankInteractor& interactor,
                                            const platform::Completion<APIFailure>& completion) {
              interactor.handleFieldsCompletion(completion);
            }))
      .store(subscriptions_);
}

void RecipientBankInteractor::handleFields(const std::vector<FieldSets>& fieldSets, const std::string& currency,
                                           const Country& country, const std::optional<FormValues>& prefilled) {
  std::vector<Option> options;
  for (const auto& set : fieldSets) {
    if (!set.fields) continue;
    for (const auto& field : *set.fields) {
      // Only required fields with an inline list or an options source become options; for example,
      // a required field with a source URL is fetched, and an optional one is not.
      if (field.isRequired && (field.options || field.optionsSource)) {
        options.push_back({field.fieldId, field.optionsSource.value_or(""), field.options});
      }
    }
  }
  // Options are loaded before the fields are presented, so inline lists reach the presenter first.
  loadOptions(options);

  analytics_->logEvent(EventOperation::getRecipientAccountFields,
                       EventOutcome::success("CurrencyISOCode=" + currency + ";CountryISOCode=" + country.iso3Code));
  withPresenter([&](RecipientBankPresentationLogic& p) {
    p.presentFields(fieldSets, country, prefilled);
    p.presentAccount(storedBankAccount());
    if (isEditing_) p.presentEditing();
  });
}

void RecipientBankInteractor::handleFieldsCompletion(const platform::Completion<APIFailure>& completion) {
  if (completion.isFailure()) {
    const auto& failure = completion.error();
    analytics_->logEvent(EventOperation::getRecipientAccountFields, EventOutcome::failure(failure.error.message),
                         failure.request);
    withPresenter([&](RecipientBankPresentationLogic& p) {
      p.hideLoading();
      p.presentError(failure, false);
    });
    return;
  }
  // On success the sets already arrived through handleFields, so only the loading ends here.
  withPresenter([](RecipientBankPresentationLogic& p) { p.hideLoading(); });
}

void RecipientBankInteractor::loadOptions(const std::vector<Option>& options) {
  std::map<std::string, std::string> sources;
  FieldOptions inlineLists;
  for (const auto& option : options) {
    // A field with both a source and an inline list uses the source; one with an empty source and
    // no list is dropped.
    if (!option.source.empty()) {
      sources[option.id] = option.source;
    } else if (option.options) {
      inlineLists[option.id] = *option.options;
    }
  }
  // Inline lists are presented together, even when there are none, before any remote fetch starts.
  withPresenter([&](RecipientBankPresentationLogic& p) { p.presentOptions(inlineLists); });
  // Sources are fetched in field-id order, which is the map's key order, and each fetch raises its
  // own loading.
  for (const auto& [fieldId, url] : sources) fetchOptions(fieldId, url);
}

void RecipientBankInteractor::fetchOptions(const std::string& fieldId, const std::string& url) {
  withPresenter([](RecipientBankPresentationLogic& p) { p.presentLoading(); });
  auto self = weak_from_this();
  fetchOptionsUC_->execute(url)
      .subscribeOn(*ioScheduler_)
      .receiveOn(*mainScheduler_)
      .sink(platform::weakCallback(self,
                                   [fieldId, url](RecipientBankInteractor& interactor, std::vector<OptionsSet> list) {
                                     std::optional<std::string> requestId;
                                     // The first option's requestId stands for the whole answer in
                                     // analytics; an empty list logs none.
                                     if (!list.empty()) requestId = list.front().requestId;
                                     interactor.analytics_->logEvent(
                                         EventOperation::getDynamic,
                                         EventOutcome::success("transferType=BANK_ACCOUNT;url=" + url), requestId);
                                     interactor.withPresenter([&](RecipientBankPresentationLogic& p) {
                                       p.presentOptions(FieldOptions{{fieldId, std::move(list)}});
                                     });
                                   }),
            platform::weakCallback(self, [](RecipientBankInteractor& interactor,
                                            const platform::Completion<APIFailure>& completion) {
              if (completion.isFailure()) {
                const auto& failure = completion.error();
                interactor.analytics_->logEvent(EventOperation::getDynamic,
                                                EventOutcome::failure(failure.error.message), failure.request);
                interactor.withPresenter([&](RecipientBankPresentationLogic& p) {
                  // On this path the error is shown before the loading ends, the reverse of the
                  // order used by the other failure handlers.
                  p.presentError(failure, false);
                  p.hideLoading();
                });
                return;
              }
              interactor.withPresenter([](RecipientBankPresentationLogic& p) { p.hideLoading(); });
            }))
      .store(subscriptions_);
}

void RecipientBankInteractor::edit() {
  // Editing reloads the schema without prefilled values.
  isEditing_ = true;
  loadFields(std::nullopt);
}

void RecipientBankInteractor::saveAccount(const FormValues& fields) {
  withPresenter([](RecipientBankPresentationLogic& p) { p.presentLoading(); });
  const auto& flow = *appState_;
  const auto stored = storedBankAccount();

  // Outside edit mode a stored account is reused as it is: returning to this step with a ready
  // account moves straight to the next step without a request.
  if (!isEditing_ && stored) {
    // Nothing to send: the loading raised above ends before the step moves on.
    withPresenter([](RecipientBankPresentationLogic& p) { p.hideLoading(); });
    finish(*stored);
    return;
  }
  // The recipient is needed as well here, for its id; if any value is missing, resetCreating is
  // passed as true.
  if (!flow.recipient || !flow.quote || !flow.usedCorridor) {
    failWithoutFlowValues(true);
    return;
  }

  RecipientAccountRequest request{.country = flow.usedCorridor->destinationCountry.iso3Code,
                                  .currency = flow.quote->destinationCurrencyISO3Code,
                                  .method = kBankAccount,
                                  .fields = additionalFieldsFromFormValues(fields)};
  const std::string& recipientId = flow.recipient->recipientId;
  // An edit without a stored bank account to replace creates one (a stored one always has an id).
  const bool updating = isEditing_ && stored;
  // An update sends the stored account's id, or empty text when that id is absent.
  auto save = updating ? updateAccountUC_->execute(recipientId, request, stored->recipientAccountId.value_or(""))
                       : createAccountUC_->execute(recipientId, request);

  auto self = weak_from_this();
  save.subscribeOn(*ioScheduler_)
      .receiveOn(*mainScheduler_)
      .sink(platform::weakCallback(self,
                                   [updating](RecipientBankInteractor& interactor, const RecipientAccount& account) {
                                     interactor.handleSavedAccount(account, updating);
                                   }),
            platform::weakCallback(self, [updating](RecipientBankInteractor& interactor,
                                                    const platform::Completion<APIFailure>& completion) {
              interactor.handleSaveCompletion(completion, updating);
            }))
      .store(subscriptions_);
}

void RecipientBankInteractor::handleSavedAccount(const RecipientAccount& account, bool updating) {
  // The analytics operation follows the path taken: put for an update, post for a create.
  analytics_->logEvent(updating ? EventOperation::putRecipientsAccount : EventOperation::postRecipientsAccount,
                       EventOutcome::success("transferType=BANK_ACCOUNT"), account.requestId);
  // The app state is written here and again in finish, which then reads the next step from it.
  appState_->recipientAccount = account;
  withPresenter([&](RecipientBankPresentationLogic& p) { p.presentAccount(account); });
  finish(account);
}

void RecipientBankInteractor::handleSaveCompletion(const platform::Completion<APIFailure>& completion,
                                                   bool updating) {
  if (completion.isFailure()) {
    const auto& failure = completion.error();
    analytics_->logEvent(updating ? EventOperation::putRecipientsAccount : EventOperation::postRecipientsAccount,
                         EventOutcome::failure(failure.error.message), failure.request);
    withPresenter([&](RecipientBankPresentationLogic& p) {
      p.hideLoading();
      p.presentError(failure, true);
    });
    return;
  }
  withPresenter([](RecipientBankPresentationLogic& p) { p.hideLoading(); });
  // Edit mode ends only when the save completes successfully; after a failure it stays on, so a
  // retry updates again.
  isEditing_ = false;
}

void RecipientBankInteractor::finish(const RecipientAccount& account) {
  // The account must be stored first, because nextStep is read from the app state only after the
  // account is set.
  appState_->recipientAccount = account;
  const StateStep next = appState_->nextStep();
  withPresenter([&](RecipientBankPresentationLogic& p) { p.presentNextStep(next); });
}

void RecipientBankInteractor::continueWithStoredAccount() {
  // Does nothing when no ready account is stored.
  if (const auto stored = storedBankAccount()) finish(*stored);
}

bool RecipientBankInteractor::back() {
  // Returns true when not editing, meaning the caller may leave the step; while editing it returns
  // false, even when no stored account exists to fall back to.
  const bool wasEditing = isEditing_;
  if (wasEditing) {
    // Edit mode ends only when a stored account can be shown again; without one, the form stays in
    // edit mode.
    if (const auto stored = storedBankAccount()) {
      isEditing_ = false;
      withPresenter([&](RecipientBankPresentationLogic& p) { p.presentAccount(stored); });
    }
  }
  return !wasEditing;
}

}  // namespace tivaro
