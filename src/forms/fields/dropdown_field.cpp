/*
 * Holds the non-template parts of `DropdownField`: the height of its bottom sheet and the closed
 * field's button with label, value box and error line.
 */
#include "forms/fields/dropdown_field.hpp"

#include "core/localization.hpp"
#include "forms/fields/field_chrome.hpp"
#include "forms/fields/mobile_wallet_provider_logo_view.hpp"
#include "ui/color_role.hpp"
#include "ui/flag_view.hpp"
#include "ui/text_styles.hpp"

namespace tivaro::detail {

using namespace platform;

double dropdownSheetHeight(std::size_t optionCount) {
  // `searchThreshold` is 11. Three options give 60 × (3 + 1) = 240, and ten give 660; from 11 on
  // the value is the fixed 1.0.
  if (optionCount < DropdownList<OptionsSet>::searchThreshold) return 60.0 * static_cast<double>(optionCount + 1);
  return 1.0;
}

Node dropdownFieldButton(const std::string& fieldId, const std::string& label, const ValidationResult& validation,
                         std::optional<std::string> shownValue, const OptionsSet* chosenOption) {
  // Only these two field ids get an extra trailing image, and only when the caller passes a chosen
  // `OptionsSet`.
  const bool isWallet = fieldId == "MOBILE_WALLET_PROVIDER";
  const bool isCountry = fieldId == "ADDRESS_COUNTRY";
  std::vector<Node> row;
  if (shownValue) {
    // A chosen value is drawn in the text colour; with none, the localized placeholder is drawn in
    // the secondary colour.
    row.push_back(BodyText(std::move(*shownValue)).foreground(ColorRole::text));
  } else {
    row.push_back(BodyText(localizedString("tvk_select_one")).foreground(ColorRole::textSecondary));
  }
  row.push_back(Spacer());
  if (isWallet && chosenOption) row.push_back(MobileWalletProviderLogoView(*chosenOption).padding(Edge::trailing, 8));
  if (isCountry && chosenOption) row.push_back(FlagView(FlagImage(chosenOption->id), 16, 21).padding(Edge::trailing, 8));
  row.push_back(SystemImage("chevron.down").foreground(ColorRole::icon));

  Node box = HStack({.alignment = VAlign::center, .spacing = 8}, std::move(row))
                 .padding(Edge::horizontal, 12)
                 .padding(Edge::vertical, 8)
                 .frame({.height = isWallet ? 64.0 : 48.0})
                 .clip(ShapeSpec::roundedRectangle(8, true))
                 .overlay(fieldOutline(validation))
                 .background(ViewColor::clear(), {.ignoresSafeAreaEdges = Edge::all})
                 .contentShape(ShapeSpec::rectangle());
  // The field id doubles as the accessibility identifier of the whole field.
  return VStack({.alignment = HAlign::leading, .spacing = 4}, {fieldLabel(label, validation), std::move(box),
                                                                fieldErrorLine(validation)})
      .accessibilityIdentifier(fieldId);
}

}  // namespace tivaro::detail
