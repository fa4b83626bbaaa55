#pragma once
// The bottom sheet of one saved card: its holder and number, a warning when it has expired, and
// deletion after a confirmation. It deletes nothing itself: a confirmed deletion calls `onDelete`.
// The sheet's one detent is the content's measured height.
//
//   .sheet(bind(state.showDetails), [=] { return Node(std::make_shared<SenderCardDetailsView>(details, onDelete)); })
#include <functional>
#include <optional>

#include "model/sender_account.hpp"
#include "platform/ui/view.hpp"

namespace tivaro {

class SenderCardDetailsView final : public platform::View {
 public:
  // Without an account only the header shows; its delete control still asks and calls `onDelete`.
  SenderCardDetailsView(std::optional<SenderAccount> account, std::function<void()> onDelete);

  platform::Node body() override;

 private:
  platform::Node header();
  platform::Node expiredAlert();

  std::optional<SenderAccount> account_;
  std::function<void()> onDelete_;
  platform::State<bool> isDeleteModalPresented_{this, false};
  platform::State<double> screenHeight_{this, 0};
};

}  // namespace tivaro
