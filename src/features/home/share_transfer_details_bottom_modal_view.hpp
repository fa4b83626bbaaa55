#pragma once
// The sheet that passes on a submitted transfer's reference: a ready-made message in the selected
// language (recipient, date, amount, delivery time, card or account digits, pickup location or
// wallet provider, reference number) and two buttons that copy either the reference number or
// the whole message. It copies only through the status screen's interactor; without one the
// buttons still confirm and send their events but copy nothing. The message box shows a loading
// state for 1.0 s after the sheet comes on screen; a button reads "Copied" for 0.8 s after a
// press. Its one detent follows the content's measured height (580 points until measured).
//
//   .sheet(showSheet, [=] { return Node(std::make_shared<ShareTransferDetailsBottomModalView>(
//                               interactor, transfer, copyNumberTitle, copyMessageTitle, 580, true, analytics)); })
//
// Identifiers: "referenceMessageCopyReferenceNumberButton", "referenceMessageCopyEntireMessageButton".
// Main thread.
#include <memory>
#include <string>
#include <vector>

#include "features/review/transfer_success_interactor.hpp"
#include "model/transfer.hpp"
#include "platform/ui/view.hpp"
#include "services/analytics.hpp"

namespace tivaro {

// The message's localisation key and its arguments in order; an empty key means no message
// (a method other than the four, or a wallet without a text provider).
struct TransferReferenceMessage {
  std::string key;
  std::vector<std::string> arguments;

  // The filled message through the safe reference-message formatters; "" without a key.
  std::string text() const;

  friend bool operator==(const TransferReferenceMessage&, const TransferReferenceMessage&) = default;
};

// The confirmation number; "" without a transfer or number.
std::string transferReferenceNumber(const Transfer* transfer);
// Card: the last four of the account's "PAYMENT_ACCOUNT_NUMBER" entry; any other method: the last
// four of the account's `accountNumber` (a shorter one whole); "" without them.
std::string transferAccountLastDigits(const Transfer* transfer, std::string_view method);
TransferReferenceMessage transferReferenceMessage(const Transfer* transfer);

class ShareTransferDetailsBottomModalView final : public platform::View {
 public:
  static constexpr platform::Duration loadingDuration{1.0};
  static constexpr platform::Duration copiedTitleDuration{0.8};

  // `analytics` null: the launch's facade (fatal when unregistered).
  ShareTransferDetailsBottomModalView(std::shared_ptr<TransferSuccessBusinessLogic> interactor,
                                      std::shared_ptr<Transfer> transfer, std::string referenceNumberButtonTitle,
                                      std::string messageButtonTitle, double modalHeight, bool isLoading,
                                      std::shared_ptr<Analytics> analytics = nullptr);

  platform::Node body() override;

  std::string referenceNumber() const { return transferReferenceNumber(transfer_.get()); }
  std::string accountLastDigits(std::string_view method) const {
    return transferAccountLastDigits(transfer_.get(), method);
  }
  std::string referenceMessage() const { return transferReferenceMessage(transfer_.get()).text(); }

  void copyReferenceNumber();
  void copyEntireMessage();

  double modalHeight() const { return modalHeight_.get(); }
  bool isLoading() const { return isLoading_.get(); }
  const std::string& referenceNumberButtonTitle() const { return referenceNumberButtonTitle_.get(); }
  const std::string& messageButtonTitle() const { return messageButtonTitle_.get(); }

 private:
  // Shows "Copied" on a title, copies `text` and sends `event`; the title reads `resetKey` again
  // 0.8 s later (never cancelled).
  void copy(platform::State<std::string>& title, const std::string& text, const char* event, const char* resetKey);

  std::shared_ptr<TransferSuccessBusinessLogic> interactor_;
  std::shared_ptr<Transfer> transfer_;
  platform::State<std::string> referenceNumberButtonTitle_;
  platform::State<std::string> messageButtonTitle_;
  platform::State<double> modalHeight_;
  platform::State<bool> isLoading_;
  std::shared_ptr<Analytics> analytics_;
  platform::Scheduler* scheduler_;
};

}  // namespace tivaro
