#pragma once
// The screen of the `senderAccountList` step: owns the funding-card list's view model (made once
// from the step's flag), reloads the list and reports the viewed event on every appearance, sends
// each action's event before handing it to the view model, and pushes the step the view model
// publishes.
#include <memory>

#include "features/sender/funding_cards/sender_accounts_view_model.hpp"
#include "flow/inject.hpp"
#include "flow/tivaro_router.hpp"
#include "platform/ui/view.hpp"
#include "services/analytics.hpp"

namespace tivaro {

class SenderAccountsView final : public platform::View {
 public:
  explicit SenderAccountsView(bool isPreview);

  static std::shared_ptr<SenderAccountsViewModel> makeViewModel(bool isPreview);

  platform::Node body() override;

  const std::shared_ptr<SenderAccountsViewModel>& viewModel() const { return viewModel_; }

 private:
  void appeared();
  void stepChanged(const StateStep& step);
  void backTapped();

  std::shared_ptr<SenderAccountsViewModel> viewModel_;
  Inject<TivaroRouter> router_;
  Inject<Analytics> analytics_;
};

}  // namespace tivaro
