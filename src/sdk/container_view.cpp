#include "sdk/container_view.hpp"

#include <utility>

#include "platform/ui/node.hpp"

namespace tivaro {

ContainerView::ContainerView(Options options) : options_(std::move(options)) {}

platform::Node ContainerView::body() {
  return platform::ProgressView().accessibilityIdentifier("containerView");
}

void ContainerView::requestClose() {
  forceClose_ = true;
  if (options_.transferId || dismissed_) return;
  dismissed_ = true;
  if (options_.onDismiss) options_.onDismiss();
}

void ContainerView::startSessionTimer(std::function<void()> onExpireDo) {
  onExpireDo_ = std::move(onExpireDo);
  const auto length = options_.sessionLength ? options_.sessionLength() : std::nullopt;
  if (length) sessionTimerLength_ = length;
}

}  // namespace tivaro
