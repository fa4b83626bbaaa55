#pragma once
// The screen of the `card` step (push to card): owns the recipient card view model, hosts its
// page, reports the screen's events, pushes the step the view model publishes and stops the
// session poll whenever the screen goes off display. Back pops first, then lets the view model
// put back a card an edit set aside.
#include <memory>

#include "features/recipient_accounts/push_to_card/recipient_card_view_model.hpp"
#include "flow/inject.hpp"
#include "flow/tivaro_router.hpp"
#include "platform/ui/view.hpp"
#include "services/analytics.hpp"

namespace tivaro {

class RecipientCardView final : public platform::View {
 public:
  RecipientCardView();

  platform::Node body() override;

  const std::shared_ptr<RecipientCardViewModel>& viewModel() const { return viewModel_; }

 private:
  std::shared_ptr<RecipientCardViewModel> viewModel_ = std::make_shared<RecipientCardViewModel>();
  Inject<TivaroRouter> router_;
  Inject<Analytics> analytics_;
};

}  // namespace tivaro
