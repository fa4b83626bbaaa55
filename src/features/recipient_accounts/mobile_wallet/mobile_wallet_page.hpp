#pragma once
// The content of the mobile-wallet step: the error banner ("errorBanner"), the header card (title,
// description, the international-settings notice), the fields card (once the country is known: a
// phone value as "phoneField", a dropdown value as "providerField", nothing for other kinds), the
// spinner while loading and the continue button ("continueButton"). While the state asks for it,
// the update-phone-number alert lies over the page. Every action goes to the screen's callbacks.
//
// The alert shows exactly while the state's flag is set: the view model opens and closes it, so a
// confirmation that fails validation leaves it open, with its buttons usable again.
#include <functional>
#include <memory>
#include <string>

#include "features/recipient_accounts/mobile_wallet/mobile_wallet_view_model.hpp"
#include "platform/ui/view.hpp"

namespace tivaro {

class MobileWalletPage final : public platform::View {
 public:
  struct Actions {
    std::function<void()> onUpdatePhone;
    std::function<void(const std::string& id, const std::string& name)> onSelectProvider;
    std::function<void()> onTapProvider;
    std::function<void()> onOpenPhoneUpdateModal;
    std::function<void()> onTapPhone;
    std::function<void()> onContinue;
    std::function<void()> onConfirmPhoneChange;
    std::function<void()> onCancelPhoneChange;
    // The banner's button while the form is empty (its fields failed to load): load them again.
    std::function<void()> onReload;
  };

  MobileWalletPage(std::shared_ptr<MobileWalletViewModel::State> state, Actions actions);

  platform::Node body() override;

 private:
  platform::Node fieldsCard();
  platform::Node row(std::size_t index);
  platform::Node phoneUpdateAlert(platform::Node content);

  std::shared_ptr<MobileWalletViewModel::State> state_;
  Actions actions_;
  // Bumped by each confirmation: the alert is made anew, so its buttons take taps again.
  platform::State<int> confirmations_{this, 0};
  // The opening of the alert was reported; cleared once it is closed.
  platform::State<bool> openingReported_{this, false};
};

}  // namespace tivaro
