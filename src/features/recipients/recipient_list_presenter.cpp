/*
 * Maps each presentation call onto setters of the linked list view state. The only call with its
 * own logic is presentRecipients, which orders the list before storing it and then asks the state
 * to regroup.
 */
#include "features/recipients/recipient_list_presenter.hpp"

#include <utility>

namespace tivaro {

void RecipientListPresenter::presentLoading() {
  if (!viewModel) return;
  viewModel->setIsLoading(true);
  // With loading on, clearing the error removes the previous failure from view when a fetch is
  // retried.
  viewModel->setError(std::nullopt);
}

void RecipientListPresenter::hideLoading() {
  if (viewModel) viewModel->setIsLoading(false);
}

void RecipientListPresenter::presentError(const APIFailure& failure) {
  if (viewModel) viewModel->setError(failure);
}

void RecipientListPresenter::presentRecipients(std::vector<RecipientData> recipients) {
  if (!viewModel) return;
  sortByFirstName(recipients);
  // The same sorted list feeds the shown list and the original one that search filters from. It is
  // copied here because the next call takes it by move.
  viewModel->setRecipientList(recipients);
  viewModel->setOriginalRecipientList(std::move(recipients));
  viewModel->groupRecipients();
}

void RecipientListPresenter::presentNextStep(StateStep step) {
  if (viewModel) viewModel->setNextStep(std::move(step));
}

void RecipientListPresenter::presentWhoAreYouSendingTo(bool value) {
  if (viewModel) viewModel->setIsWhoAreYouSendingTo(value);
}

}  // namespace tivaro
