#pragma once
// The missing recipient information screen: a header block (error banner, "Additional
// information" and an explanation naming the destination country), a card with the form of the
// missing fields (once the country is known), then Continue and the review notice at the bottom
// of a short form, with the loading overlay while the scene works. Only the button's own
// one-second guard stops a double tap, and back stays usable during an update. Main thread only.
//
//   // the view factory, for StateStep::missing(sets):
//   auto view = std::make_shared<RecipientMissingView>(router, [](auto, auto) {});
//   auto interactor = std::make_shared<RecipientMissingInteractor>(fields, recipient, account, quote, country, method);
//   auto presenter = std::make_shared<RecipientMissingPresenter>();
//   view->setInteractor(interactor); interactor->presenter = presenter; presenter->viewModel = view->viewModel();
//   view->loadData();
//
// Identifiers: "recipientMissingView" (the screen), "recipientMissingButtonContinue",
// "recipientMissingBackButton", "recipientMissingErrorBanner", "recipientMissingDescription".
#include <memory>

#include "features/recipients/recipient_missing_interactor.hpp"
#include "features/recipients/recipient_missing_view_model.hpp"
#include "features/recipients/recipient_view.hpp"
#include "flow/inject.hpp"
#include "flow/tivaro_router.hpp"
#include "platform/ui/node.hpp"
#include "platform/ui/view.hpp"
#include "services/analytics.hpp"

namespace tivaro {

class RecipientMissingView final : public platform::View {
 public:
  // Creates the view model and resolves Analytics. `onDismiss` runs when the sender goes back.
  RecipientMissingView(std::shared_ptr<TivaroRouter> router, RecipientDismissAction onDismiss,
                       std::shared_ptr<RecipientMissingBusinessLogic> interactor = nullptr);

  platform::Node body() override;

  // Tracks the screen as viewed, then has the interactor present the form and the country.
  // Called once, by whoever assembles the screen, before it is first drawn.
  void loadData();

  void continueTapped();
  void errorActionTapped();
  // Hands the interactor's recipient and account to `onDismiss` (none without an interactor),
  // then pops this screen.
  void backTapped();
  // Pushes any step but `undefined`, then clears the request.
  void handleNextStep(const StateStep& step);

  void setInteractor(std::shared_ptr<RecipientMissingBusinessLogic> interactor) { interactor_ = std::move(interactor); }
  const std::shared_ptr<RecipientMissingBusinessLogic>& interactor() const { return interactor_; }
  const std::shared_ptr<RecipientMissingViewModel>& viewModel() const { return viewModel_; }

  static constexpr const char* viewedEvent = "AdditionalRecipientInformation - Viewed";
  static constexpr const char* continueTappedEvent = "AdditionalRecipientInformation - Continue Tapped";
  static constexpr const char* errorActionTappedEvent = "AdditionalRecipientInformation - Error Action Tapped";
  static constexpr const char* backTappedEvent = "AdditionalRecipientInformation - Back Tapped";

 private:
  platform::Node header();
  platform::Node formCard();
  void submit();
  void hideKeyboard() const;

  std::shared_ptr<RecipientMissingViewModel> viewModel_;
  std::shared_ptr<RecipientMissingBusinessLogic> interactor_;
  std::shared_ptr<TivaroRouter> router_;
  RecipientDismissAction onDismiss_;
  Inject<Analytics> analytics_;
};

}  // namespace tivaro
