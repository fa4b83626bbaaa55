/*
 * Shows the funding-card list inside the pushed-screen chrome and wires it to its view model. Each
 * page handler tracks its analytics event, then calls the view model, and each appearance tracks
 * the viewed event and reloads the cards. Navigation goes through the view model's `nextStep`: an
 * action publishes a step, `onChange` hands it to `stepChanged`, which pushes it on the router and
 * resets the step to undefined.
 */
#include "features/sender/funding_cards/sender_accounts_view.hpp"

#include <utility>

#include "features/sender/funding_cards/sender_accounts_page.hpp"
#include "ui/color_role.hpp"
#include "ui/pushed_screen_chrome.hpp"

namespace tivaro {

using namespace platform;

namespace {

AnalyticsProperties cardIdProperty(const std::string& accountId) { return {{"card_id", accountId}}; }

}  // namespace

SenderAccountsView::SenderAccountsView(bool isPreview) : viewModel_(makeViewModel(isPreview)) {
  // Re-renders the body when the view model publishes a new step, so the `onChange` below sees it.
  watch(viewModel_->nextStep);
}

std::shared_ptr<SenderAccountsViewModel> SenderAccountsView::makeViewModel(bool isPreview) {
  return std::make_shared<SenderAccountsViewModel>(isPreview);
}

void SenderAccountsView::appeared() {
  analytics_->track(viewModel_->viewedAction());
  viewModel_->fetchCards();
}

void SenderAccountsView::stepChanged(const StateStep& step) {
  // The reset below also publishes a change, to undefined; this check keeps that change from
  // pushing anything.
  if (step.kind() == StateStep::Kind::undefined) return;
  router_->push(step);
  // Resetting lets the same step be published and pushed again later, e.g. a second tap on the
  // add-card row after coming back.
  viewModel_->nextStep = StateStep::undefined();
}

void SenderAccountsView::backTapped() {
  analytics_->track(viewModel_->backTappedAction());
  router_->pop();
}

Node SenderAccountsView::body() {
  auto vm = viewModel_;
  auto analytics = analytics_.wrappedValue();
  SenderAccountsPage::Handlers handlers{
      .onSelectCard =
          [vm, analytics](const SenderAccount& card) {
            analytics->track(vm->cardSelectedAction(), cardIdProperty(card.accountId));
            vm->cardTapped(card);
          },
      .onAddCard =
          [vm, analytics] {
            analytics->track(vm->addCardTappedAction());
            vm->addCardTapped();
          },
      .onDeleteCard =
          [vm, analytics] {
            const auto& details = vm->state->details.get();
            // With no card in `details` the event still goes out, with an empty card id.
            analytics->track(vm->cardDeletedAction(), cardIdProperty(details ? details->accountId : std::string()));
            vm->deleteCard();
          },
      .onOpenModal = [vm, analytics] { analytics->track(vm->cardDetailsViewedAction()); },
      .onCloseModal =
          [vm, analytics] {
            analytics->track(vm->cardDetailsHiddenAction());
            vm->closeDetails();
          },
  };
  const ConnectionObserver& connection = *ViewModelEnvironment{}.resolved().connection;
  Node page = GeometryReader([vm, handlers, this](GeometryProxy geometry) {
    // The stack is at least as tall as the visible area, so the Spacer keeps the page at the top
    // while a short list still fills the screen.
    return ScrollView(VStack({Embed<SenderAccountsPage>(vm->state, handlers, geometry.size), Spacer()})
                          .frame({.minHeight = geometry.size.height}),
                      Axis::vertical, true)
        .onAppear([this] { appeared(); })
        .background(ColorRole::background, {.ignoresSafeAreaEdges = Edge::all});
  });
  // The scroll view paints the background.
  return pushedScreenChrome(
             std::move(page).onChange(viewModel_->nextStep.get(), [this](const StateStep& step) { stepChanged(step); }),
             connection, [this] { backTapped(); }, {.background = std::nullopt})
      .accessibilityIdentifier("senderAccountsScreen");
}

}  // namespace tivaro
