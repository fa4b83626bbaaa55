/*
 * Shows a floating confirmation over a screen's content and removes it on a timer or by a tap.
 * ToastModifier::body reads the bound optional text on each render and overlays a ToastView only
 * while the text holds a value. On every change of the text it plays a light haptic and schedules
 * dismiss on the scheduler 1.6 s later. The shared WorkItem keeps the one pending task handle
 * across renders. dismiss clears the binding with animation and cancels that task, and toast wraps
 * the modifier as a node.
 */
#include "ui/toast.hpp"

#include <memory>
#include <utility>
#include <vector>

#include "platform/async/scheduler.hpp"
#include "platform/ui/platform_services.hpp"
#include "ui/color_role.hpp"
#include "ui/font_registration.hpp"
#include "ui/main_screen.hpp"

namespace tivaro {

using namespace platform;

Node ToastView(std::string message, std::function<void()> onCancelTapped) {
  const Font font = moduleFont("SFProText-Bold", 14);
  return HStack({.alignment = VAlign::center, .spacing = 16},
                {
                    Text(std::move(message)).font(font).foreground(ColorRole::buttonText),
                    Button(std::move(onCancelTapped), SystemImage("xmark").font(font).foreground(ColorRole::buttonText)),
                })
      .padding()
      .background(ColorRole::success)
      .clip(ShapeSpec::roundedRectangle(8, true))
      .padding(Edge::horizontal, 16);
}

ToastModifier::ToastModifier(Node content, Binding<std::optional<std::string>> message)
    : content_(std::move(content)), message_(std::move(message)) {}

Node ToastModifier::body() {
  Scheduler* scheduler = environment().scheduler;
  const PlatformServices* services = environment().services;
  // Held weakly so the closures below never keep the view's state alive; once that state is gone,
  // lock() yields null and nothing is scheduled or cancelled.
  const std::weak_ptr<WorkItem> workItem = workItem_.get();

  auto dismiss = [message = message_, workItem] {
    withAnimation(Animation::standard(), [&] { message.set(std::nullopt); });
    if (auto item = workItem.lock()) item->task.cancel();
  };

  const std::optional<std::string> current = message_.get();
  std::vector<Node> shown;
  if (current) {
    // The column starts 200 points above the bottom of the main screen.
    shown.push_back(VStack({ToastView(*current, dismiss), Spacer()}).offset(0, mainScreenHeight() - 200));
  }

  return Node(content_)
      .frame({.maxWidth = infinity, .maxHeight = infinity})
      .overlay(ZStack(std::move(shown)).animation({Animation::Curve::spring, 0.5}))
      .onChange(current, [scheduler, services, workItem, dismiss](const std::optional<std::string>&) {
        // Skipped when there are no services or no haptics object; the timer is still scheduled
        // either way.
        if (services && services->haptics) services->haptics->play(HapticStyle::light);
        // Replacing the handle cancels the task of the previous change.
        if (auto item = workItem.lock()) item->task = scheduler->schedule(Duration(1.6), dismiss);
      });
}

Node toast(Node content, Binding<std::optional<std::string>> message) {
  return AnyView(std::make_shared<ToastModifier>(std::move(content), std::move(message)));
}

}  // namespace tivaro
