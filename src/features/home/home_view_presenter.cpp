/*
 * Writes the interactor's results into the connected home state: the holiday notice, the transfers
 * split by status with their row badges, and errors. Each method returns early while no view model
 * is connected. A badge changes by copying the whole menu-row list, editing one row and
 * republishing the list.
 */
#include "features/home/home_view_presenter.hpp"

#include <utility>

#include "features/home/transfer_list_view.hpp"

namespace tivaro {

void HomeViewPresenter::presentHolidays(std::vector<std::string> lines) {
  if (!viewModel) return;
  viewModel->holidayStrings = std::move(lines);
  viewModel->showHolidayAlert = true;
}

void HomeViewPresenter::presentTransfers(const Transfers& response) {
  if (!viewModel) return;
  std::vector<std::shared_ptr<Transfer>> pending;
  std::vector<std::shared_ptr<Transfer>> historical;
  for (const auto& transfer : response.transfers) {
    // A null transfer pointer fails this test and is counted as historical.
    const bool isPending = transfer && isPendingStatus(transfer->status);
    (isPending ? pending : historical).push_back(transfer);
  }
  // Counted before the moves below empty the vectors.
  const int pendingCount = static_cast<int>(pending.size());
  const int historicalCount = static_cast<int>(historical.size());
  viewModel->pendingTransfers = std::move(pending);
  updateBadge(HomeMenu::pendingTransfer, pendingCount);
  viewModel->historicalTransfers = std::move(historical);
  updateBadge(HomeMenu::transferHistory, historicalCount);
}

// When no row has the id, the list is not republished and nothing changes.
void HomeViewPresenter::updateBadge(HomeMenu menu, int count) {
  if (!viewModel) return;
  auto items = viewModel->menuItems.get();
  for (auto& item : items) {
    if (item.id != menu) continue;
    item.badgeCount = count;
    viewModel->menuItems = std::move(items);
    return;
  }
}

void HomeViewPresenter::presentError(APIFailure failure) {
  if (viewModel) viewModel->failure() = std::move(failure);
}

}  // namespace tivaro
