#pragma once
// Writes what the status interactor learns into the status screen's state, almost unchanged; its
// one decision is whether the cancel policy and action are offered. Every operation does nothing
// while no state is connected. It never clears the error: the banner owns that. Main thread only.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "features/review/transfer_success_view_model.hpp"

namespace tivaro {

class TransferSuccessPresentationLogic {
 public:
  virtual ~TransferSuccessPresentationLogic() = default;

  // The transfer, the cancel offer from its `canCancel`, and the cash-pickup fields (none: empty).
  virtual void presentTransfer(std::shared_ptr<Transfer> transfer,
                               std::optional<std::vector<CashPickupFields>> cashPickup) = 0;
  // Offered only for a present and true `canCancel`.
  virtual void presentDoddFrank(std::optional<bool> canCancel) = 0;
  virtual void presentStatus(std::string status) = 0;
  virtual void presentError(APIFailure failure) = 0;
  virtual void showLoading() = 0;
  virtual void hideLoading() = 0;
  virtual void presentNextStep(StateStep step) = 0;
  // The screen was opened from a transfer list.
  virtual void presentStatusPresentation() = 0;
};

class TransferSuccessPresenter final : public TransferSuccessPresentationLogic {
 public:
  TransferSuccessPresenter() = default;

  void presentTransfer(std::shared_ptr<Transfer> transfer,
                       std::optional<std::vector<CashPickupFields>> cashPickup) override;
  void presentDoddFrank(std::optional<bool> canCancel) override;
  void presentStatus(std::string status) override;
  void presentError(APIFailure failure) override;
  void showLoading() override;
  void hideLoading() override;
  void presentNextStep(StateStep step) override;
  void presentStatusPresentation() override;

  // Set by whoever assembles the screen; none at construction.
  std::shared_ptr<TransferSuccessViewState> viewModel;
};

}  // namespace tivaro
