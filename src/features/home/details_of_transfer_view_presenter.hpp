#pragma once
// Writes what the transfer-details interactor found into the screen's state. Every operation
// does nothing while no state is wired. Main thread.
#include <memory>
#include <optional>

#include "features/home/details_of_transfer_view_model.hpp"
#include "flow/state_step.hpp"
#include "model/sender_account.hpp"
#include "model/transfer.hpp"
#include "services/api_error.hpp"

namespace tivaro {

class DetailsOfTransferViewPresentationLogic {
 public:
  virtual ~DetailsOfTransferViewPresentationLogic() = default;
  virtual void presentNextStep(StateStep step) = 0;
  virtual void presentTransfer(std::shared_ptr<Transfer> transfer, std::optional<SenderAccount> senderAccount) = 0;
  virtual void presentError(APIFailure failure) = 0;
  virtual void showLoading() = 0;
  virtual void hideLoading() = 0;
};

class DetailsOfTransferViewPresenter final : public DetailsOfTransferViewPresentationLogic {
 public:
  void presentNextStep(StateStep step) override;
  // The transfer first, then the card.
  void presentTransfer(std::shared_ptr<Transfer> transfer, std::optional<SenderAccount> senderAccount) override;
  void presentError(APIFailure failure) override;
  // A load that starts also clears the failure of an earlier one, so a retry ends in the content
  // or in a fresh failure rather than behind the old one.
  void showLoading() override;
  void hideLoading() override;

  std::shared_ptr<DetailsOfTransferViewState> viewModel;
};

}  // namespace tivaro
