#pragma once
// The content of the cash-pickup step: a card with the error banner (read-only, no button), the
// title, the explanation and one dropdown per row of the state, a spinner while loading, then the
// continue button ("continueButton"), disabled unless the state allows it. The page holds no
// logic between the dropdowns: it shows the state and reports what the sender does.
//
// A choice reaches `onSelectOption` 0.2 s later (the view environment's scheduler), each choice
// its own call. The call keeps the row itself, not its position: rows the state removes or adds
// meanwhile cannot make it report another field.
#include <functional>
#include <memory>
#include <string>

#include "features/recipient_accounts/cash_pickup/pickup_location_state.hpp"
#include "platform/ui/view.hpp"

namespace tivaro {

class PickupLocationPage final : public platform::View {
 public:
  using SelectOption = std::function<void(const std::string& fieldId, const OptionsSet& option)>;

  // `parentGeometry`: the hosting reader's, whose height the content fills at least.
  PickupLocationPage(std::shared_ptr<PickupLocationState> state, platform::GeometryProxy parentGeometry,
                     SelectOption onSelectOption, std::function<void()> onContinue);

  platform::Node body() override;

 private:
  platform::Node row(const std::shared_ptr<PickupLocationFieldOption>& row);

  std::shared_ptr<PickupLocationState> state_;
  platform::GeometryProxy parentGeometry_;
  SelectOption onSelectOption_;
  std::function<void()> onContinue_;
};

}  // namespace tivaro
