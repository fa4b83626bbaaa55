/*
 * Copies each value the presenter hands over into one published member, so every setter
 * republishes exactly one field to the screen that watches it. goBackValue is the only getter and
 * returns goBack's current value. The setters move their arguments in, with no checks.
 */
#include "features/recipients/recipient_profile_view_model.hpp"

#include <utility>

namespace tivaro {

RecipientProfileViewModel::RecipientProfileViewModel(ViewModelEnvironment environment) : ViewModel(environment) {}

// The failure goes into `error`, which this class doesn't declare and which comes from the
// ViewModel base.
void RecipientProfileViewModel::setError(std::optional<APIFailure> failure) { error = std::move(failure); }

void RecipientProfileViewModel::setIsLoading(bool loading) { isLoading = loading; }

void RecipientProfileViewModel::setRecipientData(std::optional<RecipientData> recipient) {
  recipientData = std::move(recipient);
}

void RecipientProfileViewModel::setGoBack(bool value) { goBack = value; }

bool RecipientProfileViewModel::goBackValue() const { return goBack.get(); }

void RecipientProfileViewModel::setMethod(std::optional<TransferType> value) { method = std::move(value); }

void RecipientProfileViewModel::setCorridor(std::optional<Corridor> value) { corridor = std::move(value); }

void RecipientProfileViewModel::setNextStep(StateStep step) { nextStep = std::move(step); }

void RecipientProfileViewModel::setProviders(std::optional<std::vector<OptionsSet>> value) {
  providers = std::move(value);
}

}  // namespace tivaro
