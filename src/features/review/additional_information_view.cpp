/*
 * Builds the screen's node tree from the view model and turns taps into interactor and router
 * calls. The constructor watches the published values so that the body is rebuilt when any of them
 * changes. The body takes the destination country from the account and the message and form
 * bindings from the view model. Continue passes through a guard flag, validation, the interactor's
 * save and a push of the review step, and back clears the stored values before popping.
 */
#include "features/review/additional_information_view.hpp"

#include <utility>

#include "core/localization.hpp"
#include "forms/fields/dynamic_form_view.hpp"
#include "model/country.hpp"
#include "ui/card_view.hpp"
#include "ui/color_role.hpp"
#include "ui/loading_views.hpp"
#include "ui/primary_button.hpp"
#include "ui/pushed_screen_chrome.hpp"
#include "ui/text_styles.hpp"

namespace tivaro {

using namespace platform;

AdditionalInformationView::AdditionalInformationView()
    : viewModel_(std::make_shared<AdditionalInformationViewModel>()) {
  const auto& vm = *viewModel_;
  // Only these five values cause a rebuild of the body; backButtonIsDisabled is not watched.
  watch(vm.transferFields, vm.recipient, vm.account, vm.isLoading, vm.isCreating);
}

void AdditionalInformationView::loadData() {
  if (interactor_) interactor_->loadFields();
}

Node AdditionalInformationView::body() {
  const auto& vm = viewModel_;
  const auto& account = vm->account.get();
  // Without an account, or with an account that has no destination code, the form gets the country
  // for an empty code.
  const Country country = Country::localized(account ? account->dstCountryIso3Code.value_or("") : "");
  Node card = CardView(VStack(
      {.spacing = 0},
      {
          TitleScreenText(localizedString("tvk_additional_information"))
              .foreground(ColorRole::text)
              .frame({.maxWidth = infinity, .alignment = Alignment::leading}),
          BodyText(vm->informationMessage())
              .foreground(ColorRole::textSecondary)
              .frame({.maxWidth = infinity, .alignment = Alignment::topLeading})
              .padding(Edge::top, 16)
              .accessibilityIdentifier("additionalInformationMessage"),
          ScrollView(VStack({.spacing = 16}, {Embed<DynamicFormView>(bind(vm->transferFields), bind(vm->isLoading),
                                                                      country, currentConnection())}),
                     Axis::vertical, true),
      }));
  Node page = VStack({.alignment = HAlign::center, .spacing = 0},
                     {
                         std::move(card),
                         Spacer(),
                         PrimaryButton(currentConnection(), Binding<bool>::constant(false),
                                       [this] { continueTapped(); }, localizedString("tvk_continue_button"))
                             .body()
                             .accessibilityIdentifier("continueButton")
                             .padding(Edge::top, 12)
                             .padding(Edge::bottom, 16)
                             .padding(Edge::horizontal, 16),
                     });
  // The loading overlay covers the whole page while isLoading is true, and the viewed event is
  // tracked from a task that captures the Analytics object, not this view.
  return pushedScreenChrome(std::move(page), currentConnection(), [this] { backTapped(); },
                            {.backIdentifier = "additionalInformationBackButton"})
      .overlay(vm->isLoading.get() ? LoadingStateView() : EmptyView())
      .task([analytics = analytics_.wrappedValue()] { analytics->track(viewedEvent); })
      .accessibilityIdentifier("additionalInformationScreen");
}

void AdditionalInformationView::continueTapped() {
  // A second tap while isCreating is set returns before tracking, so a double tap is neither
  // counted nor submitted twice.
  if (viewModel_->isCreating.get()) return;
  analytics_->track(continueTappedEvent);
  viewModel_->isCreating = true;
  submitFields();
}

void AdditionalInformationView::submitFields() {
  if (const auto& hide = environment().hideKeyboard) hide();
  const bool valid = viewModel_->validateFields();
  // isCreating is cleared before the validity check, so a failed validation leaves Continue usable
  // again.
  viewModel_->isCreating = false;
  if (!valid) return;
  // The values are stored in the flow state before the review step is pushed.
  if (interactor_) interactor_->saveFields(viewModel_->transferFields.get());
  router_->push(StateStep::review());
}

void AdditionalInformationView::backTapped() {
  analytics_->track(backTappedEvent);
  // Clearing the values means a later load of this screen builds a new form from the set instead
  // of showing the old entries.
  if (interactor_) interactor_->clearFields();
  router_->pop();
}

}  // namespace tivaro
