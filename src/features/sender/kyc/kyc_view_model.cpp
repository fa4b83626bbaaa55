/*
 * Fetches the link into the identity vendor's flow and writes the result into the model's
 * published properties. The repository request runs on the IO scheduler and its answer comes back
 * on the main scheduler. Both callbacks are wrapped by `weakCallback` over `weakSelf`, and they
 * receive the model as `Self&`.
 */
#include "features/sender/kyc/kyc_view_model.hpp"

#include <utility>

#include "platform/async/weak_callback.hpp"

namespace tivaro {

KycViewModel::KycViewModel(std::shared_ptr<KycRepository> kycRepository, bool loading, ViewModelEnvironment environment)
    : ViewModel(environment), loading(loading), kycRepository_(std::move(kycRepository)) {}

// `loading` is left alone here. A retry clears the old failure at once while the overlay keeps
// whatever state it had.
void KycViewModel::loadVerificationLink(const std::string& senderId) {
  error = std::nullopt;
  using Self = KycViewModel;
  // Only the repository call runs on `ioScheduler()`. Every write to the published properties
  // happens on `mainScheduler()`, the only thread the model is used on.
  kycRepository_->fetchVerificationLink(senderId)
      .subscribeOn(ioScheduler())
      .receiveOn(mainScheduler())
      .sink(platform::weakCallback(weakSelf<Self>(),
                                   [](Self& m, KycInfoFlow link) {
                                     m.loading = false;
                                     m.kycInfo = std::move(link);
                                     // Logged after the state is written, so the success event
                                     // follows the screen's update.
                                     m.analytics()->logEvent(EventOperation::getSendersVerificationLink,
                                                             EventOutcome::success());
                                   }),
            platform::weakCallback(weakSelf<Self>(), [](Self& m, const platform::Completion<APIFailure>& completion) {
              // The completion also arrives when the request ends normally. Only a failure touches
              // `loading` and `error`, so a normal end after the value changes nothing.
              if (!completion.isFailure()) return;
              const APIFailure& failure = completion.error();
              m.loading = false;
              m.error = failure;
              m.analytics()->logEvent(EventOperation::getSendersVerificationLink,
                                      EventOutcome::failure(failure.error.message));
            }))
      .store(cancellable);
}

// Only raises the flag. The screen reacts to it; nothing is requested or checked here.
void KycViewModel::showCameraPermissionAlert() { onCameraPermissionRequested = true; }

}  // namespace tivaro
