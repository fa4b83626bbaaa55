#pragma once
// The page of a card step: under the error banner (whose retry refreshes the session) the saved
// card once it exists, else the hosted card page once a session exists, else nothing; a loading
// overlay while a request runs. It only chooses what to show; every action goes to the screen.
#include <functional>
#include <memory>

#include "features/sender/card_session/card_step_view_model.hpp"
#include "platform/ui/geometry.hpp"
#include "platform/ui/view.hpp"

namespace tivaro {

template <class Account>
class CardStepPage final : public platform::View {
 public:
  using State = typename CardStepViewModel<Account>::State;
  struct Actions {
    std::function<void()> onContinue;  // the button under the saved card
    std::function<void()> onCreate;    // the hosted page's continue button
    std::function<void()> onEdit;
    std::function<void()> onRefresh;  // the banner's retry
  };

  // `parentGeometry` (the screen's size) is the page's minimum size.
  CardStepPage(std::shared_ptr<State> state, platform::Size parentGeometry, Actions actions);

  platform::Node body() override;

 private:
  std::shared_ptr<State> state_;
  platform::Size parentGeometry_;
  Actions actions_;
};

}  // namespace tivaro
