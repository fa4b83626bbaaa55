/*
 * Forwards each presentation call to the matching setter of the screen state, and does nothing
 * while `viewModel` is null.
 */
#include "features/home/details_of_transfer_view_presenter.hpp"

#include <utility>

namespace tivaro {

void DetailsOfTransferViewPresenter::presentNextStep(StateStep step) {
  if (viewModel) viewModel->setNextStep(std::move(step));
}

void DetailsOfTransferViewPresenter::presentTransfer(std::shared_ptr<Transfer> transfer,
                                                     std::optional<SenderAccount> senderAccount) {
  if (!viewModel) return;
  viewModel->setTransfer(std::move(transfer));
  viewModel->setSenderAccount(std::move(senderAccount));
}

void DetailsOfTransferViewPresenter::presentError(APIFailure failure) {
  // Only the error is set; loading stays as it was, and the interactor hides it right after this
  // call.
  if (viewModel) viewModel->setError(std::move(failure));
}

void DetailsOfTransferViewPresenter::showLoading() {
  if (!viewModel) return;
  // The old failure is cleared before loading is turned on, so the two are never shown together.
  viewModel->setError(std::nullopt);
  viewModel->setIsLoading(true);
}

void DetailsOfTransferViewPresenter::hideLoading() {
  if (viewModel) viewModel->setIsLoading(false);
}

}  // namespace tivaro
