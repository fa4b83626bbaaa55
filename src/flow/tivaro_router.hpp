#pragma once
// The navigation of one launch inside the root container: the stack of pushed steps (the root
// screen is never on it), the path the navigation stack shows, the close request and the identity
// of the current flow. Every operation keeps the flow state's lastStep equal to the step on top
// and the path equal to the stack. Main thread only.
#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "flow/state_step.hpp"
#include "platform/async/cancellable.hpp"
#include "platform/async/published.hpp"
#include "platform/data/uuid.hpp"
#include "platform/ui/navigation_path.hpp"

namespace tivaro {

class TivaroFlowState;

class TivaroRouter final {
 public:
  // appState must not be null: it is the launch's one flow state.
  explicit TivaroRouter(std::shared_ptr<TivaroFlowState> appState);
  TivaroRouter(const TivaroRouter&) = delete;
  TivaroRouter& operator=(const TivaroRouter&) = delete;

  // Identity of the current flow; a new one rebuilds the container's navigation stack.
  platform::Published<platform::Uuid> flowIdentifier{platform::Uuid::random()};
  // Set by whoever wants the module closed; the router never sets or clears it.
  platform::Published<bool> forceClose{false};
  // The pushed steps, bottom first, as the navigation stack shows them. The stack is bound to it
  // both ways: when the view layer shortens it (a screen dismissing itself), the router drops the
  // same steps, so the two never disagree.
  platform::Published<platform::NavigationPath> navPath;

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
  // Drops the top n steps (n at most the stack's size) from the stack and the path. Observers
  // of the path are told after the stack and lastStep have changed.
  void removeLast(std::size_t n);
  void syncLastStep();
  void setPath(platform::NavigationPath path);
  // A path written by someone else: the stack takes its steps.
  void adoptPath(const platform::NavigationPath& path);

  std::shared_ptr<TivaroFlowState> appState_;
  std::vector<StateStep> stepsStack_;
  bool writingPath_ = false;
  platform::Cancellable pathWatch_;
};

constexpr std::string_view injectionName(const TivaroRouter*) { return "TivaroRouter"; }

}  // namespace tivaro
