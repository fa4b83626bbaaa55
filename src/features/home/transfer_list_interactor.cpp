/*
 * Wraps a tapped transfer in a transfer step and hands it to the presenter, if one is set.
 */
#include "features/home/transfer_list_interactor.hpp"

#include <utility>

namespace tivaro {

void TransferListInteractor::openTransfer(std::shared_ptr<Transfer> transfer) {
  if (presenter) presenter->presentNextStep(StateStep::transfer(std::move(transfer)));
}

}  // namespace tivaro
