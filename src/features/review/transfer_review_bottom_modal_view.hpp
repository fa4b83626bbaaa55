#pragma once
// The notices behind the review's fee and exchange-rate labels: the label is shown in place and a
// tap on it slides up a short sheet (215 points high, normal corner radius) that explains the
// figure. Every opening tracks the notice's viewed event straight on the tracker (no event
// record). The "info" icon leads the text only when the module's images have it.
//
//   Embed<TransferReviewBottomModalView>(TransferReviewBottomModalType::exchangeRate,
//                                        BodyLinkText(localizedString("tvk_exchange_rate"), true), vm->quote.get())
//
// Identifiers: the sheet's content "transferReviewNotice", its icon "transferReviewNoticeIcon".
#include <memory>
#include <optional>
#include <string>

#include "model/quote.hpp"
#include "platform/ui/node.hpp"
#include "platform/ui/view.hpp"

namespace tivaro {

class TrackerManager;

enum class TransferReviewBottomModalType { fee, exchangeRate };

class TransferReviewBottomModalView final : public platform::View {
 public:
  // `transferReviewQuote` is read by the exchange-rate notice only. Without a tracker the
  // process-wide one.
  TransferReviewBottomModalView(TransferReviewBottomModalType transferReviewModalType,
                                platform::Node transferReviewModalButton, std::optional<Quote> transferReviewQuote,
                                std::shared_ptr<TrackerManager> tracker = nullptr);

  platform::Node body() override;

  // "$1 USD = $4,123.5000 MXN": the send symbol, "1 ", the send code, " = ", the receive symbol,
  // the rate with 4 grouped places, a blank and the receive code. Without a quote the fixed,
  // untranslated "No exchange rate data available".
  static std::string rateLine(const std::optional<Quote>& quote);

  static constexpr const char* feeViewedEvent = "TransferReview - Fees Notice Viewed";
  static constexpr const char* exchangeRateViewedEvent = "TransferReview - Exchange Rate Notice Viewed";
  static constexpr double sheetHeight = 215;

 private:
  TransferReviewBottomModalType transferReviewModalType_;
  platform::Node transferReviewModalButton_;
  std::optional<Quote> transferReviewQuote_;
  std::shared_ptr<TrackerManager> tracker_;
};

}  // namespace tivaro
