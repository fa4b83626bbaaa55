#pragma once
// The state of a transfer's receipt: the transfer shown (set once, while the scene is built) and
// the confirmation the toast shows after the receipt image was saved (cleared by the toast).
// The presenter writes it through ReceiptViewState; the view reads it. Main thread.
#include <memory>
#include <optional>
#include <string>

#include "model/transfer.hpp"
#include "platform/async/published.hpp"

namespace tivaro {

// The receipt's state as the presenter sees it.
class ReceiptViewState {
 public:
  virtual ~ReceiptViewState() = default;
  virtual void setTransfer(std::shared_ptr<Transfer> transfer) = 0;
  virtual void setSuccessSaved(std::optional<std::string> message) = 0;
};

class ReceiptViewModel final : public ReceiptViewState {
 public:
  platform::Published<std::shared_ptr<Transfer>> transfer{nullptr};
  platform::Published<std::optional<std::string>> successSaved;

  void setTransfer(std::shared_ptr<Transfer> value) override { transfer = std::move(value); }
  void setSuccessSaved(std::optional<std::string> value) override { successSaved = std::move(value); }
};

}  // namespace tivaro
