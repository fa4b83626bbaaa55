#pragma once
// The transfer status screen: a submitted transfer (or one opened from a transfer list) with its
// status icon, the amount the recipient gets and the recipient's name; a details card (status
// badge, delivery method, reference number that opens the sharing sheet); the failure notice; the
// cancel policy with the cancel action and its confirmation; an error banner; and the details and
// done buttons. The interactor refreshes the transfer every five seconds from assembly until the
// screen first goes out of view. Main thread only.
//
//   // the view factory, for StateStep::transfer(transfer):
//   auto view = std::make_shared<TransferSuccessView>(nullptr, makeShareSheet);
//   auto interactor = std::make_shared<TransferSuccessInteractor>(transfer, nullptr, cashPickup, account);
//   auto presenter = std::make_shared<TransferSuccessPresenter>();
//   view->setInteractor(interactor); interactor->presenter = presenter; presenter->viewModel = view->viewModel();
//   if (flow.isOpenFromTransferList) presenter->presentStatusPresentation();
//   view->loadData();
//
// Identifiers: "transferStatusIcon", "transferStatusBadge", "transferMethodValue",
// "referenceNumberButton" (tappable) or "referenceNumberText" (a cancelled transfer),
// "tryAgainButton", "callSupportButton", "cancelTransferButton", "transferStatusBackButton",
// "confirmationTransferDetailsButton", "confirmationTransferDoneButton", "transferStatusErrorBanner".
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "features/review/transfer_success_interactor.hpp"
#include "features/review/transfer_success_view_model.hpp"
#include "flow/inject.hpp"
#include "flow/tivaro_flow_state.hpp"
#include "flow/tivaro_router.hpp"
#include "platform/ui/node.hpp"
#include "platform/ui/view.hpp"
#include "services/analytics.hpp"

namespace tivaro {

// What the reference-sharing sheet is built from.
struct ShareTransferDetailsContent {
  std::shared_ptr<TransferSuccessBusinessLogic> interactor;
  std::shared_ptr<Transfer> transfer;
  std::string referenceNumberButtonTitle;  // localised
  std::string messageButtonTitle;          // localised
  double modalHeight = 580;
  bool isLoading = true;
  std::shared_ptr<Analytics> analytics;
};
// Builds the sheet's content each time the sheet is presented.
using ShareTransferDetailsSheetBuilder = std::function<platform::Node(const ShareTransferDetailsContent&)>;

class TransferSuccessView final : public platform::View {
 public:
  // Creates the view model and resolves the flow state, Analytics and the router from the
  // launch's container. Without a sheet builder the reference row presents an empty sheet.
  explicit TransferSuccessView(std::shared_ptr<TransferSuccessBusinessLogic> interactor = nullptr,
                               ShareTransferDetailsSheetBuilder makeShareSheet = nullptr);

  platform::Node body() override;

  // Presents the transfer and starts its refresh (nothing without an interactor). Called once, by
  // whoever assembles the screen; coming into view does not call it.
  void loadData();

  void setInteractor(std::shared_ptr<TransferSuccessBusinessLogic> interactor) { interactor_ = std::move(interactor); }
  const std::shared_ptr<TransferSuccessBusinessLogic>& interactor() const { return interactor_; }
  const std::shared_ptr<TransferSuccessViewModel>& viewModel() const { return viewModel_; }

  static constexpr const char* viewedEvent = "TransferStatus - Viewed";
  static constexpr const char* backTappedEvent = "TransferStatus - Back Tapped";
  static constexpr const char* showDetailsTappedEvent = "TransferStatus - Show Details Tapped";
  static constexpr const char* doneTappedEvent = "TransferStatus - Done Tapped";
  static constexpr const char* referenceNumberTappedEvent = "TransferStatus - Reference Number Tapped";

 private:
  platform::Node header();
  platform::Node statusIcon();
  platform::Node detailsCard();
  platform::Node statusBadge();
  platform::Node methodValue();
  platform::Node referenceValue();
  platform::Node failureBlock();
  platform::Node cancellationBlock();
  platform::Node footerButtons();
  void callSupport();
  void back();

  std::shared_ptr<TransferSuccessViewModel> viewModel_;
  InjectStateObject<TivaroFlowState> appFlowState_;
  std::shared_ptr<TransferSuccessBusinessLogic> interactor_;
  Inject<Analytics> analytics_;
  Inject<TivaroRouter> router_;
  ShareTransferDetailsSheetBuilder makeShareSheet_;
  platform::State<bool> showSheet_{this, false};
};

// The support number as a "tel://" URL: blanks, "-", "(", ")" and "." are dropped and the rest
// must be digits after at most one leading "+"; any other character gives none. The empty
// number gives "tel://" itself.
std::optional<std::string> supportTelephoneUrl(std::string_view number);

}  // namespace tivaro
