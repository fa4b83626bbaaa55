#include "features/review/transfer_success_interactor.hpp"

#include <utility>

#include "platform/async/weak_callback.hpp"

namespace tivaro {

using platform::Completion;

TransferSuccessInteractor::TransferSuccessInteractor(std::shared_ptr<Transfer> transfer,
                                                     std::function<void(std::shared_ptr<Transfer>)> dismiss,
                                                     std::optional<std::vector<CashPickupFields>> cashPickup,
                                                     std::optional<SenderAccount> senderAccount,
                                                     ViewModelEnvironment environment)
    : transfer_(std::move(transfer)),
      cashPickup_(std::move(cashPickup)),
      senderAccount_(std::move(senderAccount)),
      dismiss_(std::move(dismiss)) {
  const ViewModelEnvironment env = environment.resolved();
  ioScheduler_ = env.ioScheduler;
  mainScheduler_ = env.mainScheduler;
}

void TransferSuccessInteractor::presentTransferAndStartRefresh() {
  if (presenter) {
    presenter->showLoading();
    presenter->presentTransfer(transfer_, cashPickup_);
    presenter->presentStatus(transfer_ ? transfer_->status.value_or("") : "");
  }
  startRefreshTimer();
}

void TransferSuccessInteractor::startRefreshTimer() {
  // Assigning cancels the timer held before.
  timer_ = mainScheduler_->scheduleRepeating(platform::Duration::zero(), refreshInterval,
                                             platform::weakCallback(weak_from_this(), [](TransferSuccessInteractor& self) {
                                               self.fetchTransfer(self.transfer_ ? self.transfer_->transferId : "");
                                             }));
}

void TransferSuccessInteractor::stopRefreshTimer() { timer_.cancel(); }

void TransferSuccessInteractor::fetchTransfer(const std::string& transferId) {
  // A refresh still out when the screen has gone is dropped: there is nothing left to show it on.
  auto weakSelf = weak_from_this();
  fetchTransfersUC_->fetchTransfer(transferId)
      .subscribeOn(*ioScheduler_)
      .receiveOn(*mainScheduler_)
      .sink(platform::weakCallback(weakSelf, [](TransferSuccessInteractor& self, std::shared_ptr<Transfer> fetched) {
              self.presentFetched(std::move(fetched));
            }),
            platform::weakCallback(weakSelf, [](TransferSuccessInteractor& self, const Completion<APIFailure>& end) {
              if (end.isFailure()) self.handleFailure(end.error(), EventOperation::getTransfersStatus);
            }))
      .store(subscriptions_);
}

void TransferSuccessInteractor::presentFetched(std::shared_ptr<Transfer> fetched) {
  // The screen that opened this one (a pending list) holds the same transfer: it is brought up to
  // date in place, so going back shows the transfer as it now is.
  if (transfer_ && fetched && fetched->transferId == transfer_->transferId) {
    *transfer_ = std::move(*fetched);
  } else {
    transfer_ = std::move(fetched);
  }
  if (!presenter) return;
  presenter->presentTransfer(transfer_, std::nullopt);
  presenter->presentStatus(transfer_ && transfer_->status ? *transfer_->status : "Initiated");
  presenter->hideLoading();
}

void TransferSuccessInteractor::cancelTransfer(const std::string& transferId) {
  if (presenter) presenter->showLoading();
  // The answer to a cancellation is logged and followed up even when the screen has gone
  // meanwhile, so the handlers keep the interactor until the request ends.
  auto self = shared_from_this();
  cancelTransferUC_->execute(transferId)
      .subscribeOn(*ioScheduler_)
      .receiveOn(*mainScheduler_)
      .sink(
          [self](std::shared_ptr<Transfer> cancelled) {
            const std::string id = cancelled ? cancelled->transferId : "";
            self->analytics_->logEvent(EventOperation::deleteTransfers, EventOutcome::success("transferId=" + id),
                                       cancelled ? cancelled->requestId : std::nullopt);
            // The refresh presents the new state and ends the loading.
            self->fetchTransfer(id);
          },
          [self](const Completion<APIFailure>& end) {
            if (end.isFailure()) self->handleFailure(end.error(), EventOperation::deleteTransfers);
          })
      .store(subscriptions_);
}

void TransferSuccessInteractor::handleFailure(const APIFailure& failure, EventOperation operation) {
  analytics_->logEvent(operation, EventOutcome::failure(failure.localizedDescription()), failure.request);
  if (!presenter) return;
  presenter->presentError(failure);
  presenter->hideLoading();
}

void TransferSuccessInteractor::showDetails() {
  if (presenter) presenter->presentNextStep(StateStep::transferDetails(transfer_, senderAccount_));
}

void TransferSuccessInteractor::copyToPasteboard(const std::string& text) {
  if (!pasteboard_) pasteboard_ = std::make_shared<platform::SystemPasteboard>();
  pasteboard_->setString(text);
}

}  // namespace tivaro
