/*
 * Builds the transfer review screen from its view model and handles its taps. `body` stacks the
 * header and the scroll area, which holds the warning, the section cards, the send button and the
 * legal footer. While a submission runs, and the quote has not changed, a full-screen progress
 * cover is layered on top. A send goes `continueTapped` → `sendTransfer` → the interactor's
 * `submitTransfer`. The screen reacts to two writes from the other side: when `isTransferFinished`
 * turns true the progress view is asked to finish, and when `nextStep` is set the router pushes
 * that step.
 */
#include "features/review/transfer_review_view.hpp"

#include <utility>
#include <vector>

#include "core/localization.hpp"
#include "features/review/quote_changed_view.hpp"
#include "features/review/terms_sheet_view.hpp"
#include "features/review/transfer_review_politics_view.hpp"
#include "flow/inject.hpp"
#include "services/tracker_manager.hpp"
#include "ui/card_view.hpp"
#include "ui/color_role.hpp"
#include "ui/disclaimer_view.hpp"
#include "ui/error_banner.hpp"
#include "ui/inline_alert.hpp"
#include "ui/loading_views.hpp"
#include "ui/main_screen.hpp"
#include "ui/primary_button.hpp"
#include "ui/pushed_screen_chrome.hpp"
#include "ui/text_styles.hpp"

