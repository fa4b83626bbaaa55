/*
 * Shows a caller-supplied label that opens a bottom sheet explaining either the fee or the
 * exchange rate. body captures copies of the type, the quote and the tracker in a builder closure,
 * and BottomSheetModalView calls it to build the content. The content always reflects the values
 * given at construction. It is an icon-and-text row, and its appearance sends the matching viewed
 * event to the tracker.
 */
#include "features/review/transfer_review_bottom_modal_view.hpp"

#include <utility>
#include <vector>

#include "core/localization.hpp"
#include "platform/ui/platform_services.hpp"
#include "services/tracker_manager.hpp"
#include "ui/bottom_sheet.hpp"
#include "ui/color_role.hpp"
#include "ui/text_styles.hpp"

namespace tivaro {

using namespace platform;

namespace {

// The name is checked against the environment's image registry before use, so a module without
// this image shows no icon instead.
constexpr const char* kInfoImage = "info";

}  // namespace

// A null tracker is replaced by TrackerManager::shared(), which lets the content call
// tracker->track without checking it.
TransferReviewBottomModalView::TransferReviewBottomModalView(TransferReviewBottomModalType transferReviewModalType,
                                                             Node transferReviewModalButton,
                                                             std::optional<Quote> transferReviewQuote,
                                                             std::shared_ptr<TrackerManager> tracker)
    : transferReviewModalType_(transferReviewModalType),
      transferReviewModalButton_(std::move(transferReviewModalButton)),
      transferReviewQuote_(std::move(transferReviewQuote)),
      tracker_(tracker ? std::move(tracker) : TrackerManager::shared()) {}

std::string TransferReviewBottomModalView::rateLine(const std::optional<Quote>& quote) {
  if (!quote) return "No exchange rate data available";
  const Currency& send = quote->sendAmount.currency;
  const Currency& receive = quote->receiveAmount.currency;
  return send.symbol + "1 " + send.iso3Code + " = " + receive.symbol + formatDecimal(quote->rate, 4) + " " +
         receive.iso3Code;
}

Node TransferReviewBottomModalView::body() {
  // The content is built when the sheet opens, from this notice's own values.
  auto build = [type = transferReviewModalType_, quote = transferReviewQuote_, tracker = tracker_](Binding<bool>) {
    std::vector<Node> row;
    // The icon is resolved from the environment at build time. Missing services, a missing
    // registry or a missing image all fall back to an empty view.
    row.push_back(EnvironmentReader([](const Environment& environment) {
      const ImageRegistry* images = environment.services ? environment.services->images.get() : nullptr;
      if (!images || !images->hasImage(kInfoImage)) return EmptyView();
      return Image(kInfoImage)
          .renderingMode(ImageRendering::asTemplate)
          .resizable()
          .scaledToFit()
          .frame(20, 20)
          .foreground(ColorRole::icon)
          .accessibilityIdentifier("transferReviewNoticeIcon");
    }));
    // The fee notice is one localized paragraph. The exchange-rate notice instead stacks rateLine
    // above its explanation, 16 points apart, so it is the only one that reads the quote.
    if (type == TransferReviewBottomModalType::fee) {
      row.push_back(BodyText(localizedString("tvk_fee_tooltip_mobile")).foreground(ColorRole::textSecondary));
    } else {
      row.push_back(VStack({.alignment = HAlign::leading, .spacing = 16},
                           {
                               BodyImportantText(rateLine(quote)).foreground(ColorRole::text),
                               BodyText(localizedString("tvk_rate_tooltip_ios")).foreground(ColorRole::textSecondary),
                           }));
    }
    // The event is chosen here and captured by value into onAppear, so each appearance tracks the
    // event for this notice's own type.
    const char* event = type == TransferReviewBottomModalType::fee ? feeViewedEvent : exchangeRateViewedEvent;
    return VStack({.alignment = HAlign::center},
                  {HStack({.alignment = VAlign::top, .spacing = 16}, std::move(row))
                       .padding(Edge::horizontal, 16)
                       .padding(Edge::top, 24)
                       .padding(Edge::bottom, 32)})
        .onAppear([tracker, event] { tracker->track(event); })
        .accessibilityIdentifier("transferReviewNotice");
  };
  // The label given at construction becomes the sheet's trigger. The sheet's size comes from
  // sheetHeight (215) and the normal corner radius. build ignores the Binding<bool> it receives,
  // so the content never writes it.
  return Embed<BottomSheetModalView>(transferReviewModalButton_, nullptr, std::nullopt, std::move(build), false,
                                     sheetHeight, nullptr, RoundedRadius::normal);
}

}  // namespace tivaro
