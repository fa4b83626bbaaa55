#pragma once
// The sheet of one saved delivery account on the recipient profile: a header with a control that
// deletes the account after a confirmation, the account's caption and value rows, and a button
// that continues to a transfer with it. It holds no logic of its own: it reports the sender's
// choices through its callbacks, tracks its own events and sizes itself to its content (its one
// detent is the measured height of the content). Main thread only.
//
//   .sheet(bind(showSheet), [=] {
//     return Embed<DeliveryMethodBottomSheetView>(rows, continueAction, title, subtitle, deleteAction, closeAction);
//   })
#include <functional>
#include <string>
#include <vector>

#include "flow/inject.hpp"
#include "model/label_value_pair.hpp"
#include "platform/ui/view.hpp"
#include "services/analytics.hpp"

namespace tivaro {

class DeliveryMethodBottomSheetView final : public platform::View {
 public:
  // `title` and `subtitle` are the delete confirmation's, already localised. Continue calls
  // `onClose`, then `navigateToTransfer`; a confirmed deletion calls `onDone`.
  DeliveryMethodBottomSheetView(std::vector<LabelValuePair> recipientDetails, std::function<void()> navigateToTransfer,
                                std::string title, std::string subtitle, std::function<void()> onDone,
                                std::function<void()> onClose);

  platform::Node body() override;

  // The measured height of the content, and so the sheet's detent; 0 until measured.
  double height() const { return height_.get(); }

 private:
  platform::Node header();

  std::vector<LabelValuePair> recipientDetails_;
  std::function<void()> navigateToTransfer_;
  std::string title_;
  std::string subtitle_;
  std::function<void()> onDone_;
  std::function<void()> onClose_;
  platform::State<double> height_{this, 0.0};
  Inject<Analytics> analytics_;
};

}  // namespace tivaro
