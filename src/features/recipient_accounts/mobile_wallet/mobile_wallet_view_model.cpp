/*
 * Implements the wallet step. loadFields takes the country and currency from the flow's corridor
 * and quote. fetchFields asks the schema use case on the io scheduler, turns the field sets into
 * form values, prefills them, moves the provider first and publishes them to the shared State.
 * continueTapped and confirmPhoneChange both end in save, which sends the form as a create or
 * update request; on success it stores the account and publishes the flow's next step through
 * moveToNextStep. Results arrive on the main scheduler through weak callbacks, and the
 * subscriptions are kept in `cancellable`.
 */
#include "features/recipient_accounts/mobile_wallet/mobile_wallet_view_model.hpp"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "features/review/form_value_conversion.hpp"
#include "forms/form_factory.hpp"
#include "forms/values/country_calling_code_value.hpp"
#include "forms/values/field_value.hpp"
#include "model/mobile_wallet_provider.hpp"
#include "model/recipient_account_request.hpp"
#include "platform/async/weak_callback.hpp"

namespace tivaro {

// Only these five published values are passed to relay; createdAccount and country are plain
// optionals outside it.
MobileWalletViewModel::State::State() { relay(error, isLoading, fields, hasChangedPhoneSheet, isButtonDisabled); }

MobileWalletViewModel::MobileWalletViewModel(ViewModelEnvironment environment) : ViewModel(environment) {}

void MobileWalletViewModel::loadFields() {
  // Loading is raised first and lowered again at once when the flow lacks a quote or corridor, so
  // no request is made.
  state->isLoading = true;
  const auto& flow = *appState_;
  if (!flow.quote || !flow.usedCorridor) {
    state->isLoading = false;
    return;
  }
  // The country is kept for save, which returns without it.
  state->country = flow.usedCorridor->destinationCountry;
  fetchFields(flow.usedCorridor->destinationCountry.iso3Code, flow.quote->destinationCurrencyISO3Code);
}

void MobileWalletViewModel::fetchFields(const std::string& country, const std::string& currency) {
  auto self = weakSelf<MobileWalletViewModel>();
  fetchRecipientAccountFieldsUseCase_->execute(country, currency, transferMethod)
      .subscribeOn(ioScheduler())
      .receiveOn(mainScheduler())
      .sink(platform::weakCallback(self,
                                   [](MobileWalletViewModel& model, const std::vector<FieldSets>& fieldSets) {
                                     // Sets without fields are skipped. The index `i` counts
                                     // within its own set, so it restarts at 0 for each set.
                                     FormValues values;
                                     for (const auto& set : fieldSets) {
                                       if (!set.fields) continue;
                                       for (std::size_t i = 0; i < set.fields->size(); ++i) {
                                         Misc::appendFormValue(static_cast<std::int64_t>(i), (*set.fields)[i],
                                                               set.fieldSetName, values, std::nullopt);
                                       }
                                     }
                                     // Prefilling happens before the reorder, so it works on the
                                     // schema's order.
                                     values = model.prefilledValues(std::move(values));
                                     model.analytics()->logEvent(EventOperation::getRecipientAccountFields,
                                                                 EventOutcome::success("transferMethod=MOBILE_WALLET"));
                                     // The provider first; the others keep the schema's order.
                                     std::stable_partition(values.begin(), values.end(), [](const auto& value) {
                                       return value->fieldReadonlyData().id() == providerFieldId;
                                     });
                                     model.state->fields = std::move(values);
                                     model.state->isLoading = false;
                                     // The button state is recomputed only after the new fields
                                     // replace the old ones.
                                     model.updateButtonState();
                                   }),
            platform::weakCallback(self, [](MobileWalletViewModel& model,
                                            const platform::Completion<APIFailure>& completion) {
              // Loading is cleared on any completion; only a failure sets the error and logs it
              // with the request, or an empty string without one.
              model.state->isLoading = false;
              if (!completion.isFailure()) return;
              const auto& failure = completion.error();
              model.state->error = failure;
              model.analytics()->logEvent(EventOperation::getRecipientAccountFields,
                                          EventOutcome::failure(failure.error.message),
                                          failure.request.value_or(""));
            }))
      .store(cancellable);
}

FormValues MobileWalletViewModel::prefilledValues(FormValues values) const {
  const auto& flow = *appState_;
  // Without a recipient, an account or a stored phone, the values come back untouched.
  if (!flow.recipient || !flow.recipientAccount) return values;
  const auto stored = flow.recipient->phoneNumber();
  if (!stored) return values;

  const std::string providerCode = flow.recipientAccount->mobileWalletProvider();
  for (const auto& value : values) {
    // Phone values are matched by type, not by id. A stored country phone code of 44 becomes the
    // calling-code text "44".
    if (auto phone = std::dynamic_pointer_cast<FieldValue<CountryCallingCodeValue>>(value)) {
      const auto& number = phone->value();
      number->setCountryCallingCode(
          CountryCallingCode{"", stored->countryIso3Code, std::to_string(stored->countryPhoneCode)});
      number->setPhoneNumber(stored->number);
    } else if (auto picker = std::dynamic_pointer_cast<PickerFieldValue<OptionsSet>>(value)) {
      // An account without a provider would prefill an empty option that counts as chosen, and
      // continue could then send an empty provider.
      if (!providerCode.empty()) {
        picker->setValue(OptionsSet{std::nullopt, providerCode, MobileWalletProvider::brandName(providerCode)});
      }
    }
  }
  return values;
}

// With no fields, any_of is false and the button is enabled.
void MobileWalletViewModel::updateButtonState() {
  const auto& fields = state->fields.get();
  state->isButtonDisabled = std::any_of(fields.begin(), fields.end(),
                                        [](const auto& value) { return !isFieldFilledOrOptional(*value); });
}

// Finds the first value with the phone id. It returns false when there is none, the value is not a
// phone value, or the flow has no recipient or stored number. The comparison is plain text, so
// "0712" against "712" counts as a change.
bool MobileWalletViewModel::hasPhoneNumberChanged() const {
  const auto& fields = state->fields.get();
  const auto found = std::find_if(fields.begin(), fields.end(),
                                  [](const auto& value) { return value->fieldReadonlyData().id() == phoneFieldId; });
  if (found == fields.end()) return false;
  const auto phone = std::dynamic_pointer_cast<FieldValue<CountryCallingCodeValue>>(*found);
  if (!phone || !appState_->recipient) return false;
  const auto stored = appState_->recipient->phoneNumber();
  if (!stored) return false;
  return phone->value()->phoneNumber() != stored->number;
}

void MobileWalletViewModel::continueTapped() {
  // A changed number only raises the sheet; saving waits for the confirmation.
  if (hasPhoneNumberChanged()) {
    state->hasChangedPhoneSheet = true;
    return;
  }
  createAccount();
}

void MobileWalletViewModel::confirmPhoneChange() {
  // A failed validation returns here, so the sheet stays open.
  if (!validateFields()) return;
  // createdAccount is set only by an earlier successful save on this screen, so a second
  // confirmation updates that account instead of creating another.
  if (state->createdAccount) {
    updateAccount();
  } else {
    createAccount();
  }
}

void MobileWalletViewModel::createAccount() { save(false); }

void MobileWalletViewModel::updateAccount() { save(true); }

void MobileWalletViewModel::save(bool update) {
  const auto& flow = *appState_;
  // Returns silently without the country from loadFields, a quote or a recipient; loading and the
  // sheet are left as they are.
  if (!state->country || !flow.quote || !flow.recipient) return;
  // An account without id (or with an empty one) cannot be updated: no PUT to ".../accounts/".
  std::string accountId;
  if (update) {
    if (!state->createdAccount || state->createdAccount->recipientAccountId.value_or("").empty()) return;
    accountId = *state->createdAccount->recipientAccountId;
  }

  // The sheet is closed and loading raised before the request is sent.
  state->hasChangedPhoneSheet = false;
  state->isLoading = true;
  const RecipientAccountRequest request{.country = state->country->iso3Code,
                                        .currency = flow.quote->destinationCurrencyISO3Code,
                                        .method = std::string(transferMethod),
                                        .fields = additionalFieldsFromFormValues(state->fields.get())};
  const auto& recipientId = flow.recipient->recipientId;
  auto saved = update ? updateRecipientAccountUseCase_->execute(recipientId, request, accountId)
                      : createRecipientAccountUseCase_->execute(recipientId, request);
  const auto operation = update ? EventOperation::putRecipientsAccount : EventOperation::postRecipientsAccount;

  auto self = weakSelf<MobileWalletViewModel>();
  saved.subscribeOn(ioScheduler())
      .receiveOn(mainScheduler())
      .sink(platform::weakCallback(self,
                                   [operation](MobileWalletViewModel& model, const RecipientAccount& account) {
                                     model.analytics()->logEvent(
                                         operation, EventOutcome::success("transferMethod=MOBILE_WALLET;accountId=" +
                                                                          account.recipientAccountId.value_or("")));
                                     // The account is stored before moveToNextStep, which reads
                                     // it; on success isLoading stays set while the next step is
                                     // pushed.
                                     model.state->createdAccount = account;
                                     model.moveToNextStep();
                                   }),
            platform::weakCallback(self, [operation](MobileWalletViewModel& model,
                                                     const platform::Completion<APIFailure>& completion) {
              // A completion without failure only clears loading.
              if (!completion.isFailure()) {
                model.state->isLoading = false;
                return;
              }
              const auto& failure = completion.error();
              model.state->error = failure;
              model.state->isLoading = false;
              model.analytics()->logEvent(operation, EventOutcome::failure(failure.error.message),
                                          failure.request.value_or(""));
            }))
      .store(cancellable);
}

void MobileWalletViewModel::cancelPhoneChange() { state->hasChangedPhoneSheet = false; }

bool MobileWalletViewModel::validateFields() { return validateFormFields(state->fields); }

void MobileWalletViewModel::moveToNextStep() {
  if (!state->createdAccount) return;
  // The account is recorded in the flow before the flow is asked for its next step.
  appState_->recipientAccount = state->createdAccount;
  nextStep = appState_->nextStep();
}

}  // namespace tivaro
