/*
 * Puts a DropdownField over a shared picker value and reports changes. The value is watched from
 * construction, so a change made anywhere re-renders this view. Both a pick through the sheet and
 * any other change of the value reset its validation to none; only sheet picks reach `onChange`.
 */
#include "forms/fields/dynamic_picker_field.hpp"

#include <string>
#include <utility>

#include "forms/fields/dropdown_field.hpp"

namespace tivaro {

using namespace platform;

DynamicPickerField::DynamicPickerField(std::shared_ptr<PickerFieldValue<OptionsSet>> maf,
                                       Binding<std::optional<std::vector<OptionsSet>>> options,
                                       Binding<bool> isLoading, std::function<void(const OptionsSet&)> onChange,
                                       std::function<void()> onTap)
    : maf_(std::move(maf)),
      options_(std::move(options)),
      isLoading_(std::move(isLoading)),
      onChange_(std::move(onChange)),
      onTap_(std::move(onTap)) {
  // The value is a fixed shared object, not a binding, so it is watched once here for the view's
  // whole life.
  watch(*maf_);
}

Node DynamicPickerField::body() {
  auto maf = maf_;
  auto optionPicked = [maf, onChange = onChange_](const OptionsSet& option) {
    maf->setValidation(ValidationResult::none());
    if (onChange) onChange(option);
  };
  auto tapped = [onTap = onTap_] {
    if (onTap) onTap();
  };
  // The trailing onChange catches changes of the value that did not come through the sheet; a
  // missing option list becomes an empty vector.
  return Embed<DropdownField<OptionsSet>>(options_.get().value_or(std::vector<OptionsSet>{}),
                                          [](const OptionsSet& option) { return option.name; },
                                          std::move(optionPicked), std::move(tapped), maf_, isLoading_)
      .onChange(maf_->value(), [maf](const std::optional<OptionsSet>&) { maf->setValidation(ValidationResult::none()); });
}

}  // namespace tivaro
