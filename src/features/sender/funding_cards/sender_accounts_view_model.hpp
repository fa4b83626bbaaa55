#pragma once
// The funding-card list: loads the sender's cards, deletes the card whose details are open,
// opens and closes a card's details, and either records a tapped card as the transfer's funding
// account (a transfer is being prepared) or only shows its details (no quote). `isPreview` is the
// step's flag: true when the sender manages the cards outside a transfer; it picks the family of
// analytics events the screen reports. Main thread only.
//
//   auto vm = std::make_shared<SenderAccountsViewModel>(/*isPreview=*/true);
//   vm->fetchCards();                 // on every appearance
//   analytics.track(vm->viewedAction());
#include <memory>
#include <optional>
#include <vector>

#include "flow/inject.hpp"
#include "flow/state_step.hpp"
#include "flow/tivaro_flow_state.hpp"
#include "flow/view_model.hpp"
#include "model/sender_account.hpp"
#include "platform/async/published.hpp"
#include "services/sender_use_cases.hpp"
#include "services/user_action_events.hpp"

namespace tivaro {

class SenderAccountsViewModel final : public ViewModel {
 public:
  // Everything the page shows.
  class State {
   public:
    // A list request or a deletion is under way; the page then shows only its loading view.
    platform::Published<bool> isLoading{false};
    // In the platform's order, expired cards included.
    platform::Published<std::vector<SenderAccount>> cards;
    platform::Published<std::optional<APIFailure>> error;
    // The card whose details sheet is open, or was last opened.
    platform::Published<std::optional<SenderAccount>> details;
    platform::Published<bool> showDetails{false};
    platform::Published<bool> isPreview{false};
  };

  explicit SenderAccountsViewModel(ViewModelEnvironment environment = {});
  SenderAccountsViewModel(bool isPreview, ViewModelEnvironment environment = {});
  ~SenderAccountsViewModel() override;

  const std::shared_ptr<State> state = std::make_shared<State>();
  platform::Published<StateStep> nextStep{StateStep::undefined()};

  // The screen's events, from the payment-methods family while `isPreview`, else from the
  // how-would-you-like-to-pay family (read at each call).
  const UserActionProtocol& viewedAction() const;
  const UserActionProtocol& backTappedAction() const;
  const UserActionProtocol& cardSelectedAction() const;
  const UserActionProtocol& addCardTappedAction() const;
  const UserActionProtocol& cardDeletedAction() const;
  const UserActionProtocol& cardDetailsViewedAction() const;
  const UserActionProtocol& cardDetailsHiddenAction() const;

  // Loads the list; a failure drops the cards shown before.
  void fetchCards();
  // Deletes the card in `details` (nothing without one), then reloads the list.
  void deleteCard();
  void openDetails(const SenderAccount& card);
  // Closes the sheet; `details` keeps the card.
  void closeDetails();
  // Makes `card` the transfer's funding account and moves on by the flow's rule.
  void selectCard(const SenderAccount& card);
  // Selects the card while a transfer is being prepared (a quote exists), else opens its details.
  void cardTapped(const SenderAccount& card);
  // Moves on to adding a card.
  void addCardTapped();

 private:
  const UserActionProtocol& pick(const UserActionProtocol& preview, const UserActionProtocol& inTransfer) const {
    return state->isPreview.get() ? preview : inTransfer;
  }

  Inject<TivaroFlowState> appState_;
  Inject<FetchCardListUseCase> fetchCardsUC_;
  Inject<DeleteCardUseCase> deleteCardUC_;
};

constexpr std::string_view injectionName(const SenderAccountsViewModel*) { return "SenderAccountsViewModel"; }

}  // namespace tivaro
