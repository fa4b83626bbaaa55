/*
 * Draws the missing recipient information screen from its view model and turns taps into
 * interactor calls and navigation. The constructor watches the error, the loading flag, the
 * fields, the country and the next step, so each presenter write redraws the screen. A next step
 * set by the interactor is pushed through the router. Continue and the error banner's action run
 * the same validated submit. Going back hands the current recipient to onDismiss before popping.
 */
#include "features/recipients/recipient_missing_view.hpp"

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

RecipientMissingView::RecipientMissingView(std::shared_ptr<TivaroRouter> router, RecipientDismissAction onDismiss,
                                           std::shared_ptr<RecipientMissingBusinessLogic> interactor)
    : viewModel_(std::make_shared<RecipientMissingViewModel>()),
      interactor_(std::move(interactor)),
      router_(std::move(router)),
      onDismiss_(std::move(onDismiss)) {
  const auto& vm = *viewModel_;
  watch(vm.error, vm.isLoading, vm.fields, vm.country, vm.nextStep);
}

void RecipientMissingView::loadData() {
  analytics_->track(viewedEvent);
  if (interactor_) interactor_->loadFields();
}

Node RecipientMissingView::body() {
  const auto& vm = viewModel_;
  // The geometry gives the scroll content at least the screen's height, so the Spacer pushes
  // Continue and the review notice down when the form is short, while a long form scrolls them
  // along.
  Node page = GeometryReader([this](GeometryProxy geometry) {
    return ScrollView(VStack({.alignment = HAlign::center, .spacing = 0},
                             {
                                 header(),
                                 formCard(),
                                 Spacer(),
                                 PrimaryButton(currentConnection(), Binding<bool>::constant(false), [this] { continueTapped(); },
                                               localizedString("tvk_continue_button"))
                                     .body()
                                     .accessibilityIdentifier("recipientMissingButtonContinue")
                                     .padding(Edge::top, 16)
                                     .padding(Edge::horizontal, 16),
                                 DisclaimerView(localizedString("tvk_details_review")),
                             })
                          .frame({.minHeight = geometry.size.height}),
                      Axis::vertical, true);
  });

  // The overlay follows isLoading at each redraw, and onChange runs handleNextStep whenever
  // nextStep takes a new value.
  return pushedScreenChrome(ZStack({.alignment = Alignment::bottom}, {std::move(page)}), currentConnection(),
                            [this] { backTapped(); },
                            {.inlineTitle = false, .backIdentifier = "recipientMissingBackButton"})
      .overlay(vm->isLoading.get() ? LoadingStateView() : EmptyView())
      .onChange(vm->nextStep.get(), [this](const StateStep& step) { handleNextStep(step); })
      .accessibilityIdentifier("recipientMissingView");
}

Node RecipientMissingView::header() {
  // Until the country arrives, the explanation names an empty country and the form card stays
  // empty.
  const auto& country = viewModel_->country.get();
  return VStack({.alignment = HAlign::leading},
                {
                    Embed<ErrorBanner>(bind(viewModel_->error), false, [this] { errorActionTapped(); }, true,
                                       ViewColor(ColorRole::danger), Edge::top, currentConnection())
                        .accessibilityIdentifier("recipientMissingErrorBanner"),
                    PageHeader(localizedString("tvk_additional_information")).foreground(ColorRole::text),
                    BodyText(localizedString("tvk_additional_information_description", {country ? country->name : ""}))
                        .foreground(ColorRole::text)
                        .frame({.maxWidth = infinity, .alignment = Alignment::leading})
                        .padding(Edge::top, 16)
                        .accessibilityIdentifier("recipientMissingDescription"),
                })
      .padding(Edge::all, 16)
      .frame({.maxWidth = infinity, .alignment = Alignment::leading})
      .background(ColorRole::foreground, {.ignoresSafeAreaEdges = Edge::all});
}

Node RecipientMissingView::formCard() {
  const auto& vm = viewModel_;
  std::vector<Node> form;
  // The form waits for the country, which DynamicFormView takes. Its fields are bound, so edits
  // write back into the view model that submit reads.
  if (const auto& country = vm->country.get()) {
    form.push_back(Embed<DynamicFormView>(bind(vm->fields), bind(vm->isLoading), *country, currentConnection()));
  }
  return CardView(VStack({.alignment = HAlign::leading}, std::move(form)).padding(Edge::bottom, -16));
}

void RecipientMissingView::continueTapped() {
  analytics_->track(continueTappedEvent);
  submit();
}

void RecipientMissingView::errorActionTapped() {
  analytics_->track(errorActionTappedEvent);
  // The error banner's action retries with the form's current values, through the same validation
  // as Continue.
  submit();
}

void RecipientMissingView::submit() {
  // The keyboard closes first, so it closes even when validation stops the submit.
  hideKeyboard();
  if (!viewModel_->validateFields()) return;
  if (interactor_) interactor_->updateRecipient(viewModel_->fields.get());
}

void RecipientMissingView::backTapped() {
  analytics_->track(backTappedEvent);
  hideKeyboard();
  if (onDismiss_) {
    if (interactor_) {
      // After a successful update this is the updated recipient; otherwise it is the one the
      // screen opened with.
      onDismiss_(interactor_->recipient(), interactor_->account());
    } else {
      onDismiss_(std::nullopt, std::nullopt);
    }
  }
  // The screen pops even when there is no dismiss action.
  if (router_) router_->pop();
}

void RecipientMissingView::handleNextStep(const StateStep&) {
  // The passed step is not used: pushPendingStep reads the view model's nextStep itself.
  if (router_) pushPendingStep(viewModel_->nextStep, *router_);
}

void RecipientMissingView::hideKeyboard() const {
  // Without a hide-keyboard hook in the environment this does nothing.
  if (const auto& hide = environment().hideKeyboard) hide();
}

}  // namespace tivaro
