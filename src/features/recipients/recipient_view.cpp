/*
 * Builds the recipient form screen from its view model and sends the sender's actions on to the
 * interactor, the router and analytics. The constructor subscribes to the published fields that
 * body reads, so any change the presenter makes redraws the screen. Continue and the error
 * banner's button both go through submit, which validates the form in place before asking the
 * interactor to save. A new nextStep is handed to the router, and Back pops the screen.
 */
#include "features/recipients/recipient_view.hpp"

#include <utility>

#include "core/localization.hpp"
#include "features/recipients/recipient_form.hpp"
#include "forms/fields/dynamic_form_view.hpp"
#include "ui/card_view.hpp"
#include "ui/color_role.hpp"
#include "ui/disclaimer_view.hpp"
#include "ui/error_banner.hpp"
#include "ui/loading_views.hpp"
#include "ui/primary_button.hpp"
#include "ui/pushed_screen_chrome.hpp"
#include "ui/text_styles.hpp"

namespace tivaro {

using namespace platform;

namespace {

// The connection state in force (the shared observer outside tests).
}  // namespace

RecipientView::RecipientView(std::shared_ptr<TivaroRouter> router, RecipientDismissAction onDismiss,
                             std::shared_ptr<RecipientBusinessLogic> interactor)
    : viewModel_(std::make_shared<RecipientViewModel>()),
      interactor_(std::move(interactor)),
      router_(std::move(router)),
      onDismiss_(std::move(onDismiss)) {
  const auto& vm = *viewModel_;
  // isCreating is left out of this list because body never reads it, so flipping it causes no
  // redraw.
  watch(vm.error, vm.isLoading, vm.fields, vm.country, vm.nextStep);
}

void RecipientView::loadData() {
  if (interactor_) interactor_->loadFields();
}

Node RecipientView::body() {
  const auto& vm = viewModel_;
  std::vector<Node> card{
      Embed<ErrorBanner>(bind(vm->error), false, [this] { errorActionTapped(); }, true, ViewColor(ColorRole::danger),
                         Edge::top, currentConnection())
          .accessibilityIdentifier("recipientErrorBanner"),
      TitleScreenText(localizedString("tvk_enter_recipient_details"))
          .foreground(ColorRole::text)
          .frame({.maxWidth = infinity, .alignment = Alignment::leading}),
      BodyText(localizedString("tvk_enter_details_for_easy_transfers"))
          .foreground(ColorRole::textSecondary)
          .frame({.maxWidth = infinity, .alignment = Alignment::leading}),
  };
  // Until the presenter sets a country, the card holds only the banner, the title and the
  // subtitle.
  if (const auto& country = vm->country.get()) {
    // The negative bottom padding takes 24 points off the space below the form inside the card.
    card.push_back(Embed<DynamicFormView>(bind(vm->fields), bind(vm->isLoading), *country, currentConnection())
                       .padding(Edge::bottom, -24));
  }

  // Giving the stack a minimum height equal to the visible height lets the Spacer push Continue
  // and the disclaimer to the bottom when the form is short. A taller form makes the whole stack
  // scroll.
  Node page = GeometryReader([this, card = std::move(card)](GeometryProxy geometry) {
    return ScrollView(VStack({.alignment = HAlign::leading, .spacing = 0},
                             {
                                 CardView(VStack({.alignment = HAlign::leading, .spacing = 16}, card)),
                                 Spacer(),
                                 PrimaryButton(currentConnection(), Binding<bool>::constant(false), [this] { continueTapped(); },
                                               localizedString("tvk_continue_button"))
                                     .body()
                                     .accessibilityIdentifier("recipientViewButtonContinue")
                                     .padding(Edge::top, 24)
                                     .padding(Edge::horizontal, 16),
                                 DisclaimerView(localizedString("tvk_recipient_details_review_disclaimer")),
                             })
                          .frame({.minHeight = geometry.size.height}),
                      Axis::vertical, true);
  });

  return pushedScreenChrome(std::move(page), currentConnection(), [this] { backTapped(); },
                            {.backIdentifier = "recipientBackButton"})
      .onChange(vm->nextStep.get(), [vm, router = router_](const StateStep&) {
        // The closure captures the view model's shared pointer rather than this view. Without a
        // router the new step is ignored.
        if (router) pushPendingStep(vm->nextStep, *router);
      })
      .onAppear([analytics = analytics_.wrappedValue()] { analytics->track(viewedEvent); })
      .overlay(vm->isLoading.get() ? LoadingStateView() : EmptyView())
      .accessibilityIdentifier("recipientView");
}

void RecipientView::continueTapped() {
  analytics_->track(continueTappedEvent);
  // A second tap while a save is under way, or after one has succeeded, is tracked and then
  // dropped. submit clears the flag again when validation fails.
  if (viewModel_->isCreating.get()) return;
  viewModel_->isCreating = true;
  submit();
}

void RecipientView::errorActionTapped() {
  analytics_->track(errorActionTappedEvent);
  // This path does not check or set isCreating, so it can resend while a save is pending.
  submit();
}

void RecipientView::backTapped() {
  analytics_->track(backTappedEvent);
  if (router_) router_->pop();
}

void RecipientView::submit() {
  // Closes the keyboard before validation.
  if (const auto& hideKeyboard = environment().hideKeyboard) hideKeyboard();
  // With an invalid form, isCreating is reset so that the next Continue tap is accepted again.
  if (!viewModel_->validateFields()) {
    viewModel_->isCreating = false;
    return;
  }
  if (interactor_) interactor_->saveRecipient(viewModel_->fields.get());
}

}  // namespace tivaro
