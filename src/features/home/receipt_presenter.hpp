#pragma once
// Writes the receipt's transfer and the saved-to-photos confirmation into the screen's state;
// nothing while no state is wired. Main thread.
#include <memory>

#include "features/home/receipt_view_model.hpp"
#include "model/transfer.hpp"

namespace tivaro {

class ReceiptPresentationLogic {
 public:
  virtual ~ReceiptPresentationLogic() = default;
  virtual void presentReceipt(std::shared_ptr<Transfer> transfer) = 0;
  virtual void presentSavedToPhotos() = 0;
};

class ReceiptPresenter final : public ReceiptPresentationLogic {
 public:
  void presentReceipt(std::shared_ptr<Transfer> transfer) override;
  // The localised "saved to photos" text, which the receipt's toast shows.
  void presentSavedToPhotos() override;

  std::shared_ptr<ReceiptViewState> viewModel;
};

}  // namespace tivaro
