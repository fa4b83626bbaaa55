/*
 * Draws both kinds of row in the funding-card list, a saved card and the add-card row. Shared
 * helpers give both the same badge, chevron and rounded, outlined 80-point frame. A card row takes
 * its brand and number texts from the card's additional fields, and its badge changes when the
 * card has expired at build time.
 */
#include "features/sender/funding_cards/sender_card_row_view.hpp"

#include <utility>

#include "core/localization.hpp"
#include "features/sender/funding_cards/card_brand_image_view.hpp"
#include "platform/text/date_format.hpp"
#include "ui/color_role.hpp"
#include "ui/text_styles.hpp"

namespace tivaro {

using namespace platform;

namespace {

constexpr double kRowHeight = 80;
constexpr double kCornerRadius = 10;

// A 47-point badge with 16 points each side, on a 48-point circle.
Node badge(Node content) {
  return std::move(content)
      .frame(47, 47)
      .padding(Edge::horizontal, 16)
      .background(Circle().fill(ColorRole::foreground).frame(48, 48));
}

Node chevron() {
  return SystemImage("chevron.right").resizable().frame(21, 21).foreground(ColorRole::primary).padding();
}

// What both rows share: 80 points high, outlined in `divider` over a `background` fill.
Node cardRowShape(Node row) {
  return std::move(row)
      .frame({.height = kRowHeight})
      .overlay(RoundedRectangle(kCornerRadius, true).stroke(ColorRole::divider, {.width = 1}))
      .background(RoundedRectangle(kCornerRadius, true).fill(ColorRole::background));
}

}  // namespace

std::string SenderCardRowView::cardBrand() const {
  const AdditionalField* brand = findField(account.fields, "CARD_BRAND");
  // A missing field and a value that is not text both give a null pointer here, and so the empty
  // text.
  const std::string* text = brand != nullptr ? brand->value.text() : nullptr;
  return text != nullptr ? *text : std::string();
}

std::string SenderCardRowView::cardNumberText() const { return "* " + accountNumberLastFour(account.fields); }

Node SenderCardRowView::body() const {
  // Read once per build and passed to the badge image.
  const bool expired = account.isExpired(instantNow());
  return cardRowShape(HStack({
      badge(CardBrandImageView{account.fields, expired}),
      VStack({.alignment = HAlign::leading, .spacing = 4},
             {
                 BodyImportantText(localizedString("tvk_debit_card")).foreground(ColorRole::text),
                 HStack({
                            BodySmallText(cardBrand()),
                            BodySmallImportantText(cardNumberText()),
                        })
                     .foreground(ColorRole::textSecondary),
             }),
      Spacer(),
      chevron(),
  }));
}

Node SenderCardNewCardView::body() const {
  return cardRowShape(HStack({
      badge(SystemImage("plus").foreground(ColorRole::primary)),
      BodyImportantText(localizedString("tvk_add_new_debit_card")).foreground(ColorRole::text),
      Spacer(),
      chevron(),
  }));
}

}  // namespace tivaro
