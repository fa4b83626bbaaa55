/*
 * Draws a saved card and its continue button. It builds a card from a header, a description, an
 * optional Visa logo, an edit row and the card's detail rows. Below the card come the continue
 * button and the disclaimers, with the no-CVV disclaimer shown only when requested.
 */
#include "features/sender/add_card/saved_card_panel.hpp"

#include "core/localization.hpp"
#include "features/sender/funding_cards/card_detail_rows.hpp"
#include "platform/ui/binding.hpp"
#include "ui/card_view.hpp"
#include "ui/color_role.hpp"
#include "ui/disclaimer_view.hpp"
#include "ui/horizontal_rows.hpp"
#include "ui/image_assets.hpp"
#include "ui/primary_button.hpp"
#include "ui/spacing.hpp"
#include "ui/text_styles.hpp"

namespace tivaro {

using namespace platform;

// A missing "CARD_BRAND" field, or one without a text value, gives false.
bool showsVisaLogo(const std::vector<AdditionalField>& fields) {
  const AdditionalField* brand = findField(fields, "CARD_BRAND");
  const std::string* text = brand != nullptr ? brand->value.text() : nullptr;
  // The comparison is exact, so a brand of "VISA" or "visa" hides the logo.
  return text != nullptr && *text == "Visa";
}

Node SavedCardPanel::body() const {
  std::vector<Node> card{
      PageHeader(localizedString("tvk_push_to_card_label"))
          .padding(Edge::vertical, standardPadding)
          .frame({.maxWidth = infinity, .alignment = Alignment::leading}),
      BodyText(localizedString("tvk_push_to_card_description"))
          .padding(Edge::bottom, standardPadding)
          .foreground(ColorRole::textSecondary),
  };
  // The logo row is left-aligned, with a spacer taking up the rest of the width.
  if (showsVisaLogo(fields)) {
    card.push_back(HStack({
        images::visaLogo.image().resizable().scaledToFit().frame({.width = 72, .height = 40.7, .alignment = Alignment::leading}),
        Spacer(),
    }));
  }
  card.push_back(CustomDivider());
  // The edit row's tap goes straight to `onEdit`, with no enabled check.
  card.push_back(HorizontalButtonView(localizedString("tvk_card_details"), localizedString("tvk_edit_button"), true, onEdit)
                     .padding(Edge::bottom, standardPadding)
                     .accessibilityIdentifier("editButton"));
  card.push_back(CardDetailRowsView(cardDetailRows(fields)));

  // The enabled flag and the callback are captured at draw time and checked on each tap; a tap
  // while disabled, or with no callback set, does nothing. The button's style binding is fixed, so
  // its look does not follow `isButtonEnabled`.
  Node continueButton = Button(
                            [enabled = isButtonEnabled, onContinue = onContinue] {
                              if (enabled && onContinue) onContinue();
                            },
                            Text(localizedString("tvk_continue_button")))
                            .buttonStyle(PrimaryButtonStyle{Binding<bool>::constant(false)})
                            .accessibilityIdentifier("continueButton")
                            .padding(Edge::horizontal, standardPadding);
  // A spacer pushes the button and disclaimers below the card, and the card-details message is
  // always shown last.
  return VStack({
      CardView(VStack(std::move(card))),
      Spacer(),
      std::move(continueButton),
      If(showCVVDisclaimer, DisclaimerView(localizedString("tvk_push_to_card_no_cvv_disclaimer"))),
      DisclaimerView(localizedString("tvk_card_details_message")),
  });
}

}  // namespace tivaro
