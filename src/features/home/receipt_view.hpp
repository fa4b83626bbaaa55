#pragma once
// A transfer's receipt as one scrolling page: the transfer panel (title, download button and the
// transfer's rows), the sender, recipient and (cash pickup only) delivery sections, the done
// button and the disclosures. Everything shown comes from the transfer the step carries; the
// scene fetches nothing. Built by ReceiptViewConfigurator:
//
//   auto view = ReceiptViewConfigurator::configure(
//       std::make_shared<ReceiptView>(std::make_shared<ReceiptViewModel>(), router), step.payloadTransfer());
//
// Back and done both pop the router. While the page is captured for the saved image, the
// download and done buttons are left out of it. Main thread.
#include <memory>

#include "features/home/receipt_interactor.hpp"
#include "features/home/receipt_view_model.hpp"
#include "platform/async/scheduler.hpp"
#include "platform/ui/view.hpp"
#include "services/analytics.hpp"
#include "services/connection_observer.hpp"

namespace tivaro {

class TivaroRouter;

class ReceiptView final : public platform::View {
 public:
  // `analytics` defaults to the launch's facade (fatal when unregistered).
  ReceiptView(std::shared_ptr<ReceiptViewModel> viewModel, std::shared_ptr<TivaroRouter> router,
              std::shared_ptr<Analytics> analytics = nullptr);

  platform::Node body() override;

  // Sends "Receipt - Viewed" and asks the interactor for the transfer (run once, by the builder).
  void loadData();
  void backTapped();
  void doneTapped();
  // Saves the page without its buttons as an image; the buttons come back 0.1 s later.
  void downloadTapped();

  // How long the page stays without its buttons after a download tap.
  static constexpr platform::Duration captureDuration{0.1};

  // The page that scrolls and that is saved as the image.
  platform::Node receiptPage();

  std::shared_ptr<ReceiptBusinessLogic> interactor;
  // True while the page is being captured for the saved image.
  platform::State<bool> isCapturingScreenshot{this, false};

  const std::shared_ptr<ReceiptViewModel>& viewModel() const { return viewModel_; }

 private:
  platform::Node transferPanel();
  platform::Node downloadButton();
  platform::Node doneButton();
  platform::Node senderSection();
  platform::Node recipientSection();
  platform::Node deliverySection();
  platform::Node dateAvailableNote();
  platform::Node disclosuresSection();

  std::shared_ptr<ReceiptViewModel> viewModel_;
  std::shared_ptr<TivaroRouter> router_;
  std::shared_ptr<Analytics> analytics_;
  const ConnectionObserver* connection_;
  platform::Scheduler* mainScheduler_;
};

struct ReceiptViewConfigurator {
  // Links view, interactor, presenter and the view's model, runs the view's load step once (so
  // the transfer is in place before the first drawing) and returns the view.
  static std::shared_ptr<ReceiptView> configure(std::shared_ptr<ReceiptView> view, std::shared_ptr<Transfer> transfer);
};

}  // namespace tivaro
