#pragma once
// The body of the start-transfer screen, drawn from the view model's state: the title, the
// destination picker, the send and receive amount fields (once a destination is chosen), the
// quote area (a spinner while loading, else the delivery-method card with its summary rows, else
// the error card) and, for a quoted choice, the continue button ("continueButton") with the
// arrival and fee footnotes. It presents the identity-verification sheet while the state asks
// for it (see kyc_sheet_content.hpp).
//
// The page changes nothing itself: every decision goes out through its callbacks. On its own it
// only closes the keyboard on a tap that no control takes, tracks the two amount fields' focus
// events, and, 1200 ms after the verification flow ends (on the view environment's scheduler),
// asks to continue (success) or hides the sheet (failure). Those late calls, and the amount
// fields' late reports, reach the page's callbacks weakly: once the page is gone they do nothing.
//
// Identifiers: "sendAmountTextField", "recipientAmountTextField", "quoteLoadingRow",
// "deliveryCountText".
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "features/start_transfer/start_transfer_view_model.hpp"
#include "platform/ui/view.hpp"
#include "services/analytics.hpp"

namespace tivaro {

class StartTransferPage final : public platform::View {
 public:
  struct Callbacks {
    std::function<void(const Country&)> onSelectCountry;
    std::function<void(const QuoteByMethod&)> onSelectQuote;
    std::function<void(const std::optional<std::string>&)> onFillSendAmount;
    std::function<void(const std::optional<std::string>&)> onFillReceiveAmount;
    std::function<void()> onRetry;
    // true from the continue button, false after a successful verification flow.
    std::function<void(bool fromButton)> onContinue;
    // The verification sheet went away, or its flow ended without success.
    std::function<void()> onHideKyc;
    std::function<void(bool)> onDebounceChange;
  };

  static constexpr const char* sendFieldTappedEvent = "StartTransfer - AmountToSendField Tapped";
  static constexpr const char* receiveFieldTappedEvent = "StartTransfer - AmountToReceiveField Tapped";

  StartTransferPage(std::shared_ptr<StartTransferViewModel::State> state, std::shared_ptr<Analytics> analytics,
                    Callbacks callbacks);

  platform::Node body() override;

  // 100.00 US dollars, and a zero in an unnamed dollar currency: what the fields show before a quote.
  static Amount defaultSendAmount();
  static Amount defaultReceiveAmount();
  // The entries that carry a quote.
  static std::size_t quotedCount(const std::vector<QuoteByMethod>& quotes);
  // The chosen entry's quote pays out in the currency it is paid in.
  static bool isSameCurrency(const std::optional<QuoteByMethod>& selected);

 private:
  platform::Node formColumn();
  platform::Node amountFields();
  platform::Node quoteArea();
  platform::Node continueSection();
  std::function<platform::Node()> kycSheet();

  std::shared_ptr<StartTransferViewModel::State> state_;
  std::shared_ptr<Analytics> analytics_;
  Callbacks callbacks_;
  // The callbacks of the page's latest render, for the calls that come after it.
  platform::StateObject<Callbacks> latest_{this, [] { return std::make_shared<Callbacks>(); }};
};

}  // namespace tivaro
