/*
 * Keeps a step stack alongside the published navigation path and the flow state's lastStep. Each
 * operation changes the stack first and then writes the path through setPath, which raises
 * writingPath_ so the router's own sink ignores the write. A path written by the view layer goes
 * through adoptPath instead, which rebuilds the stack from it.
 */
#include "flow/tivaro_router.hpp"

#include <utility>

#include "flow/tivaro_flow_state.hpp"

namespace tivaro {

TivaroRouter::TivaroRouter(std::shared_ptr<TivaroFlowState> appState) : appState_(std::move(appState)) {
  // Subscribed first, so it sees every write before other observers can write again. The
  // current value arrives at once and is the router's own.
  writingPath_ = true;
  pathWatch_ = navPath.sink([this](const platform::NavigationPath& path) {
    if (!writingPath_) adoptPath(path);
  });
  writingPath_ = false;
}

void TivaroRouter::push(StateStep step) {
  appState_->lastStep = step;
  stepsStack_.push_back(step);
  platform::NavigationPath path = navPath.get();
  path.append(std::move(step));
  setPath(std::move(path));
}

void TivaroRouter::pop() {
  const std::size_t count = stepsStack_.size();
  // Example: [startTransfer, recipient, missing] loses its top two, leaving startTransfer;
  // [recipient, missing] has fewer than three steps and loses only missing.
  const bool belowIsRecipientForm = count >= 3 && stepsStack_[count - 2] == StateStep::recipient();
  if (count > 0) removeLast(belowIsRecipientForm ? 2 : 1);
  syncLastStep();
}

void TivaroRouter::popTo(const StateStep& step) {
  std::size_t keep = stepsStack_.size();
  while (keep > 0 && stepsStack_[keep - 1] != step) --keep;
  if (keep < stepsStack_.size()) removeLast(stepsStack_.size() - keep);
  syncLastStep();
}

void TivaroRouter::reset() {
  stepsStack_.clear();
  appState_->lastStep = StateStep::undefined();
  appState_->reset();
  setPath(platform::NavigationPath{});
  // The new identifier comes last, after the stack, path and flow state are cleared.
  flowIdentifier.set(platform::Uuid::random());
}

void TivaroRouter::removeLast(std::size_t n) {
  stepsStack_.resize(stepsStack_.size() - n);
  syncLastStep();
  platform::NavigationPath path = navPath.get();
  path.removeLast(n);
  setPath(std::move(path));
}

void TivaroRouter::syncLastStep() {
  appState_->lastStep = stepsStack_.empty() ? StateStep::undefined() : stepsStack_.back();
}

void TivaroRouter::setPath(platform::NavigationPath path) {
  // Saving the outer value keeps the flag raised when setPath runs inside another write.
  const bool outer = writingPath_;
  writingPath_ = true;
  navPath.set(std::move(path));
  writingPath_ = outer;
}

void TivaroRouter::adoptPath(const platform::NavigationPath& path) {
  std::vector<StateStep> steps;
  steps.reserve(path.count());
  for (std::size_t i = 0; i < path.count(); ++i) {
    // Path entries that are not steps are skipped.
    if (const StateStep* step = path.get<StateStep>(i)) steps.push_back(*step);
  }
  stepsStack_ = std::move(steps);
  syncLastStep();
}

}  // namespace tivaro
