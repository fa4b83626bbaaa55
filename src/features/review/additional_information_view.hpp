#pragma once
// The additional transfer information screen: a title, a sentence about the recipient and the
// destination, and the transfer's own server-described form. Continue validates it, stores the
// values in the flow state and opens the review; back forgets them. Events go through Analytics.
//
//   // the view factory, for StateStep::additionalInfo():
//   auto view = std::make_shared<AdditionalInformationView>();
//   auto interactor = std::make_shared<AdditionalInformationInteractor>();
//   auto presenter = std::make_shared<AdditionalInformationPresenter>();
//   view->setInteractor(interactor); interactor->presenter = presenter; presenter->viewModel = view->viewModel();
//   view->loadData();
//
// Identifiers: "additionalInformationScreen", "additionalInformationMessage", "continueButton",
// "additionalInformationBackButton".
#include <memory>

#include "features/review/additional_information_interactor.hpp"
#include "features/review/additional_information_view_model.hpp"
#include "flow/inject.hpp"
#include "flow/tivaro_router.hpp"
#include "platform/ui/node.hpp"
#include "platform/ui/view.hpp"
#include "services/analytics.hpp"

namespace tivaro {

class AdditionalInformationView final : public platform::View {
 public:
  // Makes the view model; the router and Analytics come from the launch's container.
  AdditionalInformationView();

  platform::Node body() override;

  // Asks the interactor (when there is one) to fill the form.
  void loadData();
  void continueTapped();
  // Closes the keyboard, validates, and on success stores the values and opens the review.
  void submitFields();
  void backTapped();

  void setInteractor(std::shared_ptr<AdditionalInformationBusinessLogic> interactor) {
    interactor_ = std::move(interactor);
  }
  const std::shared_ptr<AdditionalInformationViewModel>& viewModel() const { return viewModel_; }
  const std::shared_ptr<AdditionalInformationBusinessLogic>& interactor() const { return interactor_; }
  std::shared_ptr<TivaroRouter> router() const { return router_.wrappedValue(); }

  static constexpr const char* viewedEvent = "AdditionalTransferInformation - Viewed";
  static constexpr const char* continueTappedEvent = "AdditionalTransferInformation - Continue Tapped";
  static constexpr const char* backTappedEvent = "AdditionalTransferInformation - Back Tapped";

 private:
  Inject<TivaroRouter> router_;
  std::shared_ptr<AdditionalInformationViewModel> viewModel_;
  std::shared_ptr<AdditionalInformationBusinessLogic> interactor_;
  Inject<Analytics> analytics_;
};

}  // namespace tivaro
