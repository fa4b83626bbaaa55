/*
 * Each operation copies its input into the connected view state and returns at once when
 * `viewModel` is null. No presenter state is kept between calls, so the screen reflects only the
 * latest write to each field.
 */
#include "features/review/transfer_success_presenter.hpp"

#include <utility>

namespace tivaro {

void TransferSuccessPresenter::presentTransfer(std::shared_ptr<Transfer> transfer,
                                               std::optional<std::vector<CashPickupFields>> cashPickup) {
  if (!viewModel) return;
  // This runs before the transfer is moved into the state, so it reads the incoming transfer. A
  // null transfer or an absent `canCancel` hides the offer.
  presentDoddFrank(transfer ? transfer->canCancel : std::nullopt);
  viewModel->transfer = std::move(transfer);
  // An absent list is stored as an empty vector.
  viewModel->cashPickup = cashPickup ? std::move(*cashPickup) : std::vector<CashPickupFields>{};
}

void TransferSuccessPresenter::presentDoddFrank(std::optional<bool> canCancel) {
  // For example, nullopt gives false, and true gives true.
  if (viewModel) viewModel->showDoddFrank = canCancel.value_or(false);
}

void TransferSuccessPresenter::presentStatus(std::string status) {
  if (viewModel) viewModel->currentStatus = std::move(status);
}

void TransferSuccessPresenter::presentError(APIFailure failure) {
  if (viewModel) viewModel->failure() = std::move(failure);
}

void TransferSuccessPresenter::showLoading() {
  if (viewModel) viewModel->isLoading = true;
}

void TransferSuccessPresenter::hideLoading() {
  if (viewModel) viewModel->isLoading = false;
}

void TransferSuccessPresenter::presentNextStep(StateStep step) {
  if (viewModel) viewModel->nextStep = std::move(step);
}

void TransferSuccessPresenter::presentStatusPresentation() {
  if (viewModel) viewModel->isStatusPresentation = true;
}

}  // namespace tivaro
