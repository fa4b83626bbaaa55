/*
 * Checks the transfer progress screen, driven by the test host's virtual clock. Showing the view
 * starts a six-second course whose message moves from initiating to validating at 2 seconds and to
 * finalizing at 4 seconds. Progress reaches exactly 1 at 6 seconds, the timer stops, and showing
 * the view again does not restart the course. `finishLoading` holds its end signal until the
 * course is over and clears `isTransferLoading` half a second after it. `ReviewState` and
 * `SignalRecorder` timestamp those two events on the same clock so cases can compare them with
 * plain numbers.
 */
#include "features/review/transfer_review_loading.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/localization.hpp"
#include "platform/ui/node_data.hpp"
#include "review_snapshots.hpp"
#include "support/configuration_scope.hpp"
#include "support/module_test_host.hpp"
#include "ui/color_role.hpp"

namespace tivaro {
namespace {

using namespace platform;

// Seconds since the clock's epoch as a double, so the tests can subtract and round times as plain
// numbers.
double seconds(TimePoint t) { return std::chrono::duration<double>(t.time_since_epoch()).count(); }

// The review's state as the progress screen sees it, noting when `isTransferLoading` goes false.
class ReviewState final : public TransferReviewViewState {
 public:
  explicit ReviewState(Scheduler& clock) : clock_(clock) {
    // Only changes that leave the flag false are timestamped; a change to true records nothing.
    // The subscription lives as long as the object, in `watch_`.
    watch_ = isTransferLoading.didChange().observe([this] {
      if (!isTransferLoading.get()) cleared.push_back(seconds(clock_.now()));
    });
  }
  // Hands out its own property, so reading `failure()` and the error this object holds are the
  // same thing.
  Published<std::optional<APIFailure>>& failure() override { return error_; }
  std::vector<double> cleared;

 private:
  Scheduler& clock_;
  Published<std::optional<APIFailure>> error_;
  Cancellable watch_;
};

// Notes when the end signal arrives.
class SignalRecorder final : public TransferReviewBusinessLogic {
 public:
  explicit SignalRecorder(Scheduler& clock) : clock_(clock) {}
  // The calls the loading screen does not use do nothing, and `additionalFields` gives an empty
  // list rather than no list.
  void prepareReview(bool) override {}
  void submitTransfer(const std::vector<std::shared_ptr<AnyValue>>&) override {}
  std::optional<std::vector<AdditionalField>> additionalFields(const std::vector<std::shared_ptr<AnyValue>>&) override {
    return std::vector<AdditionalField>{};
  }
  // One timestamp per end signal, so a repeated finish shows up as a repeated entry.
  void transferLoadingFinished() override { signals.push_back(seconds(clock_.now())); }
  std::vector<double> signals;

 private:
  Scheduler& clock_;
};

class TransferProgressTest : public ::testing::Test {
 protected:
  // Virtual seconds since the test began.
  double now() { return seconds(host.scheduler().now()) - start_; }
  // Moves to `s` seconds (a microsecond later, so a tick that lands on `s` by its repeated
  // additions has run).
  void at(double s) { host.advance(Duration(s + 1e-6 - now())); }
  // Returns the first key whose localized text appears on screen, or "none" when no stage message
  // is shown.
  std::string message() {
    for (const char* key : {"tvk_initiating_transfer", "tvk_validating_data", "tvk_finalizing_transfer"}) {
      if (host.exists(byText(localizedString(key)))) return key;
    }
    return "none";
  }