namespace tivaro {

using namespace platform;

namespace {

// The connection state in force (the shared observer outside tests).
std::shared_ptr<TransferReviewLoading> newProgressView() {
  // Each call makes a new progress view with its own view model, so a new submission never carries
  // over the state of the previous one.
  return std::make_shared<TransferReviewLoading>(std::make_shared<TransferReviewLoadingViewModel>());
}

}  // namespace

TransferReviewView::TransferReviewView(std::shared_ptr<TivaroRouter> router,
                                       std::shared_ptr<TransferReviewBusinessLogic> interactor)
    : TransferReviewSections(nullptr, Inject<TivaroFlowState>().wrappedValue(),
                             Inject<Analytics>().wrappedValue()->tracker()),
      viewModel_(std::make_shared<TransferReviewViewModel>()),
      router_(std::move(router)) {
  // Until this assignment the sections would read a null `viewState`.
  viewState = viewModel_;
  this->interactor = std::move(interactor);
  loadingView_.set(newProgressView());
  const auto& vm = *viewModel_;
  // The screen re-renders when any of these properties publishes; `error` lives in the view-model
  // base, not in the view state.
  watch(vm.error, vm.isLoading, vm.tryAgainError, vm.receiveCurrencyISO3Code, vm.account, vm.cashPickup,
        vm.transferFields, vm.fieldsValue, vm.quoteChanged, vm.isCreating, vm.backButtonIsDisabled,
        vm.isTransferLoading, vm.isTransferFinished, vm.quote, vm.senderAccount, vm.nextStep);
}

void TransferReviewView::loadData() {
  // The quote is copied before the interactor runs, so the amount cards have it even before
  // anything is presented; the quote-changed alert repeats the request with `true`.
  viewModel_->quote = appFlowState->quote;
  if (interactor) interactor->prepareReview(false);
}

void TransferReviewView::track(const char* event) const { tracker->track(event); }

Node TransferReviewView::body() {
  const auto& vm = viewModel_;
  Node content = VStack({.alignment = HAlign::center, .spacing = 0}, {header(), scrollArea()})
                     .onAppear([this] {
                       // `onAppear` can fire again, for example on returning from a pushed step,
                       // but the viewed event is tracked once per view state.
                       if (viewed_.get()) return;
                       track(viewedEvent);
                       viewed_.set(true);
                     })
                     .onChange(vm->nextStep.get(), [this](const StateStep& step) {
                       // The reset below publishes `undefined` again; this check keeps that reset
                       // from causing a second push.
                       if (step.caseName() == "undefined") return;
                       router_->push(viewModel_->nextStep.get());
                       viewModel_->nextStep = StateStep::undefined();
                     });

  std::vector<Node> layers{std::move(content)};
  // When the quote has changed, the changed-quote alert is shown instead, so the cover stays off
  // even if a submission is flagged as running.
  if (vm->isTransferLoading.get() && !vm->quoteChanged.get()) {
    // The main screen's size as read once for the process, not the host's current size.
    layers.push_back(Node(loadingView_.get())
                         .frame(mainScreenWidth(), mainScreenHeight())
                         .ignoresSafeArea()
                         .identity(loadingGeneration_.get())
                         .accessibilityIdentifier("transferProgressCover"));
  }

  Node screen = ZStack({.alignment = Alignment::bottom}, std::move(layers))
                    .sheet(bind(showSheet_), [this] {
                      return Embed<TermsSheetView>(bind(showingSheet_), [this] { legalSheetDismissed(); });
                    })
                    .disabled(vm->isLoading.get() || vm->isTransferLoading.get());
  // While a transfer is submitted, the progress screen shows without the bar.
  return pushedScreenChrome(std::move(screen), currentConnection(), [this] { back(); },
                            {.barHidden = vm->isTransferLoading.get(),
                             .backDisabled = vm->backButtonIsDisabled.get(),
                             .backIdentifier = "transferReviewBackButton"})
      .overlay(vm->isLoading.get() ? LoadingStateView() : EmptyView())
      .onChange(vm->isTransferFinished.get(),
                [this](bool finished) {
                  // Only the change to true acts; `sendTransfer` resets the flag to false first,
                  // so each outcome counts as a change.
                  if (finished) loadingView_.get()->finishLoading(viewModel_, interactor);
                })
      .accessibilityIdentifier("transferReviewScreen");
}

Node TransferReviewView::header() {
  return CardView(VStack({.alignment = HAlign::center},
                         {
                             TitleScreenText(localizedString("tvk_review_transfer"))
                                 .foreground(ColorRole::text)
                                 .frame({.maxWidth = infinity, .alignment = Alignment::leading}),
                             Embed<ErrorBanner>(bind(viewModel_->error), false, [this] { errorActionTapped(); },
                                                viewModel_->tryAgainError.get(), ViewColor(ColorRole::danger),
                                                Edge::top, currentConnection())
                                 .accessibilityIdentifier("errorView"),
                         }))
      .padding(Edge::bottom, -8);
}

Node TransferReviewView::scrollArea() {
  return ScrollReader([this](ScrollProxy proxy) {
    return ScrollView(VStack({
                          warningSection(),
                          VStack({.alignment = HAlign::center, .spacing = 0},
                                 {youPayCard(), recipientGetsCard(), detailsSection()})
                              .padding(Edge::top, 16),
                          sendButton(),
                          legalFooter(),
                      }),
                      Axis::vertical, true)
        .onChange(viewModel_->quoteChanged.get(), [proxy](bool changed) {
          // This targets the identifier of the warning alert, bringing the changed-quote alert
          // under it into view.
          if (changed) proxy.scrollTo("warningHeaderView");
        });
  });
}

Node TransferReviewView::warningSection() {
  std::vector<Node> items{AlertView({.title = localizedString("tvk_recipient_trust_disclaimer"),
                                     .message = localizedString("tvk_identity_fraud_disclaimer"),
                                     .type = AlertType::neutral})
                              .accessibilityIdentifier("warningHeaderView")};
  if (viewModel_->quoteChanged.get()) {
    items.push_back(Embed<QuoteChangedView>(
        [this] {
          if (interactor) interactor->prepareReview(true);
        },
        [this] { router_->popTo(StateStep::startTransfer()); }, tracker));
  }
  return CardView(VStack({.alignment = HAlign::center, .spacing = 32}, std::move(items))).padding(Edge::bottom, -8);
}

Node TransferReviewView::sendButton() {
  // With a changed quote, sending is dimmed and disabled until the review is prepared again
  // through the alert.
  const bool changed = viewModel_->quoteChanged.get();
  return PrimaryButton(currentConnection(), Binding<bool>::constant(false), [this] { continueTapped(); },
                       localizedString("tvk_send_transfer"))
      .body()
      .accessibilityIdentifier("sendTransferButton")
      .padding(Edge::top, 24)
      .padding(Edge::bottom, 16)
      .padding(Edge::horizontal, 16)
      .opacity(changed ? 0.3 : 1)
      .disabled(changed);
}

Node TransferReviewView::legalFooter() {
  const auto& quote = viewModel_->quote.get();
  return VStack({.alignment = HAlign::leading},
                {
                    Embed<TransferReviewPoliticsView>([this](TermsSheet sheet) { legalLinkTapped(sheet); }),
                    DisclaimerView(localizedString("tvk_home_page_disclaimer_dedidur_ostlyne")).padding(Edge::bottom, -16),
                    HStack({.alignment = VAlign::top, .spacing = 0},
                           {BodySmallText(localizedString("tvk_transfer_availability_date_iOS",
                                                          {quote ? quote->deliveryTimeText() : std::string()}))
                                .foreground(ColorRole::textSecondary)})
                        .fixedSize(false, true)
                        .padding(Edge::horizontal, 18)
                        .padding(Edge::vertical, 16),
                })
      .frame({.maxWidth = infinity, .alignment = Alignment::leading});
}

void TransferReviewView::back() {
  track(backTappedEvent);
  router_->pop();
}

void TransferReviewView::continueTapped() {
  track(continueTappedEvent);
  // The event is tracked even for an ignored tap; `isCreating` is not cleared here, so further
  // taps do nothing until another part clears it.
  if (viewModel_->isCreating.get()) return;
  viewModel_->isCreating = true;
  viewModel_->backButtonIsDisabled = true;
  sendTransfer();
}

void TransferReviewView::sendTransfer() {
  // The environment may have no keyboard hook; then this step is skipped.
  if (const auto& hide = environment().hideKeyboard) hide();
  // Cleared before submitting, so the interactor's later true is seen as a change by `body`.
  viewModel_->isTransferFinished = false;
  loadingView_.set(newProgressView());
  loadingGeneration_.set(loadingGeneration_.get() + 1);
  if (interactor) interactor->submitTransfer(viewModel_->transferFields.get());
}

// With no error shown, the button just retries. Otherwise back navigation is enabled again and the
// error decides: identity verification resets the router, a network error is only tracked, and any
// other error retries the submission.
void TransferReviewView::errorActionTapped() {
  const auto error = viewModel_->error.get();
  if (!error) {
    track(errorActionTappedEvent);
    sendTransfer();
    return;
  }
  viewModel_->backButtonIsDisabled = false;
  if (error->error.code == "IdentityVerificationRequired") {
    track(errorKycActionTappedEvent);
    router_->reset();
  } else if (error->error.message == localizedString("tvk_network_error")) {
    track(errorNetworkActionTappedEvent);
  } else {
    track(errorActionTappedEvent);
    sendTransfer();
  }
}

void TransferReviewView::legalLinkTapped(TermsSheet sheet) {
  if (sheet == TermsSheet::terms) track(termsTappedEvent);
  if (sheet == TermsSheet::privacy) track(privacyTappedEvent);
  // The sheet kind is set before the sheet opens, so the terms sheet is built for the right
  // document.
  showingSheet_.set(sheet);
  showSheet_.set(true);
}

void TransferReviewView::legalSheetDismissed() {
  if (showingSheet_.get() == TermsSheet::terms) track(termsClosedEvent);
  if (showingSheet_.get() == TermsSheet::privacy) track(privacyClosedEvent);
  showSheet_.set(false);
  // This reset keeps a later dismissal from tracking a close event for a sheet that is no longer
  // shown.
  showingSheet_.set(TermsSheet::none);
}

}  // namespace tivaro
