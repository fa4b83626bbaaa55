#pragma once
// The create and edit recipient screen: a card with the error banner, the title, the subtitle and
// the server-driven recipient form (once the country is known), then Continue and the review
// disclaimer at the bottom of a short form, with the loading overlay while the scene works.
// Continue is accepted once per attempt (`isCreating`); the banner's button submits again
// regardless. Main thread only.
//
//   // the view factory, for StateStep::recipient():
//   auto view = std::make_shared<RecipientView>(router, [](auto, auto) {});
//   auto interactor = std::make_shared<RecipientInteractor>(fields, quote, country, method, account, recipient);
//   auto presenter = std::make_shared<RecipientPresenter>();
//   view->setInteractor(interactor); interactor->presenter = presenter; presenter->viewModel = view->viewModel();
//   view->loadData();
//
// Identifiers: "recipientView" (the screen), "recipientViewButtonContinue", "recipientBackButton",
// "recipientErrorBanner".
#include <functional>
#include <memory>
#include <optional>

#include "features/recipients/recipient_interactor.hpp"
#include "features/recipients/recipient_view_model.hpp"
#include "flow/inject.hpp"
#include "flow/tivaro_router.hpp"
#include "platform/ui/node.hpp"
#include "platform/ui/view.hpp"
#include "services/analytics.hpp"

namespace tivaro {

// Hands back the recipient and account a recipient screen ends with.
using RecipientDismissAction = std::function<void(std::optional<RecipientData>, std::optional<RecipientAccount>)>;

class RecipientView final : public platform::View {
 public:
  // Creates the view model and resolves Analytics. `onDismiss` is kept and never called.
  RecipientView(std::shared_ptr<TivaroRouter> router, RecipientDismissAction onDismiss,
                std::shared_ptr<RecipientBusinessLogic> interactor = nullptr);

  platform::Node body() override;

  // Has the interactor present the form and the country (nothing without one). Called once, by
  // whoever assembles the screen, before it is first drawn.
  void loadData();

  void setInteractor(std::shared_ptr<RecipientBusinessLogic> interactor) { interactor_ = std::move(interactor); }
  const std::shared_ptr<RecipientBusinessLogic>& interactor() const { return interactor_; }
  const std::shared_ptr<RecipientViewModel>& viewModel() const { return viewModel_; }

  static constexpr const char* viewedEvent = "CreateRecipient - Viewed";
  static constexpr const char* continueTappedEvent = "CreateRecipient - Continue Tapped";
  static constexpr const char* errorActionTappedEvent = "CreateRecipient - Error Action Tapped";
  static constexpr const char* backTappedEvent = "CreateRecipient - Back Tapped";

 private:
  void continueTapped();
  void errorActionTapped();
  void backTapped();
  void submit();

  std::shared_ptr<RecipientViewModel> viewModel_;
  std::shared_ptr<RecipientBusinessLogic> interactor_;
  std::shared_ptr<TivaroRouter> router_;
  RecipientDismissAction onDismiss_;
  Inject<Analytics> analytics_;
};

}  // namespace tivaro
