/*
 * Renders the inline failure card from the bound failure. showErrorBanner_ starts false and is set
 * by the onAppear handler, so the card shows only once the view has appeared and then follows the
 * binding. The try-again button runs the page's action inside a standard animation.
 */
#include "features/start_transfer/start_transfer_error_view.hpp"

#include <utility>
#include <vector>

#include "core/localization.hpp"
#include "ui/color_role.hpp"
#include "ui/font_registration.hpp"
#include "ui/inline_alert.hpp"

namespace tivaro {

using namespace platform;

StartTransferErrorView::StartTransferErrorView(Binding<std::optional<APIFailure>> failure, bool hideOnAction,
                                               std::function<void()> action)
    : failure_(std::move(failure)), hideOnAction_(hideOnAction), action_(std::move(action)) {}

Node StartTransferErrorView::body() {
  std::vector<Node> content;
  const auto failure = failure_.get();
  // With no failure the view is an empty stack, which still carries the onAppear handler.
  if (showErrorBanner_.get() && failure) {
    // The message gets a trailing space and may grow vertically, so long messages wrap instead of
    // truncating.
    std::vector<Node> column{
        Text(failure->error.message + " ")
            .font(moduleFont("SFProText-Regular", 16))
            .foreground(ColorRole::text)
            .multilineTextAlignment(TextAlignment::leading)
            .fixedSize(false, true),
    };
    // Only this failure can be cured by asking again; others need the sender to change something.
    if (failure->error.code == "NoDeliveryMethodRetrieved") {
      // Captures a copy of the page's action; without one the button does nothing beyond the
      // animation block.
      auto retry = [action = action_] {
        withAnimation(Animation::standard(), [&] {
          if (action) action();
        });
      };
      column.push_back(
          VStack({.alignment = HAlign::leading, .spacing = 8},
                 {HStack({.alignment = VAlign::center, .spacing = 8},
                         {AlertViewButton(std::move(retry), localizedString("tvk_error_try_again"))})})
              .padding(Edge::top, 8));
    }
    content.push_back(HStack({.alignment = VAlign::top},
                             {
                                 SystemImage("exclamationmark.circle").foreground(ColorRole::danger),
                                 VStack({.alignment = HAlign::leading}, std::move(column)),
                             })
                          .frame({.maxWidth = infinity})
                          .padding(16)
                          .background(RoundedRectangle(10, true).fill(ColorRole::dangerLight))
                          .overlay(RoundedRectangle(10, true).stroke(ColorRole::danger, {.width = 1})));
  }
  const Binding<bool> shown = bind(showErrorBanner_);
  return VStack(std::move(content)).onAppear([shown] { shown.set(true); });
}

}  // namespace tivaro
