#pragma once
// Hands a transfer list's next step to its view model, after marking in the shared flow state
// that the status screen is opened from a list. Main thread only.
#include <memory>

#include "features/home/transfer_list_view_model.hpp"
#include "flow/inject.hpp"
#include "flow/state_step.hpp"
#include "flow/tivaro_flow_state.hpp"

namespace tivaro {

class TransferListPresentationLogic {
 public:
  virtual ~TransferListPresentationLogic() = default;
  virtual void presentNextStep(StateStep step) = 0;
};

class TransferListPresenter final : public TransferListPresentationLogic {
 public:
  // Sets `isOpenFromTransferList` (also without a view model), then the view model's `nextStep`.
  void presentNextStep(StateStep step) override;

  // Set by the view factory.
  std::shared_ptr<TransferListViewModel> viewModel;

 private:
  Inject<TivaroFlowState> appState_;
};

}  // namespace tivaro
