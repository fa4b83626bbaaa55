#pragma once
// What the transfer status screen shows, in one observable object. The presenter is its only
// writer on the business side and reaches it through `TransferSuccessViewState`; the screen reads
// it and draws again on every change. All formatting happens in the screen. Main thread only.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "flow/state_step.hpp"
#include "flow/view_model.hpp"
#include "model/cash_pickup_fields.hpp"
#include "model/transfer.hpp"
#include "platform/async/published.hpp"
#include "platform/ui/node.hpp"

namespace tivaro {

// The state as its writer sees it: `failure()` (the screen's error, which lives in the view
// model's base) and the ten properties below, each read and written through its published value.
class TransferSuccessViewState {
 public:
  virtual ~TransferSuccessViewState() = default;

  // The last failure to show; the screen's error banner is bound to it.
  virtual platform::Published<std::optional<APIFailure>>& failure() = 0;

  // Kept at their initial values by this screen.
  platform::Published<bool> showNextScreen{false};
  platform::Published<std::optional<platform::Node>> destination;
  // The transfer shown.
  platform::Published<std::shared_ptr<Transfer>> transfer;
  // Given with the transfer; the screen does not show them.
  platform::Published<std::vector<CashPickupFields>> cashPickup;
  platform::Published<bool> showSheet{false};
  // The status as the platform names it, compared by the screen as exact text.
  platform::Published<std::string> currentStatus{"Initiated"};
  // The transfer can still be cancelled: the cancel policy and action show.
  platform::Published<bool> showDoddFrank{false};
  // The first refresh or a cancellation is outstanding: the loading overlay shows.
  platform::Published<bool> isLoading{false};
  // Opened from a transfer list: back is offered and done goes back instead of restarting.
  platform::Published<bool> isStatusPresentation{false};
  // A navigation request; `undefined` means none.
  platform::Published<StateStep> nextStep{StateStep::undefined()};
};

class TransferSuccessViewModel final : public ViewModel, public TransferSuccessViewState {
 public:
  explicit TransferSuccessViewModel(ViewModelEnvironment environment = {}) : ViewModel(environment) {}

  platform::Published<std::optional<APIFailure>>& failure() override { return error; }
};

}  // namespace tivaro
