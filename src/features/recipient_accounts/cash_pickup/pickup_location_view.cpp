/*
 * Hosts the cash-pickup step: body() wraps the view model's calls with analytics events and hands
 * them to PickupLocationPage, loads the rows when the screen appears, and turns a published next
 * step into a router push. The constructor watches nextStep, so body() is rebuilt with the step's
 * current value for onChange to compare.
 */
#include "features/recipient_accounts/cash_pickup/pickup_location_view.hpp"

#include <string>
#include <utility>

#include "features/recipient_accounts/cash_pickup/pickup_location_page.hpp"
#include "ui/color_role.hpp"
#include "ui/pushed_screen_chrome.hpp"

namespace tivaro {

using namespace platform;

PickupLocationView::PickupLocationView() : viewModel_(std::make_shared<PickupLocationViewModel>()) {
  watch(viewModel_->nextStep);
}

Node PickupLocationView::body() {
  auto vm = viewModel_;
  auto analytics = analytics_.wrappedValue();
  auto router = router_.wrappedValue();
  auto selected = [vm, analytics](const std::string& fieldId, const OptionsSet& option) {
    analytics->track("CashLocation - Option Selected",
                     {{"fieldId", fieldId}, {"selectedValueId", option.id}, {"selectedValue", option.name}});
    vm->selectOption(fieldId, option.id);
  };
  auto proceed = [vm, analytics] {
    analytics->track("CashLocation - Continue Tapped");
    vm->continueWithSelection();
  };
  auto back = [analytics, router] {
    analytics->track("CashLocation - Back Tapped");
    router->pop();
  };
  Node page = GeometryReader([vm, router, selected, proceed](GeometryProxy geometry) {
    return ScrollView(VStack({.alignment = HAlign::center},
                             {Embed<PickupLocationPage>(vm->state, geometry, selected, proceed)
                                  .onChange(vm->nextStep.get(), [vm, router](const StateStep& step) {
                                    // Resetting nextStep below fires this handler again with
                                    // undefined; returning here stops that second call from
                                    // pushing anything.
                                    if (step.caseName() == "undefined") return;
                                    router->push(vm->nextStep.get());
                                    // Resetting after the push lets the same step be published
                                    // again later and trigger a new push.
                                    vm->nextStep = StateStep::undefined();
                                  })}));
  });
  page = std::move(page)
             .onAppear([vm, analytics] {
               analytics->track("CashLocation - Viewed");
               vm->loadFields();
             })
             .accessibilityIdentifier("pickupLocationView");
  return pushedScreenChrome(std::move(page), currentConnection(), std::move(back),
                            {.background = ColorRole::foreground, .inlineTitle = false});
}

}  // namespace tivaro
