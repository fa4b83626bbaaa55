/*
 * Reads the delivery time only when both the transfer and its quote exist, then lays the
 * superscript mark and the localized sentence side by side with no gap between them.
 */
#include "features/home/date_available_note.hpp"

#include <string>

#include "core/localization.hpp"
#include "ui/text_styles.hpp"

namespace tivaro {

platform::Node DateAvailableNote(const Transfer* transfer) {
  const std::string deliveryTime = transfer && transfer->quote ? transfer->quote->deliveryTimeText() : std::string();
  return platform::HStack({.alignment = platform::VAlign::top, .spacing = 0},
                          {
                              BodySmallText("\u00B9"),
                              BodySmallText(localizedString("tvk_date_available_long_description", {deliveryTime})),
                          });
}

}  // namespace tivaro
