/*
 * Shows a bank field that opens a bottom sheet whose content comes from the view or from a
 * process-wide registry. The field's shared value is watched, so a pick written by the sheet
 * re-renders the box. The sheet's dismiss action closes the sheet, flips `needsUpdate_`, which
 * keys the visible field, and only when a value is present clears the validation and reports it.
 */
#include "forms/fields/searchable_drop_down_view.hpp"

#include <utility>
#include <vector>

#include "core/localization.hpp"
#include "forms/fields/field_chrome.hpp"
#include "ui/bottom_sheet.hpp"
#include "ui/color_role.hpp"
#include "ui/text_styles.hpp"

namespace tivaro {

using namespace platform;

namespace {

SearchSheetContent& registry() {
  // A function-local static, so it exists, empty, before any registration; registering replaces it
  // wholesale.
  static SearchSheetContent content;
  return content;
}

}  // namespace

void registerSearchSheetContent(SearchSheetContent content) { registry() = std::move(content); }
const SearchSheetContent& registeredSearchSheetContent() { return registry(); }

SearchableDropDownView::SearchableDropDownView(std::function<std::string(const OptionsSet&)> displayValue,
                                               std::function<void(const OptionsSet&)> onSelect,
                                               std::shared_ptr<PickerFieldValue<OptionsSet>> field, Country country,
                                               Binding<bool> disabled, SearchSheetContent sheetContent)
    : displayValue_(std::move(displayValue)),
      onSelect_(std::move(onSelect)),
      field_(std::move(field)),
      country_(std::move(country)),
      disabled_(std::move(disabled)),
      sheetContent_(std::move(sheetContent)) {
  watch(*field_);
}

Node SearchableDropDownView::body() {
  const auto& data = field_->fieldReadonlyData();
  const auto& validation = field_->validation();
  // `chosen` is optional: with no value the box shows the "tvk_search" text in the secondary
  // colour.
  const auto& chosen = field_->value();

  Node box = HStack({.alignment = VAlign::center},
                    {
                        SystemImage("magnifyingglass").foreground(ColorRole::icon),
                        chosen ? BodyText(displayValue_(*chosen)).foreground(ColorRole::text)
                               : BodyText(localizedString("tvk_search")).foreground(ColorRole::textSecondary),
                    })
                 .padding(Edge::horizontal, 12)
                 .padding(Edge::vertical, 8)
                 .frame({.height = 48, .maxWidth = infinity, .alignment = Alignment::leading})
                 .clip(ShapeSpec::roundedRectangle(8, true))
                 .overlay(fieldOutline(validation, 0.5))
                 .background(ViewColor::clear())
                 .contentShape(ShapeSpec::rectangle());
  Node visible = VStack({.alignment = HAlign::leading, .spacing = 4},
                        {fieldLabel(data.label(), validation), std::move(box), fieldErrorLine(validation)})
                     .padding(Edge::bottom, 24)
                     .accessibilityIdentifier(data.id())
                     .identity(needsUpdate_.get());
  // The sheet's cover and its closing hang on the node it is given; `needsUpdate` rebuilds only
  // the field inside it, so a dismissal without a pick (which leaves it true) still closes the sheet.
  Node button = ZStack({std::move(visible)}).disabled(disabled_.get());

  auto field = field_;
  auto needsUpdate = bind(needsUpdate_);
  auto onSelect = onSelect_;
  // A pick through the sheet: the sheet has written the value already.
  auto dismissSearchSheet = [field, needsUpdate, onSelect](const Binding<bool>& showSheet) {
    // Closes the sheet first, then marks the field for rebuilding.
    showSheet.set(!showSheet.get());
    needsUpdate.set(true);
    // With no value, `needsUpdate` is left true and nothing is reported. With a value it goes true
    // then back to false within this call, and the choice is reported after the validation is
    // cleared.
    if (!field->value()) return;
    field->setValidation(ValidationResult::none());
    needsUpdate.set(false);
    if (onSelect) onSelect(*field->value());
  };
  // Content given to this view wins. The registered content is read at each rendering, so a
  // registration made after the first rendering is used on the next one.
  const SearchSheetContent content = sheetContent_ ? sheetContent_ : registeredSearchSheetContent();
  auto sheetBody = [content, field, country = country_, dismissSearchSheet](Binding<bool> showSheet) -> Node {
    // No content at all gives an empty sheet.
    if (!content) return EmptyView();
    // Writes go through setValue, so the value's change rule applies; since the value is watched,
    // the box redraws with the pick.
    Binding<std::optional<OptionsSet>> selected([field] { return field->value(); },
                                                [field](const std::optional<OptionsSet>& option) { field->setValue(option); });
    return content(field->fieldReadonlyData().id(), country, std::move(selected),
                   [dismissSearchSheet, showSheet] { dismissSearchSheet(showSheet); });
  };
  return Embed<BottomSheetModalView>(std::move(button), nullptr, std::nullopt, std::move(sheetBody), false, std::nullopt,
                                     nullptr, RoundedRadius::normal);
}

}  // namespace tivaro
