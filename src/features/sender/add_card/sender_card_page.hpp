#pragma once
// The add-sender-card page: under the error banner (whose retry refreshes the session) the saved
// card once it exists, else the hosted card page once a session exists, else nothing; a loading
// overlay while a request runs. It only chooses what to show; every action goes to the screen.
#include <functional>
#include <memory>

#include "features/sender/add_card/sender_card_view_model.hpp"
#include "platform/ui/geometry.hpp"
#include "platform/ui/view.hpp"

namespace tivaro {

class SenderCardPage final : public platform::View {
 public:
  struct Actions {
    std::function<void()> onContinue;  // the button under the saved card
    std::function<void()> onCreate;    // the hosted page's continue button
    std::function<void()> onEdit;
    std::function<void()> onRefresh;  // the banner's retry
  };

  // `parentGeometry` (the screen's size) is the page's minimum size.
  SenderCardPage(std::shared_ptr<SenderCardViewModel::State> state, platform::Size parentGeometry, Actions actions);

  platform::Node body() override;

 private:
  std::shared_ptr<SenderCardViewModel::State> state_;
  platform::Size parentGeometry_;
  Actions actions_;
};

}  // namespace tivaro
