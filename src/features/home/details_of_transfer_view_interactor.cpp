/*
 * Shows one transfer on the details screen, either the one handed in or one fetched by id through
 * the fetch use case, and leads on to its receipt. `loadTransfer` chooses the path.
 * `fetchTransfer` shows loading, runs the request on the io scheduler and handles the result on
 * the main scheduler. After logging analytics it waits `showDelay`, then hides loading, stores the
 * transfer and presents it; a failure is logged and presented instead. The interactor must be
 * owned by a `std::shared_ptr`, because without that `weak_from_this()` is empty and every result
 * of a fetch is dropped.
 */
#include "features/home/details_of_transfer_view_interactor.hpp"

#include <utility>

#include "flow/inject.hpp"
#include "platform/async/weak_callback.hpp"
#include "platform/ui/application.hpp"
#include "ui/color_role.hpp"

namespace tivaro {

DetailsOfTransferViewInteractor::DetailsOfTransferViewInteractor(std::optional<std::string> transferID,
                                                                 std::shared_ptr<Transfer> transfer,
                                                                 std::optional<SenderAccount> senderAccount,
                                                                 ViewModelEnvironment environment)
    : transfer_(std::move(transfer)),
      senderAccount_(std::move(senderAccount)),
      transferID_(std::move(transferID)),
      fetchTransferUC_(Inject<FetchTransferUseCase>().wrappedValue()),
      analytics_(Inject<Analytics>().wrappedValue()) {
  // `resolved()` fills in the default schedulers that `environment` leaves unnamed; only plain
  // pointers to them are kept, and the interactor does not own them.
  const ViewModelEnvironment env = environment.resolved();
  ioScheduler_ = env.ioScheduler;
  mainScheduler_ = env.mainScheduler;
}

void DetailsOfTransferViewInteractor::loadTransfer() {
  // A handed-in transfer wins over an id and is presented with no fetch; `hideLoading` clears any
  // overlay still shown.
  if (transfer_) {
    if (presenter) {
      presenter->hideLoading();
      presenter->presentTransfer(transfer_, senderAccount_);
    }
  } else if (transferID_) {
    fetchTransfer(*transferID_);
  }
}

void DetailsOfTransferViewInteractor::fetchTransfer(const std::string& transferID) {
  if (presenter) presenter->showLoading();
  // The subscription is stored in this interactor's own `subscriptions_`, so capturing `self`
  // strongly would make the interactor own a callback that owns it.
  std::weak_ptr<DetailsOfTransferViewInteractor> weakSelf = weak_from_this();
  platform::Scheduler* main = mainScheduler_;
  fetchTransferUC_->fetchTransfer(transferID)
      .subscribeOn(*ioScheduler_)
      .receiveOn(*mainScheduler_)
      .sink(
          [weakSelf, main](std::shared_ptr<Transfer> fetched) {
            auto self = weakSelf.lock();
            // A null transfer is dropped without hiding the loading overlay that `showLoading`
            // turned on.
            if (!self || !fetched) return;
            self->analytics_->logEvent(EventOperation::getTransfers,
                                       EventOutcome::success("transferId=" + fetched->transferId), fetched->requestId);
            // The delayed step holds the interactor, so the transfer shows even if nothing else
            // keeps it by then.
            main->schedule(showDelay, [self, fetched] {
                  // `transfer_` is set before presenting, so `openReceipt` works from the moment
                  // the transfer appears, and not during the delay.
                  if (self->presenter) self->presenter->hideLoading();
                  self->transfer_ = fetched;
                  if (self->presenter) self->presenter->presentTransfer(fetched, self->senderAccount_);
                })
                .release();
          },
          [weakSelf](const platform::Completion<APIFailure>& completion) {
            auto self = weakSelf.lock();
            // A completion that is not a failure is a normal finish, which the value callback has
            // already handled.
            if (!self || !completion.isFailure()) return;
            const APIFailure& failure = completion.error();
            self->analytics_->logEvent(EventOperation::getTransfers, EventOutcome::failure(failure.localizedDescription()),
                                       failure.request);
            if (self->presenter) {
              // The error is presented before loading is hidden, so the screen goes from the
              // overlay straight to the failure.
              self->presenter->presentError(failure);
              self->presenter->hideLoading();
            }
          })
      .store(subscriptions_);
}

void DetailsOfTransferViewInteractor::openReceipt() {
  // Does nothing until `transfer_` is set, either by the constructor or by the delayed step of a
  // fetch.
  if (transfer_ && presenter) presenter->presentNextStep(StateStep::receipt(transfer_));
}

void DetailsOfTransferViewInteractor::applyNavigationBarStyle(platform::Application& application) {
  platform::NavigationBarAppearance appearance;
  appearance.transparentBackground = true;
  // The role colour is passed on unresolved, so the bar follows whatever scheme is in force when
  // it is drawn.
  appearance.backgroundColor = platform::ViewColor(ColorRole::foreground);
  appearance.shadowColor = platform::ViewColor::clear();
  application.setNavigationBarAppearance(std::move(appearance));
}

}  // namespace tivaro
