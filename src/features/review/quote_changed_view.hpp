#pragma once
// The inline alert the review shows while its quote has expired or changed: take the new rates,
// or start a new transfer. It keeps no state; the review supplies both actions. Every showing
// tracks "TransferReview - ExpiredRate Viewed"; the new-rates button tracks its event after its
// action, the new-transfer button before its action (which navigates away). Events go straight
// to the tracker (no event record).
//
// Identifiers: "quoteChangedNewRatesButton", "quoteChangedNewTransferButton".
#include <functional>
#include <memory>

#include "platform/ui/node.hpp"
#include "platform/ui/view.hpp"

namespace tivaro {

class TrackerManager;

class QuoteChangedView final : public platform::View {
 public:
  // Without a tracker the process-wide one.
  QuoteChangedView(std::function<void()> onConfirm, std::function<void()> onCancel,
                   std::shared_ptr<TrackerManager> tracker = nullptr);

  platform::Node body() override;

  static constexpr const char* viewedEvent = "TransferReview - ExpiredRate Viewed";
  static constexpr const char* refreshTappedEvent = "TransferReview - Quote Expired Refresh Quote Tapped";
  static constexpr const char* newTransferTappedEvent = "TransferReview - Quote Expired Start New Transfer Tapped";

 private:
  std::function<void()> onConfirm_;
  std::function<void()> onCancel_;
  std::shared_ptr<TrackerManager> tracker_;
};

}  // namespace tivaro
