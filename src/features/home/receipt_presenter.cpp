/*
 * Forwards the receipt's transfer and the localised saved-to-photos text to the receipt state,
 * doing nothing while no view model is wired.
 */
#include "features/home/receipt_presenter.hpp"

#include <utility>

#include "core/localization.hpp"

namespace tivaro {

void ReceiptPresenter::presentReceipt(std::shared_ptr<Transfer> transfer) {
  if (viewModel) viewModel->setTransfer(std::move(transfer));
}

void ReceiptPresenter::presentSavedToPhotos() {
  if (viewModel) viewModel->setSuccessSaved(localizedString("tvk_saved_to_photos"));
}

}  // namespace tivaro
