#pragma once
// The state of the transfer-details screen: the transfer shown (with the sender's funding card
// when the screen was pushed with one), the loading overlay, the step to push next, and, from
// the base, the error that replaces the content (a failed fetch, or the device being offline).
// The presenter writes it through DetailsOfTransferViewState; the view reads it. Main thread.
#include <memory>
#include <optional>
#include <vector>

#include "flow/state_step.hpp"
#include "flow/view_model.hpp"
#include "model/label_value_pair.hpp"
#include "model/sender_account.hpp"
#include "model/transfer.hpp"
#include "platform/async/published.hpp"

namespace tivaro {

// The screen's state as the presenter sees it.
class DetailsOfTransferViewState {
 public:
  virtual ~DetailsOfTransferViewState() = default;
  virtual void setTransfer(std::shared_ptr<Transfer> transfer) = 0;
  virtual void setSenderAccount(std::optional<SenderAccount> account) = 0;
  virtual void setIsLoading(bool loading) = 0;
  virtual void setError(std::optional<APIFailure> failure) = 0;
  virtual void setNextStep(StateStep step) = 0;
};

class DetailsOfTransferViewModel final : public ViewModel, public DetailsOfTransferViewState {
 public:
  explicit DetailsOfTransferViewModel(ViewModelEnvironment environment = {}) : ViewModel(environment) {}

  platform::Published<std::shared_ptr<Transfer>> transfer{nullptr};
  platform::Published<std::optional<SenderAccount>> senderAccount;
  platform::Published<bool> isLoading{false};
  // The presenter sets a step; the view pushes it and sets `undefined` again.
  platform::Published<StateStep> nextStep{StateStep::undefined()};

  // The rows the screen drew last; plain values, so writing them draws nothing.
  std::optional<std::vector<LabelValuePair>> initialDetails;
  std::optional<std::vector<LabelValuePair>> recipientDetails;
  std::optional<std::vector<LabelValuePair>> deliveryDetails;

  void setTransfer(std::shared_ptr<Transfer> value) override { transfer = std::move(value); }
  void setSenderAccount(std::optional<SenderAccount> value) override { senderAccount = std::move(value); }
  void setIsLoading(bool value) override { isLoading = value; }
  void setError(std::optional<APIFailure> value) override { error = std::move(value); }
  void setNextStep(StateStep value) override { nextStep = std::move(value); }
};

}  // namespace tivaro
