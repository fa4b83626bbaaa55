/*
 * Shows the bound failure's message as a danger alert only while the failure holds a value and the
 * banner's own shown state is true; the alert slides in from the chosen edge. The shown state
 * starts false and is switched on, animated, by a step scheduled when the stack appears, so the
 * first render shows nothing and the alert then animates in. A retry tap may hide the banner
 * through another scheduled step, and it runs the action 0.2 s later only if the connection
 * observer reports the device online then.
 */
#include "ui/error_banner.hpp"

#include <utility>
#include <vector>

#include "core/localization.hpp"
#include "platform/async/scheduler.hpp"
#include "ui/inline_alert.hpp"

namespace tivaro {

using namespace platform;

namespace {

// Any other edge, top included, falls back to sliding in from the top.
Transition moveFrom(Edge edge) {
  switch (edge) {
    case Edge::leading: return Transition::moveLeading;
    case Edge::bottom: return Transition::moveBottom;
    case Edge::trailing: return Transition::moveTrailing;
    default: return Transition::moveTop;
  }
}

}  // namespace

ErrorBanner::ErrorBanner(Binding<std::optional<APIFailure>> failure, bool hideOnAction, std::function<void()> action,
                         bool showButton, ViewColor backgroundColor, Edge animationEntryPoint,
                         const ConnectionObserver& connection)
    : connection_(&connection),
      failure_(std::move(failure)),
      hideOnAction_(hideOnAction),
      action_(std::move(action)),
      showButton_(showButton),
      backgroundColor_(std::move(backgroundColor)),
      animationEntryPoint_(animationEntryPoint) {}

Node ErrorBanner::body() {
  Scheduler* scheduler = environment().scheduler;
  Binding<bool> shown = bind(showErrorBanner_);

  std::vector<Node> content;
  const auto failure = failure_.get();
  if (showErrorBanner_.get() && failure) {
    std::optional<Node> actions;
    if (showButton_) {
      auto retry = [scheduler, shown, hideOnAction = hideOnAction_, connection = connection_, action = action_] {
        if (hideOnAction) {
          scheduler->schedule([shown] { withAnimation(Animation::standard(), [&] { shown.set(false); }); });
        }
        // Connectivity is read when the delayed step runs, not at the tap.
        scheduler
            ->schedule(Duration(0.2),
                       [connection, action] {
                         if (connection->isConnected().get() && action) action();
                       })
            .release();
      };
      actions = AlertViewButton(std::move(retry), localizedString("tvk_error_try_again"));
    }
    content.push_back(AlertView({.message = failure->error.message, .type = AlertType::danger, .actions = actions})
                          .transition(moveFrom(animationEntryPoint_))
                          .frame({.maxWidth = infinity}));
  }

  // The stack is returned even when it is empty, so its appear step still runs and turns the
  // banner on.
  return VStack(std::move(content))
      .contentShape(ShapeSpec::rectangle())
      .onAppear([scheduler, shown] {
        scheduler->schedule([shown] { withAnimation(Animation::standard(), [&] { shown.set(true); }); });
      });
}

}  // namespace tivaro
