#pragma once
// The frame both card steps put around their page: the page in a scroll view filling the screen,
// the scheme's background, no title, the module's back button (never disabled by loading), the
// poll stopped on every disappearance, and the screen's events ("<screen> - Continue Tapped",
// "- Edit Tapped", "- Refresh Tapped") sent before the view model is asked. A published step is
// pushed, then the view model's `nextStep` goes back to `undefined`.
#include <functional>
#include <memory>
#include <string>

#include "features/sender/add_card/card_step_page.hpp"
#include "flow/tivaro_router.hpp"
#include "platform/ui/node.hpp"
#include "services/analytics.hpp"

namespace tivaro {

template <class Account>
struct CardStepScreen {
  std::shared_ptr<CardStepViewModel<Account>> viewModel;
  std::shared_ptr<Analytics> analytics;
  std::shared_ptr<TivaroRouter> router;
  std::string screenName;                 // the events' first part, "SenderCardCreation"
  std::string identifier;                 // the screen's accessibility identifier
  std::function<void()> continueWithCard;  // the saved card's continue button
  std::function<void()> createAccount;     // the hosted page's continue button
  std::function<void()> onAppear;
  std::function<void()> onBack;           // after the back button was tapped (online)

  platform::Node body() const;
  operator platform::Node() const { return body(); }  // NOLINT: placed like any node
};

}  // namespace tivaro
