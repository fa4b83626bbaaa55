#pragma once
// The bank search sheet: a search bar above a scrolling list of the banks its model found, with
// the loading spinner over the list while a search runs. A tap anywhere across a row picks that
// bank; a tap outside the rows hides the keyboard.
//
//   Embed<BankReceiptBottomModalView>(BankReceiptBottomModalModel::make(fieldId, country, selected, close))
#include <memory>

#include "features/recipient_accounts/bank/bank_receipt_bottom_modal_model.hpp"
#include "platform/ui/node.hpp"
#include "platform/ui/view.hpp"

namespace tivaro {

class BankReceiptBottomModalView final : public platform::View {
 public:
  explicit BankReceiptBottomModalView(std::shared_ptr<BankReceiptBottomModalModel> model);

  platform::Node body() override;

  const std::shared_ptr<BankReceiptBottomModalModel>& model() const { return model_; }

 private:
  std::shared_ptr<BankReceiptBottomModalModel> model_;
};

}  // namespace tivaro
