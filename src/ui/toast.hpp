#pragma once
// A short confirmation floating near the bottom of a screen for 1.6 s, with a button that closes
// it at once. A screen attaches it to its content with a binding to an optional text: setting
// the text shows the toast, and the toast clears the text again when it goes.
//
//   toast(content, bind(vm_->toastMessage))
//
// Every change of the text (a new text, or none) plays a light impact and restarts the 1.6 s
// (main scheduler); the same text set again changes nothing. A text already bound when the
// content first appears is shown without a timer.
#include <functional>
#include <optional>
#include <string>

#include "platform/async/cancellable.hpp"
#include "platform/ui/binding.hpp"
#include "platform/ui/view.hpp"

namespace tivaro {

// The toast itself: the text, verbatim, and a close button running `onCancelTapped`.
platform::Node ToastView(std::string message, std::function<void()> onCancelTapped);

// Places, times and clears the toast over `content`.
class ToastModifier final : public platform::View {
 public:
  ToastModifier(platform::Node content, platform::Binding<std::optional<std::string>> message);

  platform::Node body() override;

 private:
  // The pending automatic dismissal; at most one at a time.
  struct WorkItem {
    platform::Cancellable task;
  };

  platform::Node content_;
  platform::Binding<std::optional<std::string>> message_;
  platform::StateObject<WorkItem> workItem_{this, [] { return std::make_shared<WorkItem>(); }};
};

platform::Node toast(platform::Node content, platform::Binding<std::optional<std::string>> message);

}  // namespace tivaro
