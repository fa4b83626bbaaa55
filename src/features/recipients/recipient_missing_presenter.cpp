/*
 * Turns the interactor's results into writes on the linked view state: loading on or off, the
 * failure, the next step, and the form with its country.
 */
#include "features/recipients/recipient_missing_presenter.hpp"

#include <utility>

#include "features/recipients/recipient_form.hpp"

namespace tivaro {

void RecipientMissingPresenter::presentLoading() {
  if (!viewModel) return;
  viewModel->isLoading = true;
  // Clearing the failure hides the last error while a new attempt runs.
  viewModel->failure() = std::nullopt;
}

void RecipientMissingPresenter::hideLoading() {
  if (viewModel) viewModel->isLoading = false;
}

void RecipientMissingPresenter::presentError(const APIFailure& failure) {
  if (viewModel) viewModel->failure() = failure;
}

void RecipientMissingPresenter::presentNextStep(StateStep step) {
  if (viewModel) viewModel->nextStep = std::move(step);
}

void RecipientMissingPresenter::presentFields(const std::vector<FieldSets>& fieldSets, const Country& country) {
  if (!viewModel) return;
  viewModel->fields = recipientFormValues(fieldSets, std::nullopt);
  // The fields are written before the country, and the screen builds the form only once the
  // country is set.
  viewModel->country = country;
}

}  // namespace tivaro
