#pragma once
// The inline error card of the start-transfer page, in place of the delivery-method card while
// the screen's state holds a failure: the message (verbatim) beside a warning icon, and a
// try-again button only for the failure of a destination without any quotable delivery method
// (code "NoDeliveryMethodRetrieved").
//
// The card never hides itself, not even on try-again: it leaves when the page stops showing it
// (the error cleared, or a load running).
#include <functional>
#include <optional>

#include "platform/ui/binding.hpp"
#include "platform/ui/view.hpp"
#include "services/api_error.hpp"

namespace tivaro {

class StartTransferErrorView final : public platform::View {
 public:
  // `hideOnAction` is kept for the page, which passes true; the card does not act on it.
  StartTransferErrorView(platform::Binding<std::optional<APIFailure>> failure, bool hideOnAction,
                         std::function<void()> action);

  platform::Node body() override;

  bool hideOnAction() const { return hideOnAction_; }

 private:
  platform::Binding<std::optional<APIFailure>> failure_;
  platform::State<bool> showErrorBanner_{this, false};
  bool hideOnAction_;
  std::function<void()> action_;
};

}  // namespace tivaro
