/*
 * Keeps the stack of flow steps and mirrors its top into the shared flow state's lastStep. It
 * publishes the stack as navPath after each change.
 */
#include "sdk/tivaro_router.hpp"

#include <cstddef>
#include <utility>

#include "sdk/tivaro_flow_state.hpp"

namespace tivaro {

TivaroRouter::TivaroRouter(std::shared_ptr<TivaroFlowState> appState) : appState_(std::move(appState)) {}

void TivaroRouter::push(StateStep step) {
  appState_->lastStep = step;
  stepsStack_.push_back(std::move(step));
  publishPath();
}

void TivaroRouter::pop() {
  const std::size_t count = stepsStack_.size();
  if (count == 0) {
    syncLastStep();
    return;
  }
  // When the recipient form sits directly under the top, it is popped together with the top; for
  // example, [home, recipient, cash] becomes [home]. A form in the bottom slot is never removed
  // this way.
  const bool belowIsRecipientForm = count >= 3 && stepsStack_[count - 2] == StateStep::recipient();
  stepsStack_.resize(count - (belowIsRecipientForm ? 2 : 1));
  syncLastStep();
  publishPath();
}

void TivaroRouter::popTo(const StateStep& step) {
  std::size_t keep = stepsStack_.size();
  while (keep > 0 && stepsStack_[keep - 1] != step) --keep;
  const bool removed = keep < stepsStack_.size();
  stepsStack_.resize(keep);
  syncLastStep();
  if (removed) publishPath();
}

void TivaroRouter::reset() {
  stepsStack_.clear();
  appState_->lastStep = StateStep::undefined();
  appState_->reset();
  navPath.set(NavigationPath{});
  // Each reset starts a new flow identifier.
  flowIdentifier.set(platform::Uuid::random());
}

void TivaroRouter::syncLastStep() {
  appState_->lastStep = stepsStack_.empty() ? StateStep::undefined() : stepsStack_.back();
}

void TivaroRouter::publishPath() { navPath.set(stepsStack_); }

}  // namespace tivaro
