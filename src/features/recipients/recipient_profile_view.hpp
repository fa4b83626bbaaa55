#pragma once
// The recipient profile screen: a header card with the recipient's name, legal names and phone
// and a control that deletes the recipient, and below it the recipient's saved delivery accounts.
// It works in two modes, chosen by the view model's method at every redraw:
// - browse (no method): every account opens its sheet; the start-new-transfer button stands at
//   the bottom;
// - choose (a method): the accounts that fit the method and the corridor's country come first and
//   open their sheet, then a row that adds a new account of that method, then the others, faded
//   and inert, with a notice.
// A tapped account opens DeliveryMethodBottomSheetView, from which the sender continues to a
// transfer with it or deletes it. Back (or the recipient's deletion) pops the screen and clears
// the flow's recipient and account.
//
// Without an interactor every action still tracks its event and navigates; only the calls into
// the interactor are skipped. Main thread only.
//
//   auto view = std::make_shared<RecipientProfileView>(router, nullptr);
//   view->setInteractor(interactor);  // linked to a presenter of view->viewModel()
//   view->loadData();
#include <memory>
#include <optional>

#include "features/recipients/recipient_profile_interactor.hpp"
#include "features/recipients/recipient_profile_view_model.hpp"
#include "flow/inject.hpp"
#include "flow/tivaro_router.hpp"
#include "platform/async/cancellable.hpp"
#include "platform/ui/view.hpp"
#include "services/analytics.hpp"

namespace tivaro {

class RecipientProfileView final : public platform::View {
 public:
  // Makes the screen's view model and resolves Analytics (fatal when missing).
  RecipientProfileView(std::shared_ptr<TivaroRouter> router, std::shared_ptr<RecipientProfileBusinessLogic> interactor);

  // Loads the profile through the interactor; nothing without one. Run once, right after wiring.
  void loadData();

  platform::Node body() override;

  const std::shared_ptr<RecipientProfileViewModel>& viewModel() const { return viewModel_; }
  const std::shared_ptr<RecipientProfileBusinessLogic>& interactor() const { return interactor_; }
  void setInteractor(std::shared_ptr<RecipientProfileBusinessLogic> interactor) { interactor_ = std::move(interactor); }
  const std::shared_ptr<TivaroRouter>& router() const { return router_; }

  // The account whose sheet was opened last, and whether its sheet shows.
  const std::optional<RecipientAccount>& selectedDeliveryMethod() const { return selectedDeliveryMethod_.get(); }
  bool showsDeliveryMethodModal() const { return showDeliveryMethodModal_.get(); }
  // The last measured heights of the header card and of the accounts' title.
  double titleHeight() const { return titleHeight_.get(); }
  double headerHeight() const { return headerHeight_.get(); }

 private:
  platform::Node headerCard();
  platform::Node deleteRecipientControl();
  platform::Node accountsSection(double availableHeight);
  std::vector<platform::Node> browseList();
  std::vector<platform::Node> chooseList();
  platform::Node accountRow(const RecipientAccount& account, bool available);
  platform::Node accountIcon(const RecipientAccount& account);
  platform::Node addNewDeliveryMethodRow();
  platform::Node deliveryMethodSheet();
  // The recipient has no account to list and no method is chosen.
  bool isEmptyBrowse() const;

  void appeared();
  void backTapped();
  void accountTapped(const RecipientAccount& account);
  void continueToTransfer(const RecipientAccount& account);
  void deleteAccountConfirmed(const RecipientAccount& account);
  void startNewTransfer();

  std::shared_ptr<RecipientProfileViewModel> viewModel_;
  std::shared_ptr<RecipientProfileBusinessLogic> interactor_;
  platform::State<std::optional<RecipientAccount>> selectedDeliveryMethod_{this, std::nullopt};
  platform::State<double> titleHeight_{this, 0.0};
  platform::State<double> headerHeight_{this, 0.0};
  platform::State<bool> showDeliveryMethodModal_{this, false};
  std::shared_ptr<TivaroRouter> router_;
  Inject<Analytics> analytics_;
  // Account deletions confirmed in the sheet and not yet run; dropped with the screen.
  platform::CancellableBag pendingDeletions_;
};

}  // namespace tivaro
