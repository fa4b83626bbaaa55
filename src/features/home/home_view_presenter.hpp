#pragma once
// Turns the home interactor's results into the home screen's state. Every operation does nothing
// while no state is connected. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "features/home/home_view_model.hpp"
#include "model/transfers.hpp"

namespace tivaro {

class HomeViewPresentationLogic {
 public:
  virtual ~HomeViewPresentationLogic() = default;

  // The notice's lines (replacing earlier ones), then the notice raised.
  virtual void presentHolidays(std::vector<std::string> lines) = 0;
  // Pending ("Pending" or "Initiated", exactly) and historical transfers in the order received,
  // both lists and both badges set, also when empty.
  virtual void presentTransfers(const Transfers& response) = 0;
  // The badge of the first row with that id.
  virtual void updateBadge(HomeMenu menu, int count) = 0;
  virtual void presentError(APIFailure failure) = 0;
};

class HomeViewPresenter final : public HomeViewPresentationLogic {
 public:
  void presentHolidays(std::vector<std::string> lines) override;
  void presentTransfers(const Transfers& response) override;
  void updateBadge(HomeMenu menu, int count) override;
  void presentError(APIFailure failure) override;

  // Set by the configurator; none at construction.
  std::shared_ptr<HomeViewState> viewModel;
};

}  // namespace tivaro