  testing::ConfigurationScope configuration;
  testing::ModuleTestHost host;
  // Members start in declaration order, so `host` exists before its clock is read here and before
  // `vm` takes its scheduler.
  double start_ = seconds(host.scheduler().now());
  std::shared_ptr<TransferReviewLoadingViewModel> vm = std::make_shared<TransferReviewLoadingViewModel>(&host.scheduler());
  std::shared_ptr<TransferReviewLoading> view = std::make_shared<TransferReviewLoading>(vm);
};

TEST_F(TransferProgressTest, ASixSecondCourseFromTheFirstShowingThatShowingAgainNeverRestarts) {
  host.show(view);
  EXPECT_TRUE(vm->started);
  EXPECT_EQ(host.find(byId("transferProgressSpinner")).imageName(), "spinner");
  EXPECT_EQ(host.find(byId("transferProgressSpinner")).foreground(), ViewColor(ColorRole::foreground));
  EXPECT_EQ(host.find(byId("transferProgressSpinner")).frame().width, 64);
  EXPECT_EQ(view->rotationDegrees(), 360);

  struct Step {
    double seconds;
    const char* message;
  };
  // Each boundary is checked on both sides (1.9 against 2.0, 3.9 against 4.0), pinning the message
  // switches to exactly 2 and 4 seconds.
  for (const Step s : {Step{1.9, "tvk_initiating_transfer"}, Step{2.0, "tvk_validating_data"},
                       Step{3.9, "tvk_validating_data"}, Step{4.0, "tvk_finalizing_transfer"},
                       Step{5.9, "tvk_finalizing_transfer"}}) {
    at(s.seconds);
    EXPECT_EQ(message(), s.message) << s.seconds;
    // Exact comparison is safe because it uses the same literal as the table entry.
    if (s.seconds == 3.9) {
      // Shown again mid-course: the course goes on from its first start.
      host.show(Text("Review"));
      host.show(view);
    }
  }
  // Just before 6 seconds the timer is still running and progress has not yet reached 1.
  EXPECT_TRUE(vm->timer.get());
  EXPECT_LT(vm->progress.get(), 1.0f);
  at(6.0);
  EXPECT_EQ(vm->progress.get(), 1.0f);
  EXPECT_EQ(vm->timeRemaining.get(), 0.0);
  EXPECT_FALSE(vm->timer.get());
  EXPECT_EQ(message(), "tvk_finalizing_transfer");
  // Nearly a minute later progress still reads 1, so nothing restarted the course or moved it past
  // the end.
  at(60);
  EXPECT_EQ(vm->progress.get(), 1.0f);
}

TEST_F(TransferProgressTest, FinishWaitsOutTheCourseThenSignalsAndHalfASecondLaterClears) {
  struct Case {
    const char* name;
    bool shown;
    double finishAt;
    int finishes;
    bool withInteractor;
    std::vector<double> signals;
    std::vector<double> cleared;
  };
  // Worked example "two seconds in": shown at 0, so the course ends at 6; finish at 2 signals at
  // 6.0 and clears at 6.5. "Never shown": the course counts from the finish at 1, giving 7.0 and
  // 7.5. "After the end": the signal comes at once, at 7.0.
  const Case cases[] = {
      {"never shown", false, 1.0, 1, true, {7.0}, {7.5}},
      {"two seconds in", true, 2.0, 1, true, {6.0}, {6.5}},
      {"after the end", true, 7.0, 1, true, {7.0}, {7.5}},
      {"twice", true, 2.0, 2, true, {6.0, 6.0}, {6.5, 6.5}},
      {"without an interactor", true, 2.0, 1, false, {}, {6.5}},
  };
  for (const auto& c : cases) {
    // A new host per case, so no timer or clock time carries over from an earlier case.
    testing::ModuleTestHost caseHost;
    auto clock = [&] { return seconds(caseHost.scheduler().now()); };
    const double begin = clock();
    auto moveTo = [&](double s) { caseHost.advance(Duration(s + 1e-6 - (clock() - begin))); };
    auto model = std::make_shared<TransferReviewLoadingViewModel>(&caseHost.scheduler());
    auto progress = std::make_shared<TransferReviewLoading>(model);
    auto state = std::make_shared<ReviewState>(caseHost.scheduler());
    auto logic = std::make_shared<SignalRecorder>(caseHost.scheduler());
    if (c.shown) caseHost.show(progress);
    moveTo(c.finishAt);
    for (int i = 0; i < c.finishes; ++i) progress->finishLoading(state, c.withInteractor ? logic : nullptr);
    // Ten seconds past the finish is well beyond every expected signal and clear, so all scheduled
    // work has run.
    moveTo(c.finishAt + 10);
    std::vector<double> signals, cleared;
    // Rounding to milliseconds removes the microsecond that `moveTo` adds and any drift from
    // repeated additions.
    for (double s : logic->signals) signals.push_back(std::round((s - begin) * 1000) / 1000);
    for (double s : state->cleared) cleared.push_back(std::round((s - begin) * 1000) / 1000);
    EXPECT_EQ(signals, c.signals) << c.name;
    EXPECT_EQ(cleared, c.cleared) << c.name;
    EXPECT_FALSE(model->timer.get()) << c.name;
  }
}

TEST_F(TransferProgressTest, Snapshots) {
  for (const bool dark : {false, true}) {
    testing::ScopedSnapshotStyle style(dark);
    testing::ModuleTestHost shot;
    shot.recording().screen->setScreenSize({375, 667});
    auto model = std::make_shared<TransferReviewLoadingViewModel>(&shot.scheduler());
    shot.show(std::make_shared<TransferReviewLoading>(model));
    // At 2.5 seconds the snapshot catches the validating stage partway through the course.
    shot.advance(Duration(2.5));
    EXPECT_TRUE(shot.saveSnapshot(testing::reviewSnapshotPath(dark ? "progress_dark" : "progress_light"), 2));
  }
}

}  // namespace
}  // namespace tivaro
