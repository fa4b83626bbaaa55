#pragma once
// The transfer review screen, the last one before a transfer is sent: the title with the error
// banner, the trust warning (and the changed-quote alert while the rate has moved), the amount
// cards, the recipient, delivery and payment details, the send button and the legal footer. Send
// hands the transfer to the interactor and covers the screen with the six-second progress view;
// once the interactor has chosen the next step the screen pushes it. Screen events go straight to
// the tracker (no event record). Main thread only.
//
//   // the view factory, for StateStep::review():
//   auto view = std::make_shared<TransferReviewView>(router);
//   auto interactor = std::make_shared<TransferReviewInteractor>(...);
//   auto presenter = std::make_shared<TransferReviewPresenter>();
//   view->setInteractor(interactor); interactor->presenter = presenter; presenter->viewModel = view->viewModel();
//   view->loadData();
//
// Identifiers: "transferReviewScreen", "errorView", "warningHeaderView", "sendTransferButton",
// "transferReviewBackButton", "transferProgressCover" and those of the sections.
#include <memory>

#include "features/review/transfer_review_interactor.hpp"
#include "features/review/transfer_review_loading.hpp"
#include "features/review/transfer_review_sections.hpp"
#include "features/review/transfer_review_view_model.hpp"
#include "flow/terms_sheet.hpp"
#include "flow/tivaro_router.hpp"
#include "platform/ui/node.hpp"
#include "platform/ui/view.hpp"
#include "services/analytics.hpp"

namespace tivaro {

class TransferReviewView final : public platform::View, public TransferReviewSections {
 public:
  // Makes the view state and the first progress view; the flow state and the tracker (the one
  // the launch's Analytics reports to) come from the launch's container.
  explicit TransferReviewView(std::shared_ptr<TivaroRouter> router,
                              std::shared_ptr<TransferReviewBusinessLogic> interactor = nullptr);

  platform::Node body() override;

  // Shows the flow state's quote and asks the interactor to present the review.
  void loadData();

  // The send button: tracks its event; starts a submission unless one is under way.
  void continueTapped();
  // One submission (send or retry): closes the keyboard, restarts the progress view, submits.
  void sendTransfer();
  // The banner's button, decided on the error shown (see the screen's rules in the .cpp).
  void errorActionTapped();
  void legalLinkTapped(TermsSheet sheet);
  void legalSheetDismissed();

  void setInteractor(std::shared_ptr<TransferReviewBusinessLogic> interactor) { this->interactor = std::move(interactor); }
  const std::shared_ptr<TransferReviewViewModel>& viewModel() const { return viewModel_; }
  const std::shared_ptr<TransferReviewLoading>& loadingView() const { return loadingView_.get(); }
  bool showSheet() const { return showSheet_.get(); }
  TermsSheet showingSheet() const { return showingSheet_.get(); }

  static constexpr const char* viewedEvent = "TransferReview - Viewed";
  static constexpr const char* backTappedEvent = "TransferReview - Back Tapped";
  static constexpr const char* continueTappedEvent = "TransferReview - Continue Tapped";
  static constexpr const char* errorActionTappedEvent = "TransferReview - Error Action Tapped";
  static constexpr const char* errorKycActionTappedEvent = "TransferReview - Error KYC Action Tapped";
  static constexpr const char* errorNetworkActionTappedEvent = "TransferReview - Error Network Action Tapped";
  static constexpr const char* privacyTappedEvent = "TransferReview - PrivacyPolicyLink Tapped";
  static constexpr const char* termsTappedEvent = "TransferReview - TermsOfUseLink Tapped";
  static constexpr const char* privacyClosedEvent = "TransferReview - PrivacyPolicyLink Closed";
  static constexpr const char* termsClosedEvent = "TransferReview - TermsOfUseLink Closed";

 private:
  platform::Node header();
  platform::Node scrollArea();
  platform::Node warningSection();
  platform::Node sendButton();
  platform::Node legalFooter();
  void track(const char* event) const;
  void back();

  std::shared_ptr<TransferReviewViewModel> viewModel_;
  std::shared_ptr<TivaroRouter> router_;
  // Declaration order matters: view state carries over between instances by position.
  platform::State<std::shared_ptr<TransferReviewLoading>> loadingView_{this, nullptr};
  // Counts the progress views made, so each new one is a new cover.
  platform::State<int> loadingGeneration_{this, 0};
  platform::State<bool> viewed_{this, false};
  platform::State<bool> showSheet_{this, false};
  platform::State<TermsSheet> showingSheet_{this, TermsSheet::none};
};

}  // namespace tivaro
