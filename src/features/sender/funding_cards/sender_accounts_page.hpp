#pragma once
// The funding-card list's page: only the loading view while loading; otherwise, in a card, the
// error banner, the title and subtitle of the mode (in a transfer, or the sender's payment
// methods), one row per card and, in a transfer, the add-new-card row; at the bottom, in
// payment-methods mode, the add button (primary without cards, secondary with). The card details
// sheet follows `showDetails` in both directions and stays up while a deletion loads.
#include <functional>
#include <memory>

#include "features/sender/funding_cards/sender_accounts_view_model.hpp"
#include "platform/ui/geometry.hpp"
#include "platform/ui/view.hpp"

namespace tivaro {

class SenderAccountsPage final : public platform::View {
 public:
  struct Handlers {
    std::function<void(const SenderAccount&)> onSelectCard;  // a card row was tapped
    std::function<void()> onAddCard;                          // the add row or an add button
    std::function<void()> onDeleteCard;                       // the deletion was confirmed
    std::function<void()> onOpenModal;                        // the details sheet's content appeared
    std::function<void()> onCloseModal;                       // the details sheet went away
  };

  SenderAccountsPage(std::shared_ptr<SenderAccountsViewModel::State> state, Handlers handlers,
                     platform::Size parentGeometry);

  platform::Node body() override;

 private:
  platform::Node cardContainer();
  platform::Node addButton();

  std::shared_ptr<SenderAccountsViewModel::State> state_;
  Handlers handlers_;
  platform::Size parentGeometry_;
};

}  // namespace tivaro
