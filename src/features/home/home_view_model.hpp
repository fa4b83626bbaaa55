#pragma once
// What the home screen shows: the menu rows with their badges, the sender's transfers split into
// pending and historical ones, the holiday-delay notice and the error. The presenter is its only
// writer on the business side and reaches it through `HomeViewState`. Main thread only.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "flow/view_model.hpp"
#include "model/transfer.hpp"
#include "platform/async/published.hpp"

namespace tivaro {

// The menu rows, in the order they are listed.
enum class HomeMenu { pendingTransfer, transferHistory, paymentMethods };

struct HomeMenuItem {
  HomeMenu id;
  std::string name;                 // localised
  std::optional<int> badgeCount;    // none: no badge

  friend bool operator==(const HomeMenuItem&, const HomeMenuItem&) = default;
};

// The state as its writer sees it: `failure()` (the screen's error, which lives in the view
// model's base) and the five properties below, each read and written through its published value.
class HomeViewState {
 public:
  virtual ~HomeViewState() = default;

  virtual platform::Published<std::optional<APIFailure>>& failure() = 0;

  platform::Published<std::vector<HomeMenuItem>> menuItems;
  // The lines of the holiday-delay notice, shown while `showHolidayAlert` is set.
  platform::Published<std::optional<std::vector<std::string>>> holidayStrings;
  platform::Published<bool> showHolidayAlert{false};
  // Absent until the sender's transfers have loaded.
  platform::Published<std::optional<std::vector<std::shared_ptr<Transfer>>>> pendingTransfers;
  platform::Published<std::optional<std::vector<std::shared_ptr<Transfer>>>> historicalTransfers;
};

class HomeViewModel final : public ViewModel, public HomeViewState {
 public:
  // The three menu rows without badges, captioned in the language selected now.
  explicit HomeViewModel(ViewModelEnvironment environment = {});

  platform::Published<std::optional<APIFailure>>& failure() override { return error; }
};

}  // namespace tivaro
