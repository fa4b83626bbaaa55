#pragma once
// The form field that picks one option of a fixed list: the label, a box with the choice (or
// "tvk_select_one") and a chevron, the first error message; a tap opens a bottom sheet with the
// option list. A choice goes into the value at once; the validation reset and `onSelect` follow
// once the sheet has closed, and closing the sheet without a choice repeats `onSelect` for the
// current one. While `disabled` is true (the form is loading) the sheet does not open.
//
//   Embed<DropdownField<OptionsSet>>(options, [](const OptionsSet& o) { return o.name; }, onSelect, nullptr,
//                                    value, bind(vm->isLoading))
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "forms/fields/dropdown_list.hpp"
#include "forms/values/field_value.hpp"
#include "platform/ui/view.hpp"
#include "ui/bottom_sheet.hpp"

namespace tivaro {

namespace detail {
// The field's open button: label, value box and error line.
platform::Node dropdownFieldButton(const std::string& fieldId, const std::string& label,
                                   const ValidationResult& validation, std::optional<std::string> shownValue,
                                   const OptionsSet* chosenOption);
// The sheet's height for that many options: a row of 60 per option plus one, full height from
// the list's search threshold on.
double dropdownSheetHeight(std::size_t optionCount);
}  // namespace detail

template <DropdownOption T>
class DropdownField final : public platform::View {
 public:
  using Value = PickerFieldValue<T>;

  // With exactly one option and nothing chosen yet, that option is chosen and reported at once.
  DropdownField(std::vector<T> options, std::function<std::string(const T&)> displayValue,
                std::function<void(const T&)> onSelect, std::function<void()> onTap, std::shared_ptr<Value> field,
                platform::Binding<bool> disabled)
      : options_(std::move(options)),
        displayValue_(std::move(displayValue)),
        onSelect_(std::move(onSelect)),
        onTap_(std::move(onTap)),
        field_(std::move(field)),
        disabled_(std::move(disabled)) {
    watch(*field_);
    if (options_.size() == 1 && !field_->value()) {
      field_->setValue(options_.front());
      if (onSelect_) onSelect_(options_.front());
    }
  }

  platform::Node body() override {
    const auto& data = field_->fieldReadonlyData();
    const auto& chosen = field_->value();
    const OptionsSet* chosenOption = nullptr;
    if constexpr (std::is_same_v<T, OptionsSet>) chosenOption = chosen ? &*chosen : nullptr;
    auto button = tivaro::detail::dropdownFieldButton(data.id(), data.label(), field_->validation(),
                                              chosen ? std::optional(displayValue_(*chosen)) : std::nullopt,
                                              chosenOption)
                      .disabled(disabled_.get());

    auto field = field_;
    auto onSelect = onSelect_;
    auto sheetBody = [field, options = options_, interactionDisabled = platform::bind(isInteractionDisabled_),
                      id = data.id()](platform::Binding<bool> showSheet) {
      auto pick = [field, showSheet](const T& option) {
        field->setValue(option);
        showSheet.set(!showSheet.get());
      };
      return platform::Embed<DropdownList<T>>(interactionDisabled, id, std::nullopt, options, options, std::move(pick));
    };
    auto sheetClosed = [field, onSelect] {
      if (!field->value()) return;
      field->setValidation(ValidationResult::none());
      if (onSelect) onSelect(*field->value());
    };
    return platform::Embed<BottomSheetModalView>(std::move(button), onTap_, std::nullopt, std::move(sheetBody), true,
                                                 tivaro::detail::dropdownSheetHeight(options_.size()), std::move(sheetClosed),
                                                 RoundedRadius::big)
        .padding(platform::Edge::bottom, 24);
  }

 private:
  std::vector<T> options_;
  std::function<std::string(const T&)> displayValue_;
  std::function<void(const T&)> onSelect_;
  std::function<void()> onTap_;
  std::shared_ptr<Value> field_;
  platform::Binding<bool> disabled_;
  // Handed to the list; nothing sets it.
  platform::State<bool> isInteractionDisabled_{this, false};
};

}  // namespace tivaro
