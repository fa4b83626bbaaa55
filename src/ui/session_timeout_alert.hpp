#pragma once
// The warning shown shortly before an idle session ends: a custom-alert look whose message counts
// the remaining seconds down once a second (the number in bold), with one button to keep the
// session. The root container presents it:
//
//   timerAlert(content, bind(timer->showTimeoutAlert), localizedString("tvk_session_timeout"),
//              localizedString("tvk_continue_session"), [=] { restartSession(); }, [=] { expire(); })
//
// Each showing starts a new count at 59: the first tick comes at once (58), then one a second on
// the main scheduler; the tick from 0 to -1 runs the timeout action once and stops. The button
// stops the count before it runs its action (so a tap always wins over a tick that would expire
// the session), and lowers the alert 0.5 s later. The count also stops when the alert goes away.
// The caller lowers the alert itself after the timeout action.
#include <functional>
#include <memory>
#include <string>

#include "platform/async/cancellable.hpp"
#include "platform/async/published.hpp"
#include "platform/ui/binding.hpp"
#include "platform/ui/view.hpp"

namespace tivaro {

class TimerAlert final : public platform::View {
 public:
  // The alert's countdown; main thread.
  class CountdownModel : public std::enable_shared_from_this<CountdownModel> {
   public:
    explicit CountdownModel(platform::Scheduler& scheduler);

    platform::Cancellable countdown;        // the running one-second timer
    platform::Published<int> timeout{59};   // the seconds left
    std::function<void()> timeoutAction = [] {};  // run once when the count passes 0

    // Starts (or restarts) the timer: a tick at once, then every second.
    void startCountdown();

   private:
    void tick();
    platform::Scheduler* scheduler_;
  };

  // Without `action` there is no button; without `timeoutAction` the count runs out silently.
  TimerAlert(std::string titleKey, platform::Binding<bool> isPresented, std::string actionTextKey,
             std::function<void()> action, std::function<void()> timeoutAction);

  platform::Node body() override;

  // The message for a count: the localised "tvk_session_expired_seconds_iOS" with the number
  // wrapped in "**" at its first occurrence.
  static std::string countdownMessage(int timeout);

  // This showing's model (made on first use).
  const std::shared_ptr<CountdownModel>& model() const { return model_.get(); }

 private:
  platform::Binding<bool> isPresented_;
  platform::State<std::string> titleKey_;
  platform::State<std::string> actionTextKey_;
  std::function<void()> action_;
  std::function<void()> timeoutAction_;
  platform::StateObject<CountdownModel> model_;
};

// Presents a TimerAlert over `content` while `isPresented` is true.
platform::Node timerAlert(platform::Node content, platform::Binding<bool> isPresented, std::string titleKey,
                          std::string actionTextKey, std::function<void()> action,
                          std::function<void()> timeoutAction);

}  // namespace tivaro
