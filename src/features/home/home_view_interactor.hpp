#pragma once
// The business side of the home screen: loads all corridors (kept for the holiday-delay notice)
// and the sender's transfers, logs each outcome, and hands results and failures to the presenter;
// and sets the navigation-bar look of the screen. Requests work on the background scheduler and
// deliver on the main one. Main thread only.
#include <memory>
#include <optional>
#include <vector>

#include "features/home/holiday_notice.hpp"
#include "features/home/home_view_presenter.hpp"
#include "flow/inject.hpp"
#include "flow/view_model.hpp"
#include "model/corridor.hpp"
#include "platform/async/cancellable.hpp"
#include "services/analytics.hpp"
#include "services/flag_manager.hpp"
#include "services/quote_use_cases.hpp"
#include "services/transfer_use_cases.hpp"

namespace tivaro {

namespace platform {
class Application;
}

class HomeViewBusinessLogic {
 public:
  virtual ~HomeViewBusinessLogic() = default;

  // Every corridor failure is shown; a success is kept and runs the holiday-delay step.
  virtual void fetchCorridors() = 0;
  // A success is presented; a failure is shown only when its code is "NotEmptyValidator".
  virtual void fetchTransfers() = 0;
  // The process-wide navigation-bar look of the home screen.
  virtual void applyNavigationBarStyle(platform::Application& application) = 0;
};

class HomeViewInteractor final : public HomeViewBusinessLogic, public std::enable_shared_from_this<HomeViewInteractor> {
 public:
  // Resolves the transfer and corridor use cases, Analytics and the flag manager from the launch's
  // container; the holiday-delay notice reads its clock, calendar and holidays from `holidays`.
  explicit HomeViewInteractor(ViewModelEnvironment environment = {},
                              HolidayNoticeSources holidays = HolidayNoticeSources::device());

  void fetchCorridors() override;
  void fetchTransfers() override;
  // Transparent, on the scheme's `foreground` colour of the current style, without a shadow.
  void applyNavigationBarStyle(platform::Application& application) override;

  // None at construction; set by the configurator.
  std::shared_ptr<HomeViewPresentationLogic> presenter;

  // The last corridor list received.
  const std::optional<std::vector<Corridor>>& possibleCorridors() const { return possibleCorridors_; }

 private:
  // Runs after each successful corridor load, once `possibleCorridors` holds the list: while the
  // flag client runs and the holiday-banner flag is on, presents the notice's lines (maybe none).
  void presentHolidayNotice();

  Inject<FetchTransferUseCase> fetchTransfersUC_;
  Inject<FetchCorridorsUseCase> fetchCorridorsUC_;
  Inject<Analytics> analytics_;
  Inject<FlagManager> flagManager_;
  platform::CancellableBag subscriptions_;
  platform::Scheduler* ioScheduler_;
  platform::Scheduler* mainScheduler_;
  std::optional<std::vector<Corridor>> possibleCorridors_;
  HolidayNoticeSources holidays_;
};

}  // namespace tivaro
