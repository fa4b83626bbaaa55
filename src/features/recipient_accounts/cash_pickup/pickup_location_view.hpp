#pragma once
// The screen of the cash-pickup step: it owns the step's view model (kept while the screen stays
// in the navigation stack, so a return from the next step finds the rows and choices), hosts
// PickupLocationPage in a geometry reader, tracks the step's events (each before the view-model
// call it precedes), loads the rows on every appearance, pushes the view model's next step and
// sets it back, and offers its own back button, which pops. Main thread only.
#include <memory>

#include "features/recipient_accounts/cash_pickup/pickup_location_view_model.hpp"
#include "flow/inject.hpp"
#include "flow/tivaro_router.hpp"
#include "platform/ui/view.hpp"
#include "services/analytics.hpp"

namespace tivaro {

class PickupLocationView final : public platform::View {
 public:
  // Makes the view model and resolves the router and Analytics from the launch's container.
  PickupLocationView();

  platform::Node body() override;

  const std::shared_ptr<PickupLocationViewModel>& viewModel() const { return viewModel_; }

 private:
  std::shared_ptr<PickupLocationViewModel> viewModel_;
  Inject<TivaroRouter> router_;
  Inject<Analytics> analytics_;
};

}  // namespace tivaro
