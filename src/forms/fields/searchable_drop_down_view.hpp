#pragma once
// The form field that picks a bank by searching the platform's bank list: the label, a box with
// a magnifying glass and the chosen bank (or "tvk_search"), the first error message. A tap opens
// a bottom sheet whose content is the bank search sheet; that sheet writes the picked bank into
// the value and then calls its dismiss action, which closes the sheet, clears the validation and
// reports the choice through `onSelect`. Closing the sheet by its own means changes nothing.
// While `disabled` is true (the form is loading) the sheet does not open.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "forms/values/field_value.hpp"
#include "model/country.hpp"
#include "model/options_set.hpp"
#include "platform/ui/view.hpp"

namespace tivaro {

// Builds the search sheet's content for the field `fieldId`, the banks of `country`, writing the
// pick into `selected` and then calling `onDismiss`.
using SearchSheetContent =
    std::function<platform::Node(const std::string& fieldId, const Country& country,
                                 platform::Binding<std::optional<OptionsSet>> selected, std::function<void()> onDismiss)>;

// The content every searchable dropdown shows, registered once at start-up by the screens that
// own the bank search (main thread). Until then the sheet is empty. An empty function restores that.
void registerSearchSheetContent(SearchSheetContent content);
const SearchSheetContent& registeredSearchSheetContent();

class SearchableDropDownView final : public platform::View {
 public:
  // `sheetContent` none: the registered content.
  SearchableDropDownView(std::function<std::string(const OptionsSet&)> displayValue,
                         std::function<void(const OptionsSet&)> onSelect,
                         std::shared_ptr<PickerFieldValue<OptionsSet>> field, Country country,
                         platform::Binding<bool> disabled, SearchSheetContent sheetContent = nullptr);

  platform::Node body() override;

 private:
  std::function<std::string(const OptionsSet&)> displayValue_;
  std::function<void(const OptionsSet&)> onSelect_;
  std::shared_ptr<PickerFieldValue<OptionsSet>> field_;
  Country country_;
  platform::Binding<bool> disabled_;
  SearchSheetContent sheetContent_;
  // The identity of the visible field: rebuilt from the value when it changes.
  platform::State<bool> needsUpdate_{this, false};
};

}  // namespace tivaro
