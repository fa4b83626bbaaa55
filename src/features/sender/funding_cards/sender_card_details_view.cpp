/*
 * Builds one saved card's details sheet: a header with a delete control, the card's detail rows,
 * and a warning when the card has expired. Both delete controls only raise
 * `isDeleteModalPresented_`. The confirmation alert wrapped around the sheet then calls `onDelete`
 * on yes and lowers the flag on no. The sheet measures its own height into `screenHeight_` and
 * uses that height as its single detent.
 */
#include "features/sender/funding_cards/sender_card_details_view.hpp"

#include <string>
#include <utility>
#include <vector>

#include "core/localization.hpp"
#include "features/sender/funding_cards/card_detail_rows.hpp"
#include "platform/text/date_format.hpp"
#include "ui/color_role.hpp"
#include "ui/custom_alert.hpp"
#include "ui/inline_alert.hpp"
#include "ui/spacing.hpp"
#include "ui/text_styles.hpp"
#include "ui/view_helpers.hpp"

namespace tivaro {

using namespace platform;

SenderCardDetailsView::SenderCardDetailsView(std::optional<SenderAccount> account, std::function<void()> onDelete)
    : account_(std::move(account)), onDelete_(std::move(onDelete)) {}

Node SenderCardDetailsView::header() {
  // The binding lets the tap closure set the view's state after `header` has returned.
  auto askToDelete = isDeleteModalPresented_.binding();
  return HStack({
      BodyImportantText(localizedString("tvk_details")).foreground(ColorRole::text),
      Spacer(),
      HStack({
                 SystemImage("trash").resizable().frame(14, 14),
                 BodyLinkText(localizedString("tvk_delete_card"), false),
             })
          .foreground(ColorRole::danger)
          .onTapGesture([askToDelete] { askToDelete.set(true); })
          .accessibilityIdentifier("SenderCardDetailsDeleteButton"),
  });
}

Node SenderCardDetailsView::expiredAlert() {
  auto askToDelete = isDeleteModalPresented_.binding();
  return AlertView({
      .message = localizedString("tvk_debit_card_expired"),
      .type = AlertType::danger,
      .actions = Button([askToDelete] { askToDelete.set(true); },
                        BodySmallImportantUnderlineText(localizedString("tvk_delete_card")).foreground(ColorRole::text))
                     .padding(Edge::top, spacing4),
  });
}

Node SenderCardDetailsView::body() {
  std::vector<Node> content{header()};
  if (account_) {
    content.push_back(CardDetailRowsView(cardDetailRows(account_->fields)));
    // Checked against the clock at each build, so a card that expires while the sheet is open
    // shows the warning at the next re-render.
    if (account_->isExpired(instantNow())) content.push_back(expiredAlert());
  }
  // readHeight writes the measured content height into `screenHeight_`, which the detent reads;
  // the height is 0 until the first measurement.
  Node sheet = readHeight(VStack(std::move(content)).padding(standardPadding).accessibilityIdentifier("SenderCardDetailsContent"),
                          screenHeight_.binding())
                   .background(ColorRole::foreground, {.ignoresSafeAreaEdges = Edge::all})
                   .presentationDetents({Detent::height(screenHeight_.get())});

  auto isPresented = isDeleteModalPresented_.binding();
  // Without an account, the confirmation names an empty card label.
  const std::string cardLabel = account_ ? account_->cardLabel() : std::string();
  return customAlert(
      std::move(sheet), isPresented, localizedString("tvk_are_you_sure_confirmation"), ColorRole::text,
      [cardLabel] { return BodyText(localizedString("tvk_permanently_delete_card_ios", {cardLabel, ""})); },
      std::vector<CustomAlertAction>{
          {localizedString("tvk_delete_option_yes"), [onDelete = onDelete_] { if (onDelete) onDelete(); },
           ColorRole::danger},
          {localizedString("tvk_delete_option_no"), [isPresented] { isPresented.set(false); }, ColorRole::buttonColor},
      });
}

}  // namespace tivaro
