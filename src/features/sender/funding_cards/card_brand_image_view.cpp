/*
 * Picks a saved card's icon. An expired card always shows the danger-coloured mark. Otherwise the
 * lower-cased "CARD_BRAND" value selects the Visa, Mastercard or Maestro logo, and any other
 * value, or none, falls back to the generic card image.
 */
#include "features/sender/funding_cards/card_brand_image_view.hpp"

#include "platform/text/text.hpp"
#include "ui/color_role.hpp"
#include "ui/image_assets.hpp"

namespace tivaro {

using namespace platform;

std::string cardBrandKey(const std::vector<AdditionalField>& fields) {
  const AdditionalField* brand = findField(fields, "CARD_BRAND");
  // Lower-cased so "VISA" and "Visa" both match the keys below.
  return brand != nullptr ? lowercased(brand->valueText()) : std::string();
}

Node CardBrandImageView::body() const {
  // Expiry is checked before the brand, so even a known brand shows the mark.
  if (isExpired) {
    return SystemImage("exclamationmark.circle").resizable().scaledToFit().frame(24, 24).foreground(ColorRole::danger);
  }
  const std::string brand = cardBrandKey(fields);
  if (brand == "visa") return images::visaLogo.image().resizable().scaledToFit().frame(40, 21);
  if (brand == "mastercard") {
    // A 36-point logo centred in a 40-point box, so every brand takes the same width in a row.
    return HStack({images::master.image().resizable().scaledToFit().frame({.width = 36})}).frame({.width = 40});
  }
  if (brand == "maestro") {
    // Wider than its box on purpose: it stays centred on it.
    return HStack({images::maestroLogo.image().resizable().scaledToFit().frame({.width = 44})}).frame({.width = 40});
  }
  // An unknown or missing brand gets the generic image, drawn as a template so that it takes the
  // icon colour.
  return HStack({images::pushToCard.image()
                     .resizable()
                     .renderingMode(ImageRendering::asTemplate)
                     .scaledToFit()
                     .frame(24, 24)
                     .foreground(ColorRole::icon)})
      .frame({.width = 40});
}

}  // namespace tivaro
