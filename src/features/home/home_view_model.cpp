/*
 * Fills the home view model's menu rows; the presenter later finds each row by its id when it sets
 * a badge.
 */
#include "features/home/home_view_model.hpp"

#include "core/localization.hpp"

namespace tivaro {

HomeViewModel::HomeViewModel(ViewModelEnvironment environment) : ViewModel(environment) {
  // The order here is the order the screen lists them.
  menuItems = std::vector<HomeMenuItem>{
      {HomeMenu::pendingTransfer, localizedString("tvk_pending_transfers"), std::nullopt},
      {HomeMenu::transferHistory, localizedString("tvk_transfer_history"), std::nullopt},
      {HomeMenu::paymentMethods, localizedString("tvk_payment_methods"), std::nullopt},
  };
}

}  // namespace tivaro
