/*
 * A CountdownModel ticks on the environment's scheduler and publishes the seconds left.
 * TimerAlert's body watches that value and renders the message. The model's timer is started on
 * appear and cancelled on disappear or by the button. timerAlert hands presentModalAlert a factory
 * that builds a new TimerAlert from the same arguments each time it is called.
 */
#include "ui/session_timeout_alert.hpp"

#include <utility>
#include <vector>

#include "core/localization.hpp"
#include "platform/async/scheduler.hpp"
#include "ui/card_view.hpp"
#include "ui/color_role.hpp"
#include "ui/custom_alert.hpp"
#include "ui/font_registration.hpp"
#include "ui/markdown_text.hpp"
#include "ui/text_styles.hpp"

namespace tivaro {

using namespace platform;

TimerAlert::CountdownModel::CountdownModel(Scheduler& scheduler) : scheduler_(&scheduler) {}

void TimerAlert::CountdownModel::startCountdown() {
  // The zero first delay makes the first tick run at once (59 to 58). The weak pointer keeps the
  // timer from holding the model alive, and ticks after the model is gone do nothing.
  countdown = scheduler_->scheduleRepeating(Duration::zero(), Duration(1.0), [weak = weak_from_this()] {
    if (auto self = weak.lock()) self->tick();
  });
}

void TimerAlert::CountdownModel::tick() {
  timeout.set(timeout.get() - 1);
  // Only the tick from 0 reaches -1, so the timeout action runs once; cancelling stops further
  // decrements.
  if (timeout.get() == -1) {
    if (timeoutAction) timeoutAction();
    countdown.cancel();
  }
}

TimerAlert::TimerAlert(std::string titleKey, Binding<bool> isPresented, std::string actionTextKey,
                       std::function<void()> action, std::function<void()> timeoutAction)
    : isPresented_(std::move(isPresented)),
      titleKey_(this, std::move(titleKey)),
      actionTextKey_(this, std::move(actionTextKey)),
      action_(std::move(action)),
      timeoutAction_(std::move(timeoutAction)),
      model_(this, [this] { return std::make_shared<CountdownModel>(*environment().scheduler); }) {}

std::string TimerAlert::countdownMessage(int timeout) {
  const std::string number = std::to_string(timeout);
  std::string message = localizedString("tvk_session_expired_seconds_iOS", {number});
  // Example: for 5 the number is "5". The closing "**" is inserted after it first, so the position
  // found still marks its start, and then the opening one goes there. A message without the number
  // is returned unmarked.
  if (const auto at = message.find(number); at != std::string::npos) {
    message.insert(at + number.size(), "**");
    message.insert(at, "**");
  }
  return message;
}

Node TimerAlert::body() {
  Scheduler* scheduler = environment().scheduler;
  const std::shared_ptr<CountdownModel> model = model_.get();
  // Watching the published count makes the body build again after every tick.
  watch(model->timeout);

  std::vector<Node> button;
  // Without an action the vector stays empty and the bottom row holds no button.
  if (action_) {
    auto tap = [scheduler, model, isPresented = isPresented_, action = action_] {
      // The tap wins: no tick after it can run the timeout action.
      model->countdown.cancel();
      action();
      lowerModalAlertLater(*scheduler, isPresented);
    };
    button.push_back(Button(std::move(tap), BodyImportantText(actionTextKey_.get())).foreground(ColorRole::buttonColor));
  }

  Node card = VStack({
                         TitleSectionText(titleKey_.get())
                             .foreground(ColorRole::text)
                             .padding(Edge::top, 16)
                             .padding(Edge::bottom, 8)
                             .padding(Edge::horizontal, 16),
                         Group({MarkdownText(countdownMessage(model->timeout.get()))
                                    .font(moduleFont("SFProText-Regular", 16))
                                    .lineSpacing(6)})
                             .multilineTextAlignment(TextAlignment::center)
                             .padding(Edge::horizontal, 18)
                             .padding(Edge::bottom, 16),
                         CustomDivider(),
                         HStack(std::move(button)).padding().fixedSize().frame({.maxWidth = infinity}),
                     });
  return modalAlertLayout(isPresented_.get(), std::move(card), ShapeSpec::roundedRectangle(15, true))
      .onAppear([model, timeoutAction = timeoutAction_] {
        // Only a given action replaces the model's default no-op.
        if (timeoutAction) model->timeoutAction = timeoutAction;
        model->startCountdown();
      })
      .onDisappear([model] { model->countdown.cancel(); });
}

Node timerAlert(Node content, Binding<bool> isPresented, std::string titleKey, std::string actionTextKey,
                std::function<void()> action, std::function<void()> timeoutAction) {
  auto makeAlert = [isPresented, titleKey = std::move(titleKey), actionTextKey = std::move(actionTextKey),
                    action = std::move(action), timeoutAction = std::move(timeoutAction)] {
    return Node(std::make_shared<TimerAlert>(titleKey, isPresented, actionTextKey, action, timeoutAction));
  };
  return presentModalAlert(std::move(content), std::move(isPresented), std::move(makeAlert));
}

}  // namespace tivaro
