#pragma once
// A transfer list's one action: opening a transfer's status screen. It calls no service. Main
// thread only.
#include <memory>

#include "features/home/transfer_list_presenter.hpp"
#include "model/transfer.hpp"

namespace tivaro {

class TransferListInteractor {
 public:
  // Asks the presenter (when set) for the step `transfer` with this very transfer.
  void openTransfer(std::shared_ptr<Transfer> transfer);

  std::shared_ptr<TransferListPresentationLogic> presenter;
};

}  // namespace tivaro
