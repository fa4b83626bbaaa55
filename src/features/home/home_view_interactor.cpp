/*
 * Loads the home screen's corridors and transfers. Each request runs on the io scheduler and its
 * results come back on the main scheduler. Both callbacks are wrapped by `weakCallback` with
 * `weak_from_this()`, so the stored subscriptions do not hold the interactor strongly. The
 * corridors are kept in `possibleCorridors_` and feed the holiday notice, and the transfers go to
 * the presenter. Failures are logged through `logRequestFailure`; every corridor failure is
 * presented, but only a `NotEmptyValidator` transfer failure is. `presentHolidayNotice` reads the
 * clock, zone, locale and holiday list afresh from `holidays_` at each call.
 */
#include "features/home/home_view_interactor.hpp"

#include <utility>

#include "features/recipients/request_failure_event.hpp"
#include "platform/async/weak_callback.hpp"
#include "platform/ui/application.hpp"
#include "ui/color_role.hpp"
#include "ui/module_view_environment.hpp"

namespace tivaro {

using platform::Completion;

HomeViewInteractor::HomeViewInteractor(ViewModelEnvironment environment, HolidayNoticeSources holidays)
    : holidays_(std::move(holidays)) {
  // Default schedulers fill in whatever `environment` leaves unnamed; only plain pointers to them
  // are kept.
  const ViewModelEnvironment env = environment.resolved();
  ioScheduler_ = env.ioScheduler;
  mainScheduler_ = env.mainScheduler;
}

void HomeViewInteractor::fetchCorridors() {
  fetchCorridorsUC_->fetchAllCorridors()
      .subscribeOn(*ioScheduler_)
      .receiveOn(*mainScheduler_)
      .sink(platform::weakCallback(weak_from_this(),
                                   [](HomeViewInteractor& self, std::vector<Corridor> corridors) {
                                     std::optional<std::string> requestId;
                                     // The request id is taken from the first corridor; an empty
                                     // list logs no request id.
                                     if (!corridors.empty()) requestId = corridors.front().requestId;
                                     self.analytics_->logEvent(EventOperation::getCorridors, EventOutcome::success(),
                                                               requestId);
                                     // The corridors must be stored before `presentHolidayNotice`,
                                     // which does nothing while they are absent.
                                     self.possibleCorridors_ = std::move(corridors);
                                     self.presentHolidayNotice();
                                   }),
            platform::weakCallback(weak_from_this(), [](HomeViewInteractor& self, const Completion<APIFailure>& end) {
              // A normal finish needs nothing here.
              if (!end.isFailure()) return;
              logRequestFailure(*self.analytics_, EventOperation::getCorridors, end.error());
              if (self.presenter) self.presenter->presentError(end.error());
            }))
      .store(subscriptions_);
}

void HomeViewInteractor::fetchTransfers() {
  fetchTransfersUC_->fetchTransfers()
      .subscribeOn(*ioScheduler_)
      .receiveOn(*mainScheduler_)
      .sink(platform::weakCallback(weak_from_this(),
                                   [](HomeViewInteractor& self, const std::shared_ptr<Transfers>& response) {
                                     self.analytics_->logEvent(EventOperation::getTransfers, EventOutcome::success(),
                                                               response ? response->requestId : std::nullopt);
                                     // A null response is logged with no request id and presents
                                     // nothing.
                                     if (response && self.presenter) self.presenter->presentTransfers(*response);
                                   }),
            platform::weakCallback(weak_from_this(), [](HomeViewInteractor& self, const Completion<APIFailure>& end) {
              if (!end.isFailure()) return;
              logRequestFailure(*self.analytics_, EventOperation::getTransfers, end.error());
              // Only an empty-list validation failure is the sender's business; others stay quiet.
              if (end.error().error.code == "NotEmptyValidator" && self.presenter) {
                self.presenter->presentError(end.error());
              }
            }))
      .store(subscriptions_);
}

void HomeViewInteractor::presentHolidayNotice() {
  // The notice needs the flag client to be running and the holiday-banner flag to be on.
  if (!flagManager_->isClientRunning() || !flagManager_->value(FlagReads::holidayBanner)) return;
  if (!possibleCorridors_) return;
  // The calendar is always Gregorian, with the locale and zone read now from the sources.
  const platform::DateOptions calendar{
      .locale = holidays_.locale(), .timeZone = holidays_.timeZone(), .calendar = platform::DateCalendar::gregorian};
  auto lines = holidayNoticeLines(*possibleCorridors_, holidays_.holidays(), holidays_.now(), calendar);
  // When the window cannot be computed, nothing is presented and earlier lines stay. An empty list
  // of lines is still presented.
  if (lines && presenter) presenter->presentHolidays(std::move(*lines));
}

void HomeViewInteractor::applyNavigationBarStyle(platform::Application& application) {
  platform::NavigationBarAppearance appearance;
  appearance.transparentBackground = true;
  // The colour of the current style, fixed now.
  const platform::ViewColor foreground(ColorRole::foreground);
  // If the role cannot be resolved against the application's scheme, the unresolved role colour is
  // used instead.
  const auto resolved = resolveColorRole(foreground, application.colorScheme());
  appearance.backgroundColor = resolved ? platform::ViewColor(*resolved) : foreground;
  appearance.shadowColor = platform::ViewColor::clear();
  application.setNavigationBarAppearance(std::move(appearance));
}

}  // namespace tivaro
