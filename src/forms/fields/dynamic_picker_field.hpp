#pragma once
// A server-driven dropdown that a screen places itself (cash-pickup locations, wallet providers):
// a DropdownField over OptionsSet named by `name`, with change callbacks. Any change of the choice,
// also from outside, clears the value's validation; `onChange` hears each choice the sheet reports
// (also the current one again when the sheet closes without a new choice).
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "forms/values/field_value.hpp"
#include "model/options_set.hpp"
#include "platform/ui/view.hpp"

namespace tivaro {

class DynamicPickerField final : public platform::View {
 public:
  // No options (nothing in the binding) shows an empty list. While `isLoading` the sheet does
  // not open.
  DynamicPickerField(std::shared_ptr<PickerFieldValue<OptionsSet>> maf,
                     platform::Binding<std::optional<std::vector<OptionsSet>>> options,
                     platform::Binding<bool> isLoading, std::function<void(const OptionsSet&)> onChange,
                     std::function<void()> onTap);

  platform::Node body() override;

 private:
  std::shared_ptr<PickerFieldValue<OptionsSet>> maf_;
  platform::Binding<std::optional<std::vector<OptionsSet>>> options_;
  platform::Binding<bool> isLoading_;
  std::function<void(const OptionsSet&)> onChange_;
  std::function<void()> onTap_;
};

}  // namespace tivaro
