#pragma once
// The home screen: where the sender starts a transfer, opens the recipients, the pending
// transfers, the transfer history or the funding cards, and sees load errors and the
// holiday-delay notice. It loads nothing by itself: `HomeViewConfigurator::configure` wires its
// scene and runs the first load, and the error banner's retry loads again. The whole screen
// ignores taps while the session's sender id is empty and becomes usable as soon as it is set.
// Main thread only.
//
//   auto home = std::make_shared<HomeView>(router, std::make_shared<HomeViewModel>(), analytics);
//   HomeViewConfigurator::configure(home);
//
// Identifiers: "homeScreen", "startATransferButton", "homeErrorBanner", "holidayNotice",
// "holidayDismissButton", "recipientsButton", "homeMenu", "pendingTransfersButton",
// "transferHistoryButton", "paymentMethodsButton", "homeVersion".
#include <memory>

#include "features/home/home_view_interactor.hpp"
#include "features/home/home_view_model.hpp"
#include "flow/inject.hpp"
#include "flow/tivaro_flow_state.hpp"
#include "flow/tivaro_router.hpp"
#include "platform/ui/node.hpp"
#include "platform/ui/view.hpp"
#include "services/analytics.hpp"

namespace tivaro {

class HomeView final : public platform::View {
 public:
  // Resolves the flow state from the launch's container; no interactor until configured.
  HomeView(std::shared_ptr<TivaroRouter> router, std::shared_ptr<HomeViewModel> viewModel,
           std::shared_ptr<Analytics> analytics);

  platform::Node body() override;

  // Loads the corridors, then the transfers (nothing without an interactor).
  void loadData();

  void setInteractor(std::shared_ptr<HomeViewBusinessLogic> interactor) { interactor_ = std::move(interactor); }
  const std::shared_ptr<HomeViewBusinessLogic>& interactor() const { return interactor_; }
  const std::shared_ptr<HomeViewModel>& viewModel() const { return viewModel_; }

 private:
  platform::Node topCard();
  platform::Node holidayNotice();
  platform::Node recipientsCard();
  platform::Node menu();
  platform::Node menuRow(const HomeMenuItem& item, bool withBadge, const char* identifier);
  platform::Node footer();
  void menuTapped(HomeMenu id);
  void retry();

  InjectStateObject<TivaroFlowState> flowState_;
  std::shared_ptr<TivaroRouter> router_;
  std::shared_ptr<HomeViewModel> viewModel_;
  std::shared_ptr<Analytics> analytics_;
  std::shared_ptr<HomeViewBusinessLogic> interactor_;
};

class HomeViewConfigurator {
 public:
  // Wires a new interactor and presenter to `view` and its view model, runs its first load and
  // returns it. `holidays` feeds the holiday-delay notice (the device's, outside tests).
  static std::shared_ptr<HomeView> configure(std::shared_ptr<HomeView> view,
                                             HolidayNoticeSources holidays = HolidayNoticeSources::device());
};

}  // namespace tivaro
