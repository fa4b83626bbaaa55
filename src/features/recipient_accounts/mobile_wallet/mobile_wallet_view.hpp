#pragma once
// The screen of the mobile-wallet step: it owns the step's view model (made with the screen, kept
// while later steps lie on top), hosts MobileWalletPage, tracks the step's events (each before
// the view-model call it precedes), loads the fields on every appearance, pushes the view model's
// next step and sets it back, and offers its own back button (never held back by loading). Main
// thread only.
#include <memory>

#include "features/recipient_accounts/mobile_wallet/mobile_wallet_view_model.hpp"
#include "flow/inject.hpp"
#include "flow/tivaro_router.hpp"
#include "platform/ui/view.hpp"
#include "services/analytics.hpp"

namespace tivaro {

class MobileWalletView final : public platform::View {
 public:
  // Makes the view model and resolves the router and Analytics from the launch's container.
  MobileWalletView();

  platform::Node body() override;

  const std::shared_ptr<MobileWalletViewModel>& viewModel() const { return viewModel_; }

 private:
  void back();

  std::shared_ptr<MobileWalletViewModel> viewModel_;
  Inject<TivaroRouter> router_;
  Inject<Analytics> analytics_;
};

}  // namespace tivaro
