/*
 * Records in the shared flow state that a list opened the status screen, then stores the step.
 */
#include "features/home/transfer_list_presenter.hpp"

#include <utility>

namespace tivaro {

void TransferListPresenter::presentNextStep(StateStep step) {
  appState_->isOpenFromTransferList = true;
  if (viewModel) viewModel->nextStep = std::move(step);
}

}  // namespace tivaro
