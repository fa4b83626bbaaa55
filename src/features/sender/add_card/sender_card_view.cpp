#include "features/sender/add_card/sender_card_view.hpp"

#include <utility>

#include "features/sender/add_card/sender_card_page.hpp"
#include "ui/back_button.hpp"
#include "ui/color_role.hpp"

namespace tivaro {

using namespace platform;

SenderCardView::SenderCardView() { watch(viewModel_->nextStep); }

void SenderCardView::appeared() {
  viewModel_->setApplication(environment().application);
  analytics_->track("SenderCardCreation - Viewed");
  analytics_->track(viewModel_->state->card.get() ? "SenderCardCreation - Preview Viewed"
                                                   : "SenderCardCreation - Card iFrame Loaded");
  viewModel_->createSession();
}

void SenderCardView::stepChanged(const StateStep& step) {
  if (step.kind() == StateStep::Kind::undefined) return;
  router_->push(step);
  viewModel_->nextStep = StateStep::undefined();
}

void SenderCardView::backTapped() {
  analytics_->track("SenderCardCreation - Back Tapped");
  router_->pop();
}

Node SenderCardView::body() {
  auto vm = viewModel_;
  auto analytics = analytics_.wrappedValue();
  // The dismiss action of where the screen is shown, read when the action runs.
  auto dismiss = [this] { return environment().dismiss; };
  SenderCardPage::Actions actions{
      .onContinue =
          [vm, analytics, dismiss] {
            analytics->track("SenderCardCreation - Continue Tapped");
            vm->continueWithAccount(std::nullopt, dismiss());
          },
      .onCreate =
          [vm, analytics, dismiss] {
            analytics->track("SenderCardCreation - Continue Tapped");
            vm->createAccount(dismiss());
          },
      .onEdit =
          [vm, analytics] {
            analytics->track("SenderCardCreation - Edit Tapped");
            vm->editCard();
          },
      .onRefresh =
          [vm, analytics] {
            analytics->track("SenderCardCreation - Refresh Tapped");
            vm->refreshSession();
          },
  };
  const ConnectionObserver& connection = *ViewModelEnvironment{}.resolved().connection;
  return GeometryReader([vm, actions](GeometryProxy geometry) {
           return ScrollView(VStack({Embed<SenderCardPage>(vm->state, geometry.size, actions)}), Axis::vertical, true);
         })
      .onChange(viewModel_->nextStep.get(), [this](const StateStep& step) { stepChanged(step); })
      .onAppear([this] { appeared(); })
      .navigationTitle("")
      .background(ColorRole::background, {.ignoresSafeAreaEdges = Edge::all})
      .accessibilityIdentifier("senderCardScreen")
      .navigationBarBackButtonHidden()
      .onDisappear([vm] { vm->stopPolling(); })
      .toolbarItem(ToolbarPlacement::leading,
                   BackButton(connection, [this] { backTapped(); }, Binding<bool>::constant(false)));
}

}  // namespace tivaro
