#pragma once
// The screen of the `senderAccount` step: owns the add-card view model, hosts its page, reports
// the screen's events, pushes the step the view model publishes, hands it the screen's dismiss
// action and stops the session poll whenever the screen goes off display.
#include <memory>

#include "features/sender/add_card/sender_card_view_model.hpp"
#include "flow/inject.hpp"
#include "flow/tivaro_router.hpp"
#include "platform/ui/view.hpp"
#include "services/analytics.hpp"

namespace tivaro {

class SenderCardView final : public platform::View {
 public:
  SenderCardView();

  platform::Node body() override;

  const std::shared_ptr<SenderCardViewModel>& viewModel() const { return viewModel_; }

 private:
  std::shared_ptr<SenderCardViewModel> viewModel_ = std::make_shared<SenderCardViewModel>();
  Inject<TivaroRouter> router_;
  Inject<Analytics> analytics_;
};

}  // namespace tivaro
