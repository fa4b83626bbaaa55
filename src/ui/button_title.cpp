/*
 * Renders a button's centred title and, on each render, hands this tree position's tap memory and
 * the environment's scheduler to the shared slot.
 */
#include "ui/button_title.hpp"

#include <utility>

#include "services/connection_observer.hpp"

namespace tivaro::detail {

ButtonTitle::ButtonTitle(const ConnectionObserver& connection, std::string title, std::shared_ptr<TapMemorySlot> slot)
    : title_(std::move(title)), slot_(std::move(slot)) {
  // Makes the title render again whenever connectivity changes.
  watch(connection.isConnected());
}

platform::Node ButtonTitle::body() {
  if (slot_) {
    slot_->memory = memory_.get();
    slot_->memory->scheduler = environment().scheduler;
  }
  return platform::Text(title_).multilineTextAlignment(platform::TextAlignment::center);
}

}  // namespace tivaro::detail
