/*
 * Renders a danger alert with a title, a message and two stacked buttons, and wraps the caller's
 * actions in closures that also record events. The closures capture copies of the callbacks and of
 * the tracker, not the view itself.
 */
#include "features/review/quote_changed_view.hpp"

#include <utility>

#include "core/localization.hpp"
#include "services/tracker_manager.hpp"
#include "ui/inline_alert.hpp"

namespace tivaro {

using namespace platform;

QuoteChangedView::QuoteChangedView(std::function<void()> onConfirm, std::function<void()> onCancel,
                                   std::shared_ptr<TrackerManager> tracker)
    : onConfirm_(std::move(onConfirm)),
      onCancel_(std::move(onCancel)),
      tracker_(tracker ? std::move(tracker) : TrackerManager::shared()) {}

Node QuoteChangedView::body() {
  auto confirm = [onConfirm = onConfirm_, tracker = tracker_] {
    // A missing confirm action is skipped, but the refresh event is still tracked.
    if (onConfirm) onConfirm();
    tracker->track(refreshTappedEvent);
  };
  auto cancel = [onCancel = onCancel_, tracker = tracker_] {
    tracker->track(newTransferTappedEvent);
    // A missing cancel action still leaves its event tracked.
    if (onCancel) onCancel();
  };
  Node actions = VStack({.alignment = HAlign::leading, .spacing = 8},
                        {
                            AlertViewButton(std::move(confirm), localizedString("tvk_new_rates"))
                                .accessibilityIdentifier("quoteChangedNewRatesButton"),
                            AlertViewButton(std::move(cancel), localizedString("tvk_add_new_transfer"))
                                .accessibilityIdentifier("quoteChangedNewTransferButton"),
                        })
                     .padding(Edge::top, 8);
  return AlertView({.title = localizedString("tvk_expired_exchange_rate"),
                    .message = localizedString("tvk_exchange_rate_changed"),
                    .type = AlertType::danger,
                    .actions = std::move(actions)})
      .onAppear([tracker = tracker_] { tracker->track(viewedEvent); });
}

}  // namespace tivaro
