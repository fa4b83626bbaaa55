#pragma once
// The start-transfer screen: owns one StartTransferViewModel for as long as it is shown, shows
// the page in a scroll view, turns each page action into its analytics event followed by the
// view model's operation, loads the title and the destinations every time it comes on screen,
// pushes the step the view model publishes, and tracks the opening of the identity-verification
// sheet. As the first screen of a launch (the sender has no recipient yet) it has no back item of
// its own: the root container dresses it. Otherwise its back button ("startTransferBackButton")
// drops the requests still running and the transfer choice, then pops. Main thread only.
//
//   Node(std::make_shared<StartTransferView>())   // the view factory, for StateStep::startTransfer()
//
// Identifier of the whole screen: "startTransferScreen".
#include <memory>

#include "features/start_transfer/start_transfer_page.hpp"
#include "features/start_transfer/start_transfer_view_model.hpp"
#include "flow/inject.hpp"
#include "flow/tivaro_router.hpp"
#include "platform/ui/view.hpp"
#include "services/analytics.hpp"

namespace tivaro {

class StartTransferView final : public platform::View {
 public:
  // Resolves the router and Analytics from the launch's container.
  StartTransferView();

  platform::Node body() override;

  const std::shared_ptr<StartTransferViewModel>& viewModel() const { return viewModel_.get(); }

  static constexpr const char* viewedEvent = "StartTransfer - Viewed";
  static constexpr const char* countrySelectedEvent = "StartTransfer - Country Selected";
  static constexpr const char* quoteSelectedEvent = "StartTransfer - Quote Selected";
  static constexpr const char* sendAmountUpdatedEvent = "StartTransfer - AmountToSendField Updated";
  static constexpr const char* receiveAmountUpdatedEvent = "StartTransfer - AmountToReceiveField Updated";
  static constexpr const char* errorTappedEvent = "StartTransfer - Error Tapped";
  static constexpr const char* continueTappedEvent = "StartTransfer - Continue Tapped";
  static constexpr const char* backTappedEvent = "StartTransfer - Back Tapped";
  static constexpr const char* kycViewedEvent = "KYC - Viewed";
  static constexpr const char* kycClosedEvent = "KYC - Closed";

 private:
  StartTransferPage::Callbacks handlers();

  // Declaration order matters: view state carries over between instances by position.
  platform::StateObject<StartTransferViewModel> viewModel_{this,
                                                           [] { return std::make_shared<StartTransferViewModel>(); }};
  Inject<TivaroRouter> router_;
  Inject<Analytics> analytics_;
};

}  // namespace tivaro
