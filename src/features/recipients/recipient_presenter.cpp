/*
 * Each operation returns at once when no view state is linked. Otherwise it writes its published
 * values in a fixed order: presentLoading raises loading before clearing the failure, presentError
 * may re-enable Continue before showing the failure, and presentFields sets the form values before
 * the country.
 */
#include "features/recipients/recipient_presenter.hpp"

#include <utility>

#include "features/recipients/recipient_form.hpp"

namespace tivaro {

void RecipientPresenter::presentLoading() {
  if (!viewModel) return;
  viewModel->isLoading = true;
  viewModel->failure() = std::nullopt;
}

void RecipientPresenter::hideLoading() {
  if (viewModel) viewModel->isLoading = false;
}

void RecipientPresenter::presentError(const APIFailure& failure, bool resetCreating) {
  if (!viewModel) return;
  if (resetCreating) viewModel->isCreating = false;
  viewModel->failure() = failure;
}

void RecipientPresenter::presentNextStep(StateStep step) {
  if (viewModel) viewModel->nextStep = std::move(step);
}

void RecipientPresenter::presentFields(const std::vector<FieldSets>& fieldSets, const Country& country) {
  if (!viewModel) return;
  viewModel->fields = recipientFormValues(fieldSets, country);
  viewModel->country = country;
}

}  // namespace tivaro
