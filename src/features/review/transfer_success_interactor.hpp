#pragma once
// The business side of the transfer status screen: presents the transfer it was built with, keeps
// it current by fetching it every five seconds while the screen is shown (whatever status it
// reaches), cancels it on request, asks for the transfer's details and copies texts for the
// reference-sharing sheet. The screen and its sheets reach it only through
// `TransferSuccessBusinessLogic`. Main thread only.
//
//   auto interactor = std::make_shared<TransferSuccessInteractor>(transfer, nullptr, cashPickup, senderAccount);
//   interactor->presenter = presenter;          // then presenter->viewModel = the screen's state
//   interactor->presentTransferAndStartRefresh();
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "features/review/transfer_success_presenter.hpp"
#include "flow/inject.hpp"
#include "flow/view_model.hpp"
#include "model/cash_pickup_fields.hpp"
#include "model/sender_account.hpp"
#include "model/transfer.hpp"
#include "platform/async/cancellable.hpp"
#include "platform/async/clock.hpp"
#include "platform/ui/platform_services.hpp"
#include "services/analytics.hpp"
#include "services/transfer_use_cases.hpp"

namespace tivaro {

class TransferSuccessBusinessLogic {
 public:
  virtual ~TransferSuccessBusinessLogic() = default;

  // Presents the held transfer, then starts the refresh.
  virtual void presentTransferAndStartRefresh() = 0;
  // Stops the refresh; a request already out still delivers.
  virtual void stopRefreshTimer() = 0;
  // Asks the platform to cancel the transfer; the refresh that follows shows the outcome.
  virtual void cancelTransfer(const std::string& transferId) = 0;
  // Asks for the transfer details step.
  virtual void showDetails() = 0;
  // Replaces the pasteboard's text.
  virtual void copyToPasteboard(const std::string& text) = 0;
};

class TransferSuccessInteractor final : public TransferSuccessBusinessLogic,
                                        public std::enable_shared_from_this<TransferSuccessInteractor> {
 public:
  static constexpr platform::Duration refreshInterval{5.0};

  // Resolves the fetch and cancel use cases and Analytics from the launch's container. `dismiss`
  // is kept and never called. Requests work on the environment's background scheduler and
  // deliver, like the timer, on its main scheduler.
  TransferSuccessInteractor(std::shared_ptr<Transfer> transfer, std::function<void(std::shared_ptr<Transfer>)> dismiss,
                            std::optional<std::vector<CashPickupFields>> cashPickup,
                            std::optional<SenderAccount> senderAccount, ViewModelEnvironment environment = {});

  void presentTransferAndStartRefresh() override;
  void stopRefreshTimer() override;
  void cancelTransfer(const std::string& transferId) override;
  void showDetails() override;
  void copyToPasteboard(const std::string& text) override;

  // Replaces a running refresh: a first fetch at once, then one every five seconds. Each tick
  // fetches the transfer held at that moment and does not wait for earlier requests.
  void startRefreshTimer();
  // One refresh: the answer replaces the held transfer and is presented.
  void fetchTransfer(const std::string& transferId);

  // The screen hands over its environment's pasteboard; without one the system's is used.
  void setPasteboard(std::shared_ptr<platform::Pasteboard> pasteboard) { pasteboard_ = std::move(pasteboard); }

  // None at construction; set by whoever assembles the screen.
  std::shared_ptr<TransferSuccessPresentationLogic> presenter;

  const std::shared_ptr<Transfer>& transfer() const { return transfer_; }
  bool isRefreshing() const { return timer_.isActive(); }

 private:
  // Logs a failed request and shows it.
  void handleFailure(const APIFailure& failure, EventOperation operation);
  void presentFetched(std::shared_ptr<Transfer> transfer);

  Inject<CancelTransferUseCase> cancelTransferUC_;
  Inject<FetchTransferUseCase> fetchTransfersUC_;
  Inject<Analytics> analytics_;
  platform::Scheduler* ioScheduler_;
  platform::Scheduler* mainScheduler_;
  std::shared_ptr<Transfer> transfer_;
  std::optional<std::vector<CashPickupFields>> cashPickup_;
  std::optional<SenderAccount> senderAccount_;
  std::function<void(std::shared_ptr<Transfer>)> dismiss_;
  std::shared_ptr<platform::Pasteboard> pasteboard_;
  platform::Cancellable timer_;
  // Every request of the interactor, kept until it goes.
  platform::CancellableBag subscriptions_;
};

}  // namespace tivaro
