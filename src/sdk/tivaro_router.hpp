#pragma once
// The navigation of one launch inside the root container: the stack of pushed steps (the root
// screen is never on it), the path the navigation stack shows, the close request and the identity
// of the current flow. Every operation keeps the flow state's lastStep equal to the step on top
// and the path equal to the stack. Main thread only.
#include <memory>
#include <vector>

#include "platform/published.hpp"
#include "platform/uuid.hpp"
#include "sdk/state_step.hpp"

namespace tivaro {

class TivaroFlowState;

class TivaroRouter final {
 public:
  // The path the navigation stack is bound to: the pushed steps, bottom first.
  using NavigationPath = std::vector<StateStep>;

  // appState must not be null: it is the launch's one flow state.
  explicit TivaroRouter(std::shared_ptr<TivaroFlowState> appState);
  TivaroRouter(const TivaroRouter&) = delete;
  TivaroRouter& operator=(const TivaroRouter&) = delete;

  // Identity of the current flow; a new one rebuilds the container's navigation stack.
  platform::Published<platform::Uuid> flowIdentifier{platform::Uuid::random()};
  // Set by whoever wants the module closed; the router never sets or clears it.
  platform::Published<bool> forceClose{false};
  platform::Published<NavigationPath> navPath;

  // Shows the step on top; any step is pushed, also one equal to the top.
  void push(StateStep step);
  // Back one screen, or two when the screen below the top is the recipient form (its recipient
  // already exists). On an empty stack nothing is removed.
  void pop();
  // Back until the top has the case of `step` (the payload may differ). Without such a step on
  // the stack it stops at the empty stack.
  void popTo(const StateStep& step);
  // Back to the root screen with a cleared flow and a new flow identifier.
  void reset();

  const std::vector<StateStep>& stepsStack() const { return stepsStack_; }
  TivaroFlowState& appState() const { return *appState_; }

 private:
  void syncLastStep();
  // The path becomes a copy of the stack. Observers are told after the stack and lastStep have
  // changed, so they never see the two out of step.
  void publishPath();

  std::shared_ptr<TivaroFlowState> appState_;
  std::vector<StateStep> stepsStack_;
};

}  // namespace tivaro
