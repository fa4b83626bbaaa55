/*
 * Builds the screen for each step that the navigation asks about. makeView switches on the step's
 * kind and either constructs a simple view directly or calls a private builder. Most builders wire
 * the same chain: the view gets an interactor, the interactor gets a presenter, and the presenter
 * gets the view's view model; then loadData runs. Builders read the launch's flow state once
 * through appState() and return EmptyView when a value they dereference is unset. The bank
 * builder's dismissal callback keeps the factory alive, so the form values it receives land in
 * recipientAccountFields.
 */
#include "sdk/tivaro_view_factory.hpp"

#include <string>
#include <utility>

#include "features/home/transfer_list_view.hpp"
#include "features/home/details_of_transfer_view.hpp"
#include "features/home/receipt_view.hpp"
#include "features/home/share_transfer_details_bottom_modal_view.hpp"
#include "features/recipient_accounts/bank/recipient_bank_interactor.hpp"
#include "features/recipient_accounts/bank/recipient_bank_presenter.hpp"
#include "features/recipient_accounts/bank/recipient_bank_view.hpp"
#include "features/recipient_accounts/cash_pickup/pickup_location_view.hpp"
#include "features/recipient_accounts/mobile_wallet/mobile_wallet_view.hpp"
#include "features/recipients/recipient_list_view.hpp"
#include "features/recipients/recipient_profile_interactor.hpp"
#include "features/recipients/recipient_profile_presenter.hpp"
#include "features/recipients/recipient_profile_view.hpp"
#include "features/recipients/recipient_interactor.hpp"
#include "features/recipients/recipient_missing_interactor.hpp"
#include "features/recipients/recipient_missing_presenter.hpp"
#include "features/recipients/recipient_missing_view.hpp"
#include "features/recipients/recipient_presenter.hpp"
#include "features/recipients/recipient_view.hpp"
#include "features/review/transfer_success_interactor.hpp"
#include "features/review/transfer_success_presenter.hpp"
#include "features/review/transfer_success_view.hpp"
#include "features/recipient_accounts/push_to_card/recipient_card_view.hpp"
#include "features/sender/add_card/sender_card_view.hpp"
#include "features/sender/funding_cards/sender_accounts_view.hpp"
#include "features/start_transfer/start_transfer_view.hpp"
#include "features/review/additional_information_interactor.hpp"
#include "features/review/additional_information_presenter.hpp"
#include "features/review/additional_information_view.hpp"
#include "features/review/filled_transfer_fields.hpp"
#include "features/review/pany_view.hpp"
#include "features/review/transfer_review_interactor.hpp"
#include "features/review/transfer_review_presenter.hpp"
#include "features/review/transfer_review_view.hpp"
#include "features/review/visa_branding_view.hpp"
#include "flow/tivaro_router.hpp"

