/*
 * Draws the transfer-details screen from a view model that the interactor and presenter fill, and
 * redraws when any watched value changes. body() adds the chrome, the loading overlay and step
 * navigation, while content() picks the error block, the sections or nothing. The sections rebuild
 * their rows from the shown transfer on each draw and keep copies in the view model. Taps are
 * tracked in analytics before they act on the router or the interactor, and configure() wires the
 * scene and starts the first load.
 */
#include "features/home/details_of_transfer_view.hpp"

#include <utility>
#include <vector>

#include "core/localization.hpp"
#include "flow/inject.hpp"
#include "flow/tivaro_router.hpp"
#include "features/home/date_available_note.hpp"
#include "features/home/details_of_transfer_rows.hpp"
#include "features/home/details_of_transfer_view_presenter.hpp"
#include "features/sender/funding_cards/card_detail_rows.hpp"
#include "ui/card_view.hpp"
#include "ui/color_role.hpp"
#include "ui/inline_alert.hpp"
#include "ui/loading_views.hpp"
#include "ui/pushed_screen_chrome.hpp"
#include "ui/secondary_button.hpp"
#include "ui/text_styles.hpp"

namespace tivaro {

using namespace platform;

// The connection observer is taken from the resolved environment once, at construction, and kept
// as a pointer for the chrome and the receipt button.
DetailsOfTransferView::DetailsOfTransferView(std::shared_ptr<DetailsOfTransferViewModel> viewModel,
                                             std::shared_ptr<TivaroRouter> router, std::shared_ptr<Analytics> analytics)
    : viewModel_(std::move(viewModel)),
      router_(std::move(router)),
      analytics_(analytics ? std::move(analytics) : Inject<Analytics>().wrappedValue()),
      connection_(ViewModelEnvironment{}.resolved().connection) {
  // Watching these values lets the overlay, the content and navigation follow the model as the
  // interactor and presenter change it.
  watch(viewModel_->transfer, viewModel_->senderAccount, viewModel_->isLoading, viewModel_->nextStep,
        viewModel_->error);
}

void DetailsOfTransferView::loadData() {
  analytics_->track("TransferDetails - Viewed");
  if (interactor) interactor->loadTransfer();
}

void DetailsOfTransferView::backTapped() {
  analytics_->track("TransferDetails - Back Tapped");
  // An empty step stack marks the root of a one-transfer launch; if no closeAction is set there,
  // it still pops.
  if (router_->stepsStack().empty() && closeAction) {
    closeAction();
    return;
  }
  router_->pop();
}

void DetailsOfTransferView::tryAgainTapped() {
  analytics_->track("TransferDetails - Done Tapped");
  router_->pop();
  if (interactor) interactor->loadTransfer();
}

void DetailsOfTransferView::receiptTapped() {
  analytics_->track("TransferDetails - Receipt Tapped");
  if (interactor) interactor->openReceipt();
}

Node DetailsOfTransferView::body() {
  const auto& vm = viewModel_;
  Node title = CardView(VStack({.alignment = HAlign::center, .spacing = 0},
                               {TitleScreenText(localizedString("tvk_transfer_details"))
                                    .foreground(ColorRole::text)
                                    .frame({.maxWidth = infinity, .alignment = Alignment::leading})}));

  Node screen = VStack({.alignment = HAlign::leading, .spacing = 0},
                       {std::move(title), ScrollView(content(), Axis::vertical, true)});

  // On each appearance the interactor restyles the navigation bar, but only when the environment
  // has an application.
  auto appeared = [this] {
    if (interactor && environment().application) interactor->applyNavigationBarStyle(*environment().application);
  };
  // A step is pushed once, then the model's step is reset to undefined so the same step can
  // trigger a push again; that change back to undefined reaches this handler and stops at the
  // first check.
  auto stepChanged = [this](const StateStep& step) {
    if (step.kind() == StateStep::Kind::undefined) return;
    router_->push(viewModel_->nextStep.get());
    viewModel_->nextStep = StateStep::undefined();
  };

  // The loading overlay sits over the whole chrome, back button included, while isLoading is true.
  return pushedScreenChrome(ZStack({std::move(screen)}).accessibilityIdentifier("detailsOfTransferView"), *connection_,
                            [this] { backTapped(); }, {.backIdentifier = "detailsOfTransferViewBackButton"})
      .overlay(vm->isLoading.get() ? LoadingStateView() : EmptyView())
      .onAppear(std::move(appeared))
      .onChange(vm->nextStep.get(), std::move(stepChanged));
}

Node DetailsOfTransferView::content() {
  // An error takes precedence over a loaded transfer, so a failed reload hides sections already
  // shown.
  if (viewModel_->error.get()) return errorBlock();
  if (viewModel_->transfer.get()) return detailSections();
  return EmptyView();
}

Node DetailsOfTransferView::errorBlock() {
  Node retry = Button([this] { tryAgainTapped(); },
                      BodySmallImportantUnderlineText(localizedString("tvk_try_again_lower_case")).foreground(ColorRole::text))
                   .accessibilityIdentifier("detailsOfTransferViewTryAgainButton");
  // The sentence is split so only the try-again part is a link: the plain please text and a space,
  // then the underlined button.
  Node actions = VStack({.alignment = HAlign::leading, .spacing = 6},
                        {
                            BodySmallText(localizedString("tvk_unable_to_load_transfer")).foreground(ColorRole::text),
                            HStack({.alignment = VAlign::center, .spacing = 0},
                                   {BodySmallText(localizedString("tvk_please") + " ").foreground(ColorRole::text),
                                    std::move(retry)}),
                        });
  return AlertView({.type = AlertType::danger, .actions = std::move(actions)})
      .padding()
      .accessibilityIdentifier("detailsOfTransferViewError");
}

Node DetailsOfTransferView::detailSections() {
  // The payment rows sit in a card without a header, the payment-method card appears only with a
  // sender account, and a spacer separates the sections from the receipt footer.
  std::vector<Node> blocks;
  blocks.push_back(CardView(VStack({.alignment = HAlign::center, .spacing = 8}, {paymentRows()})));
  blocks.push_back(detailSection("tvk_recipient_details_header", recipientRows()));
  blocks.push_back(detailSection("tvk_delivery_details", deliveryRows()));
  if (const auto& account = viewModel_->senderAccount.get()) blocks.push_back(paymentMethodSection(*account));
  blocks.push_back(Spacer());
  blocks.push_back(receiptFooter());
  return VStack({.alignment = HAlign::center, .spacing = 16}, std::move(blocks))
      .frame({.maxWidth = infinity, .alignment = Alignment::leading});
}

// Rebuilt on every draw and stored in the view model before drawing, so the stored rows match the
// transfer on screen.
Node DetailsOfTransferView::paymentRows() {
  viewModel_->initialDetails = transferPaymentRows(viewModel_->transfer.get().get());
  return detailRows(*viewModel_->initialDetails);
}

Node DetailsOfTransferView::recipientRows() {
  viewModel_->recipientDetails = transferRecipientRows(viewModel_->transfer.get().get());
  return detailRows(*viewModel_->recipientDetails);
}

Node DetailsOfTransferView::deliveryRows() {
  viewModel_->deliveryDetails = transferDeliveryRows(viewModel_->transfer.get().get());
  return detailRows(*viewModel_->deliveryDetails);
}

Node DetailsOfTransferView::paymentMethodSection(const SenderAccount& account) {
  return detailSection("tvk_payment_details", paymentMethodRows(account.fields));
}

Node DetailsOfTransferView::paymentMethodRows(const std::vector<AdditionalField>& fields) {
  // The funding card reads as it does on the sender's card screens: holder, then "VISA * 1234".
  return detailRows(cardDetailRows(fields));
}

// Each titled section is a card: the localized header, leading-aligned across the full width, then
// the rows, eight points apart.
Node DetailsOfTransferView::detailSection(const char* titleKey, Node content) {
  return CardView(VStack({.alignment = HAlign::center, .spacing = 8},
                         {TitleSectionText(localizedString(titleKey))
                              .foreground(ColorRole::text)
                              .frame({.maxWidth = infinity, .alignment = Alignment::leading}),
                          std::move(content)}));
}

Node DetailsOfTransferView::detailRows(const std::vector<LabelValuePair>& rows) { return CardDetailRowsView(rows); }

// The note may grow vertically to show its whole sentence, while its width stays bound to the
// screen.
Node DetailsOfTransferView::receiptFooter() {
  return VStack({.alignment = HAlign::leading, .spacing = 0},
                {
                    SecondaryButton(*connection_, [this] { receiptTapped(); },
                                    localizedString("tvk_view_receipt_link"))
                        .body()
                        .accessibilityIdentifier("detailsOfTransferViewReceiptButton")
                        .padding(Edge::horizontal, 16),
                    DateAvailableNote(viewModel_->transfer.get().get())
                        .foreground(ColorRole::textSecondary)
                        .fixedSize(false, true)
                        .padding(Edge::horizontal, 18)
                        .padding(Edge::vertical, 16),
                });
}

std::shared_ptr<DetailsOfTransferView> DetailsOfTransferViewConfigurator::configure(
    std::shared_ptr<DetailsOfTransferView> view, std::optional<std::string> transferId,
    std::shared_ptr<Transfer> transfer, std::optional<SenderAccount> senderAccount) {
  // The interactor and the presenter's link to the view model are set before loadData, which loads
  // only when an interactor is present, so the first fetch is not skipped and its result goes to
  // this view's model.
  auto interactor = std::make_shared<DetailsOfTransferViewInteractor>(std::move(transferId), std::move(transfer),
                                                                       std::move(senderAccount));
  auto presenter = std::make_shared<DetailsOfTransferViewPresenter>();
  view->interactor = interactor;
  interactor->presenter = presenter;
  presenter->viewModel = view->viewModel();
  view->loadData();
  return view;
}

}  // namespace tivaro
