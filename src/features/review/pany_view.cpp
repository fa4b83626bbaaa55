/*
 * Holds the whole pay-anywhere notice scene: the view's constructor creates the interactor and
 * presenter and wires them into the chain view, interactor, presenter, view model. Continue asks
 * the interactor, which reads the next step from the flow state and has the presenter publish it.
 * The body's change handler then pushes that step and resets the value to undefined.
 */
#include "features/review/pany_view.hpp"

#include <utility>

#include "core/localization.hpp"
#include "ui/card_view.hpp"
#include "ui/color_role.hpp"
#include "ui/primary_button.hpp"
#include "ui/pushed_screen_chrome.hpp"
#include "ui/text_styles.hpp"

namespace tivaro {

using namespace platform;

void PANYPresenter::presentNextStep(StateStep step) {
  // Without a view model the step is dropped, and the tap then does nothing visible.
  if (viewModel) viewModel->nextStep = std::move(step);
}

void PANYInteractor::getNextStep() {
  StateStep step = appState_->nextStep();
  if (presenter) presenter->presentNextStep(std::move(step));
}

PANYView::PANYView(std::shared_ptr<TivaroRouter> router) {
  auto interactor = std::make_shared<PANYInteractor>();
  viewModel_ = std::make_shared<PANYViewModel>();
  router_ = std::move(router);
  interactor_ = interactor;
  auto presenter = std::make_shared<PANYPresenter>();
  interactor->presenter = presenter;
  presenter->viewModel = viewModel_;
  // Watching nextStep lets the body re-render and lets its onChange handler see each new step.
  watch(viewModel_->nextStep);
}

Node PANYView::body() {
  const auto& vm = viewModel_;
  Node notice = CardView(VStack({.alignment = HAlign::leading, .spacing = 16},
                                {
                                    TitleScreenText(localizedString("tvk_cash_pickup_locations")).foreground(ColorRole::text),
                                    BodyText(localizedString("tvk_money_pickup")).foreground(ColorRole::textSecondary),
                                })
                             .padding(Edge::bottom, 16));
  Node page = ZStack({VStack({.alignment = HAlign::center, .spacing = 0},
                             {
                                 std::move(notice),
                                 Spacer(),
                                 PrimaryButton(currentConnection(), Binding<bool>::constant(false),
                                               [this] { continueTapped(); }, localizedString("tvk_continue_button"))
                                     .body()
                                     .accessibilityIdentifier("panyContinueButton")
                                     .padding(Edge::horizontal, 16)
                                     .padding(Edge::bottom, 16),
                             })});
  return pushedScreenChrome(std::move(page), currentConnection(), [this] { backTapped(); },
                            {.inlineTitle = false, .backIdentifier = "panyBackButton"})
      .onAppear([analytics = analytics_.wrappedValue()] { analytics->track(viewedEvent); })
      .onChange(vm->nextStep.get(), [this](const StateStep& step) {
        // The reset below also reaches this handler, and the undefined check stops it from
        // pushing.
        if (step.caseName() == "undefined") return;
        router_->push(viewModel_->nextStep.get());
        // Resetting to undefined lets a later Continue that yields the same step change the value
        // again.
        viewModel_->nextStep = StateStep::undefined();
      })
      .accessibilityIdentifier("payAnywhereNoticeScreen");
}

void PANYView::continueTapped() {
  if (interactor_) interactor_->getNextStep();
  // The continue event is tracked after the interactor call, whereas back tracks its event before
  // popping.
  analytics_->track(continueTappedEvent);
}

void PANYView::backTapped() {
  analytics_->track(backTappedEvent);
  router_->pop();
}

}  // namespace tivaro