namespace tivaro {

using namespace platform;

TivaroViewFactory::TivaroViewFactory() = default;

Node TivaroViewFactory::makeView(const StateStep& step, const std::shared_ptr<TivaroRouter>& router) {
  using Kind = StateStep::Kind;
  // Kinds that need data read it from the step's payload (a flag, a transfer, a transfer list,
  // field sets or a sender account); the rest take nothing from the step.
  switch (step.kind()) {
    case Kind::home:
    case Kind::finish:
    case Kind::undefined:
      return EmptyView();
    case Kind::recipientList:
      return recipientList(step, router);
    case Kind::transferHistory:
      return transferList(step, TransferListType::history, router);
    case Kind::pendintTransferList:
      return transferList(step, TransferListType::pending, router);
    case Kind::startTransfer:
      return Node(std::make_shared<StartTransferView>());
    case Kind::senderAccountList:
      return Node(std::make_shared<SenderAccountsView>(step.payloadFlag()));
    case Kind::senderAccount:
      return Node(std::make_shared<SenderCardView>());
    case Kind::recipientProfile:
      return recipientProfile(router);
    case Kind::recipient:
      return recipient(router);
    case Kind::missing:
      return missing(step, router);
    case Kind::cash:
      return Node(std::make_shared<PickupLocationView>());
    case Kind::bank:
      return bank(router);
    case Kind::card:
      return Node(std::make_shared<RecipientCardView>());
    case Kind::mobileWallet:
      return Node(std::make_shared<MobileWalletView>());
    case Kind::visaBranding:
      // visaBranding, recipientList and review return the view pointer itself, relying on Node's
      // implicit conversion; the other cases wrap it in Node explicitly.
      return std::make_shared<VisaBrandingView>(router, step.payloadTransfer());
    case Kind::pany:
      return Node(std::make_shared<PANYView>(router));
    case Kind::additionalInfo:
      return additionalInformation();
    case Kind::review:
      return review(router);
    case Kind::transfer:
      return transferSuccess(step);
    case Kind::transferDetails:
      return transferDetails(step, router);
    case Kind::receipt:
      // The receipt gets a fresh view model, the router and the injected Analytics, and the
      // configurator fills it from the step's transfer.
      return ReceiptViewConfigurator::configure(
          std::make_shared<ReceiptView>(std::make_shared<ReceiptViewModel>(), router, Inject<Analytics>().wrappedValue()),
          step.payloadTransfer());
  }
  // Every listed kind returns inside the switch, so this is reached only for a kind value outside
  // those cases.
  return EmptyView();
}

Node TivaroViewFactory::recipientList(const StateStep& step, const std::shared_ptr<TivaroRouter>& router) {
  // Built as a pushed screen (isHomeScreen false); the step's flag is applied through configure
  // after construction.
  auto view = std::make_shared<RecipientListView>(router, nullptr, /*isHomeScreen=*/false);
  view->configure(step.payloadFlag());
  return view;
}

Node TivaroViewFactory::transferList(const StateStep& step, TransferListType listType,
                                     const std::shared_ptr<TivaroRouter>& router) {
  // History and pending lists share this builder and differ only in listType. The view model
  // starts from the transfers carried in the step's payload.
  auto viewModel = std::make_shared<TransferListViewModel>(step.payloadTransfers(), listType);
  auto presenter = std::make_shared<TransferListPresenter>();
  auto interactor = std::make_shared<TransferListInteractor>();
  interactor->presenter = presenter;
  auto view = std::make_shared<TransferListView>(viewModel, interactor, router);
  // The presenter and the view end up holding the same view model instance, which is why this
  // assignment uses the viewModel built above.
  presenter->viewModel = viewModel;
  return view;
}

Node TivaroViewFactory::recipientProfile(const std::shared_ptr<TivaroRouter>& router) {
  const TivaroFlowState& flow = *appState();
  // The interactor needs the flow's recipient, so without one there is no profile screen.
  if (!flow.recipient) return EmptyView();
  auto view = std::make_shared<RecipientProfileView>(router, nullptr);
  auto interactor = std::make_shared<RecipientProfileInteractor>(*flow.recipient, std::nullopt);
  auto presenter = std::make_shared<RecipientProfilePresenter>();
  view->setInteractor(interactor);
  interactor->presenter = presenter;
  presenter->viewModel = view->viewModel();
  // loadData comes last, once the view, interactor, presenter and view model are linked.
  view->loadData();
  return Node(std::move(view));
}

Node TivaroViewFactory::recipient(const std::shared_ptr<TivaroRouter>& router) {
  const TivaroFlowState& flow = *appState();
  // All four values are dereferenced below. If any one is unset the screen is empty;
  // recipientAccount and recipient go through as optionals.
  if (!flow.recipientFields || !flow.quote || !flow.usedCorridor || !flow.method) return EmptyView();
  // The dismissal callback ignores both values it is handed.
  auto view = std::make_shared<RecipientView>(router, [](std::optional<RecipientData>, std::optional<RecipientAccount>) {});
  auto interactor = std::make_shared<RecipientInteractor>(
      GetRecipientFields{.requestId = std::nullopt, .fieldSets = *flow.recipientFields}, *flow.quote,
      flow.usedCorridor->destinationCountry, *flow.method, flow.recipientAccount, flow.recipient);
  auto presenter = std::make_shared<RecipientPresenter>();
  view->setInteractor(interactor);
  interactor->presenter = presenter;
  presenter->viewModel = view->viewModel();
  view->loadData();
  return Node(std::move(view));
}

Node TivaroViewFactory::missing(const StateStep& step, const std::shared_ptr<TivaroRouter>& router) {
  const TivaroFlowState& flow = *appState();
  // Unlike the recipient form, this screen needs an existing recipient instead of
  // flow.recipientFields.
  if (!flow.recipient || !flow.quote || !flow.usedCorridor || !flow.method) return EmptyView();
  auto view =
      std::make_shared<RecipientMissingView>(router, [](std::optional<RecipientData>, std::optional<RecipientAccount>) {});
  // The field sets come from the step's payload, not from the flow state.
  auto interactor = std::make_shared<RecipientMissingInteractor>(
      GetRecipientFields{.requestId = std::nullopt, .fieldSets = step.payloadFieldSets()}, *flow.recipient,
      flow.recipientAccount, *flow.quote, flow.usedCorridor->destinationCountry, *flow.method);
  auto presenter = std::make_shared<RecipientMissingPresenter>();
  view->setInteractor(interactor);
  interactor->presenter = presenter;
  presenter->viewModel = view->viewModel();
  view->loadData();
  return Node(std::move(view));
}

Node TivaroViewFactory::bank(const std::shared_ptr<TivaroRouter>& router) {
  // The dismissal keeps this factory: it stores the form values it receives as the prefill of
  // the next bank screen this factory builds (the account it is handed is not needed).
  auto onDismiss = [self = shared_from_this()](std::optional<RecipientAccount>, FormValues values) {
    self->recipientAccountFields = std::move(values);
  };
  auto view = std::make_shared<RecipientBankView>(router, std::move(onDismiss));
  auto interactor = std::make_shared<RecipientBankInteractor>();
  auto presenter = std::make_shared<RecipientBankPresenter>();
  // The bank screen takes its interactor through a plain field, and it starts with loadFields
  // rather than loadData.
  view->interactor = interactor;
  interactor->presenter = presenter;
  presenter->viewModel = view->viewModel();
  // Prefills with the values saved by an earlier dismissal; this is nullopt for the first bank
  // screen this factory builds.
  view->loadFields(recipientAccountFields);
  return Node(view);
}

Node TivaroViewFactory::additionalInformation() {
  // The screen takes the launch's router from the container itself.
  auto view = std::make_shared<AdditionalInformationView>();
  auto interactor = std::make_shared<AdditionalInformationInteractor>();
  auto presenter = std::make_shared<AdditionalInformationPresenter>();
  view->setInteractor(interactor);
  interactor->presenter = presenter;
  presenter->viewModel = view->viewModel();
  view->loadData();
  return Node(std::move(view));
}

Node TivaroViewFactory::review(const std::shared_ptr<TivaroRouter>& router) {
  const TivaroFlowState& flow = *appState();
  // Only recipient and quote are required here; the account, cash-pickup fields and sender account
  // are passed as they stand, even when empty.
  if (!flow.recipient || !flow.quote) return EmptyView();
  auto view = std::make_shared<TransferReviewView>(router);
  // Filled values of another field set (kept across a flow reset) belong to an earlier transfer.
  auto interactor = std::make_shared<TransferReviewInteractor>(*flow.recipient, flow.recipientAccount,
                                                               flow.cashPickupFields,
                                                               filledTransferFieldsOfCurrentSet(flow), flow.senderAccount);
  auto presenter = std::make_shared<TransferReviewPresenter>();
  view->setInteractor(interactor);
  interactor->presenter = presenter;
  presenter->viewModel = view->viewModel();
  view->loadData();
  return view;
}

Node TivaroViewFactory::transferDetails(const StateStep& step, const std::shared_ptr<TivaroRouter>& router) {
  auto view = std::make_shared<DetailsOfTransferView>(std::make_shared<DetailsOfTransferViewModel>(), router,
                                                      Inject<Analytics>().wrappedValue());
  // The configurator gets no value for its second argument, and the transfer and sender account
  // come from the step.
  return DetailsOfTransferViewConfigurator::configure(std::move(view), std::nullopt, step.payloadTransfer(),
                                                      step.payloadSenderAccount());
}

Node TivaroViewFactory::transferSuccess(const StateStep& step) {
  // Each member of the share content is passed to the modal's constructor in order.
  auto shareSheet = [](const ShareTransferDetailsContent& content) {
    return Node(std::make_shared<ShareTransferDetailsBottomModalView>(
        content.interactor, content.transfer, content.referenceNumberButtonTitle, content.messageButtonTitle,
        content.modalHeight, content.isLoading, content.analytics));
  };
  // This builder has no router parameter, so the screen is given none.
  auto view = std::make_shared<TransferSuccessView>(nullptr, std::move(shareSheet));
  const TivaroFlowState& flow = *appState();
  // The transfer comes from the step, while the cash-pickup fields and sender account come from
  // the flow state.
  auto interactor = std::make_shared<TransferSuccessInteractor>(step.payloadTransfer(), nullptr, flow.cashPickupFields,
                                                                flow.senderAccount);
  auto presenter = std::make_shared<TransferSuccessPresenter>();
  view->setInteractor(interactor);
  interactor->presenter = presenter;
  presenter->viewModel = view->viewModel();
  // When the flow was opened from the transfer list, the status presentation is triggered before
  // loadData runs.
  if (flow.isOpenFromTransferList) presenter->presentStatusPresentation();
  view->loadData();
  return Node(std::move(view));
}

}  // namespace tivaro
