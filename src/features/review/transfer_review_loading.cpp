/*
 * Runs the transfer progress screen. The view model's repeating timer derives progress from the
 * time elapsed over duration and switches which message shows, and the view renders a spinner with
 * that message and starts the timer when it appears. finishLoading waits out the remaining time,
 * stops the timer and tells the interactor the course has ended. Half a second after that it
 * clears the review's loading flag. The ticks hold only a weak reference to the view model, so a
 * dropped view model stops updating.
 */
#include "features/review/transfer_review_loading.hpp"

#include <algorithm>
#include <string>
#include <utility>

#include "core/localization.hpp"
#include "ui/color_role.hpp"
#include "ui/loading_views.hpp"
#include "ui/text_styles.hpp"

namespace tivaro {

using namespace platform;

// A null scheduler falls back to the resolved environment's main scheduler.
TransferReviewLoadingViewModel::TransferReviewLoadingViewModel(Scheduler* scheduler)
    : scheduler_(scheduler ? scheduler : ViewModelEnvironment{}.resolved().mainScheduler) {}

void TransferReviewLoadingViewModel::startProgress() {
  // started is never reset, so a second appearance of the view does not restart the progress.
  if (started) return;
  started = true;
  progress.set(0);
  const TimePoint start = scheduler_->now();
  // The timer fires at once and then every updateInterval. Each tick reads the clock rather than
  // counting ticks, so late ticks do not slow the bar.
  auto ticks = scheduler_->scheduleRepeating(Duration::zero(), Duration(updateInterval),
                                             [weak = weak_from_this(), start] {
                                               if (auto self = weak.lock()) self->tick(start);
                                             });
  // Kept so that stopProgress and the final tick can cancel it.
  timer.set(std::make_shared<Cancellable>(std::move(ticks)));
}

// Calling this twice is harmless: after the first call the timer is null and nothing is cancelled.
void TransferReviewLoadingViewModel::stopProgress() {
  if (const auto& running = timer.get()) running->cancel();
  timer.set(nullptr);
}

// Example: with a duration of 10 and 4 seconds elapsed, progress becomes 0.4 and timeRemaining 6.
// The thresholds are checked from the highest down, so only one branch applies, and below
// validatingProgress neither flag changes.
void TransferReviewLoadingViewModel::tick(TimePoint start) {
  const double elapsed = std::chrono::duration<double>(scheduler_->now() - start).count();
  progress.set(static_cast<float>(elapsed / duration));
  timeRemaining.set(std::max(duration - elapsed, 0.0));
  const float reached = progress.get();
  // At the target, progress snaps to 1 and the remaining time to 0, and the timer stops. A later
  // finishLoading then waits no time at all.
  if (reached >= targetProgress) {
    if (const auto& running = timer.get()) running->cancel();
    timeRemaining.set(0);
    progress.set(1);
    timer.set(nullptr);
    showValidatingMessage.set(false);
    showFinalizingMessage.set(true);
  } else if (reached >= finalizingProgress) {
    showValidatingMessage.set(false);
    showFinalizingMessage.set(true);
  } else if (reached >= validatingProgress) {
    showValidatingMessage.set(true);
    showFinalizingMessage.set(false);
  }
}

TransferReviewLoading::TransferReviewLoading(std::shared_ptr<TransferReviewLoadingViewModel> viewModel)
    : viewModel_(std::move(viewModel)) {
  // Only the two message flags are watched, so the ticking progress and time alone do not rebuild
  // this view.
  watch(viewModel_->showValidatingMessage, viewModel_->showFinalizingMessage);
}

double TransferReviewLoading::rotationDegrees() const { return isRotating() ? spinnerRotation.degrees : 0; }

Node TransferReviewLoading::body() {
  // The validating flag wins over the finalizing flag. With neither set, the initiating text
  // shows.
  const char* messageKey = viewModel_->showValidatingMessage.get()   ? "tvk_validating_data"
                           : viewModel_->showFinalizingMessage.get() ? "tvk_finalizing_transfer"
                                                                     : "tvk_initiating_transfer";
  return VStack({.alignment = HAlign::center, .spacing = 32},
                {
                    Image("spinner")
                        .renderingMode(ImageRendering::asTemplate)
                        .resizable()
                        .frame(64, 64)
                        .foreground(ColorRole::foreground)
                        .animation(spinnerRotation.animation)
                        .accessibilityIdentifier("transferProgressSpinner")
                        .onAppear([rotating = isRotating_.binding()] {
                          // The rotation flag is set inside an animation so the spinner's rotation
                          // is animated rather than jumping.
                          withAnimation(Animation::standard(), [&] { rotating.set(true); });
                        }),
                    TitleSectionText(localizedString(messageKey)).foreground(ColorRole::buttonText),
                    BodySmallText(localizedString("tvk_do_not_close_app"))
                        .foreground(ColorRole::buttonText)
                        .multilineTextAlignment(TextAlignment::center)
                        .padding(Edge::horizontal, 18),
                })
      .padding(Edge::horizontal, 18)
      .frame({.maxWidth = infinity, .maxHeight = infinity})
      .background(ColorRole::primary, {.ignoresSafeAreaEdges = Edge::all})
      .onAppear([vm = viewModel_] { vm->startProgress(); });
}

// The finish runs in order: stop the timer, signal the interactor (which then routes to the next
// step), and 0.5 seconds later clear the review's loading flag.
void TransferReviewLoading::finishLoading(std::shared_ptr<TransferReviewViewState> review,
                                          std::shared_ptr<TransferReviewBusinessLogic> interactor) {
  auto vm = viewModel_;
  Scheduler& scheduler = vm->scheduler();
  // Nothing cancels the finish: it must run out even when the review has moved on.
  scheduler
      .schedule(Duration(vm->timeRemaining.get()),
                [vm, review = std::move(review), interactor = std::move(interactor), &scheduler] {
                  vm->stopProgress();
                  if (interactor) interactor->transferLoadingFinished();
                  scheduler.schedule(Duration(0.5), [review] {
                    if (review) review->isTransferLoading.set(false);
                  }).release();
                })
      .release();
}

}  // namespace tivaro
