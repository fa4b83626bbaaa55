#pragma once
// What a transfer list shows: the transfers handed to it (fixed for the life of the screen), its
// kind, and the step a tapped row asks for. Main thread only.
#include <memory>
#include <vector>

#include "flow/state_step.hpp"
#include "flow/view_model.hpp"
#include "model/transfer.hpp"
#include "platform/async/published.hpp"

namespace tivaro {

enum class TransferListType { pending, history };

class TransferListViewModel final : public ViewModel {
 public:
  TransferListViewModel(std::vector<std::shared_ptr<Transfer>> transfers, TransferListType listType,
                        ViewModelEnvironment environment = {});

  platform::Published<std::vector<std::shared_ptr<Transfer>>> transfers;
  // `undefined` except between a row tap and the push it leads to.
  platform::Published<StateStep> nextStep{StateStep::undefined()};
  const TransferListType listType;
};

}  // namespace tivaro
