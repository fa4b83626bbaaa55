#pragma once
// The bank search sheet: a search bar above a scrolling list of the banks its model found, with
// the loading spinner over the list while a search runs. A tap anywhere across a row picks that
// bank; a tap outside the rows hides the keyboard. The model is made once per sheet and kept while
// the sheet keeps its place, however often its parent draws it again.
//
//   Embed<BankReceiptBottomModalView>(fieldId, country, selected, [=] { close(); })
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "features/recipient_accounts/bank/bank_receipt_bottom_modal_model.hpp"
#include "platform/ui/node.hpp"
#include "platform/ui/view.hpp"

namespace tivaro {

class BankReceiptBottomModalView final : public platform::View {
 public:
  explicit BankReceiptBottomModalView(std::shared_ptr<BankReceiptBottomModalModel> model);
  // Makes its model (BankReceiptBottomModalModel::make) when first drawn.
  BankReceiptBottomModalView(std::optional<std::string> id, Country country,
                             platform::Binding<std::optional<OptionsSet>> selected, std::function<void()> onDismiss);

  platform::Node body() override;

  const std::shared_ptr<BankReceiptBottomModalModel>& model() const { return model_.get(); }

 private:
  platform::StateObject<BankReceiptBottomModalModel> model_;
};

// Makes this sheet the content of every searchable dropdown (the form's "BANK" field). Main thread.
void registerBankSearchSheet();

}  // namespace tivaro
