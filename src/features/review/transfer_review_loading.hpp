#pragma once
// The progress screen laid over the review while a transfer is submitted: a spinning icon, a
// message that moves from initiating through validating to finalizing, and a request not to close
// the application. Its course is a fixed six seconds from when it is first shown; it does not
// measure the submission. Asked to finish, it waits out the rest of the six seconds, stops, sends
// the end signal to the review interactor and half a second later clears the review's
// `isTransferLoading`, which removes it. Main thread only.
#include <memory>
#include <optional>

#include "features/review/transfer_review_interactor.hpp"
#include "features/review/transfer_review_view_model.hpp"
#include "flow/view_model.hpp"
#include "platform/async/cancellable.hpp"
#include "platform/async/published.hpp"
#include "platform/async/scheduler.hpp"
#include "platform/ui/node.hpp"
#include "platform/ui/view.hpp"

namespace tivaro {

// The course: elapsed time read from the scheduler's clock at every tick (late or skipped ticks
// do not stretch it), ticking every 0.1 s from the start.
class TransferReviewLoadingViewModel : public std::enable_shared_from_this<TransferReviewLoadingViewModel> {
 public:
  static constexpr float validatingProgress = 0.33f;
  static constexpr float finalizingProgress = 0.66f;
  static constexpr float targetProgress = 0.99f;
  static constexpr double duration = 6;
  static constexpr double updateInterval = 0.1;

  // Ticks and reads the time on `scheduler`; none: the view models' main scheduler in force.
  explicit TransferReviewLoadingViewModel(platform::Scheduler* scheduler = nullptr);

  // Elapsed share of the course; exactly 1 once it has ended.
  platform::Published<float> progress{0};
  // Seconds left, never below 0.
  platform::Published<double> timeRemaining{duration};
  // The running tick timer; none before the start and after the end or a stop.
  platform::Published<std::shared_ptr<platform::Cancellable>> timer;
  platform::Published<bool> showFinalizingMessage{false};
  platform::Published<bool> showValidatingMessage{false};
  // Started once; never reset, so showing the view again does not restart the course.
  bool started = false;

  // Starts the course once (the ticks hold the view model weakly); owned by a shared_ptr.
  void startProgress();
  // Stops the ticks; the values stay where they are.
  void stopProgress();

  platform::Scheduler& scheduler() const { return *scheduler_; }

 private:
  void tick(platform::TimePoint start);

  platform::Scheduler* scheduler_;
};

class TransferReviewLoading final : public platform::View {
 public:
  explicit TransferReviewLoading(std::shared_ptr<TransferReviewLoadingViewModel> viewModel);

  platform::Node body() override;

  // After the rest of the course (6 s when it never started, at once when it ended): stops it,
  // sends the end signal to `interactor` (when given) and 0.5 s later clears the review's
  // `isTransferLoading`. Holds all three until done.
  void finishLoading(std::shared_ptr<TransferReviewViewState> review,
                     std::shared_ptr<TransferReviewBusinessLogic> interactor);

  const std::shared_ptr<TransferReviewLoadingViewModel>& viewModel() const { return viewModel_; }
  bool isRotating() const { return isRotating_.get(); }
  // The spinner's rotation now: a full turn while rotating, else none.
  double rotationDegrees() const;

 private:
  platform::State<bool> isRotating_{this, false};
  std::shared_ptr<TransferReviewLoadingViewModel> viewModel_;
};

}  // namespace tivaro
