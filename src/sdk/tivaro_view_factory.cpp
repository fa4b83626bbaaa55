#include "sdk/tivaro_view_factory.hpp"

#include <string>
#include <utility>

#include "features/recipients/recipient_list_view.hpp"
#include "features/review/filled_transfer_fields.hpp"
#include "features/review/transfer_review_interactor.hpp"
#include "features/review/transfer_review_presenter.hpp"
#include "features/review/transfer_review_view.hpp"
#include "features/review/transfer_success_interactor.hpp"
#include "features/review/transfer_success_presenter.hpp"
#include "features/review/transfer_success_view.hpp"
#include "features/review/visa_branding_view.hpp"
#include "flow/tivaro_router.hpp"
#include "sdk/placeholder_screens.hpp"

namespace tivaro {

using namespace platform;

namespace {

using Values = std::vector<PlaceholderValue>;

std::string boolText(bool value) { return value ? "true" : "false"; }

std::string transferText(const std::shared_ptr<Transfer>& transfer) {
  return transfer ? transfer->transferId : kAbsentValue;
}

std::string recipientText(const std::optional<RecipientData>& recipient) {
  return recipient ? recipient->recipientId : kAbsentValue;
}

std::string accountText(const std::optional<RecipientAccount>& account) {
  return account ? account->recipientAccountId.value_or("unsaved") : kAbsentValue;
}

std::string quoteText(const std::optional<Quote>& quote) {
  return quote ? quote->quoteHistoryId.value_or(quote->transferMethod) : kAbsentValue;
}

std::string methodText(const std::optional<TransferType>& method) {
  return method ? std::string(rawValue(method->id)) : kAbsentValue;
}

std::string senderAccountText(const std::optional<SenderAccount>& account) {
  return account ? account->accountId : kAbsentValue;
}

template <class T>
std::string countText(const std::optional<std::vector<T>>& list) {
  return list ? std::to_string(list->size()) : kAbsentValue;
}

// The screen of a step that keeps the router it is handed.
Node screen(const StateStep& step, Values values, const std::shared_ptr<TivaroRouter>& router) {
  return Node(std::make_shared<StepPlaceholderView>(StepPlaceholderView::Content{
      .name = std::string(step.caseName()), .values = std::move(values), .router = router}));
}

// The screen of a step that takes the launch's router from the container itself.
Node screenWithContainerRouter(const StateStep& step, Values values = {}) {
  return screen(step, std::move(values), Inject<TivaroRouter>().wrappedValue());
}

}  // namespace

TivaroViewFactory::TivaroViewFactory() = default;

Node TivaroViewFactory::makeView(const StateStep& step, const std::shared_ptr<TivaroRouter>& router) {
  using Kind = StateStep::Kind;
  switch (step.kind()) {
    case Kind::home:
    case Kind::finish:
    case Kind::undefined:
      return EmptyView();
    case Kind::recipientList:
      return recipientList(step, router);
    case Kind::transferHistory:
      return transferList(step, "history", router);
    case Kind::pendintTransferList:
      return transferList(step, "pending", router);
    case Kind::startTransfer:
      return screenWithContainerRouter(step);
    case Kind::senderAccountList:
      return screenWithContainerRouter(step, {{"isPreview", boolText(step.payloadFlag())}});
    case Kind::senderAccount:
      return screenWithContainerRouter(step);
    case Kind::recipientProfile:
      return recipientProfile(router);
    case Kind::recipient:
      return recipient(router);
    case Kind::missing:
      return missing(step, router);
    case Kind::cash:
      return screenWithContainerRouter(step);
    case Kind::bank:
      return bank(router);
    case Kind::card:
      return screenWithContainerRouter(step);
    case Kind::mobileWallet:
      return screenWithContainerRouter(step);
    case Kind::visaBranding:
      return std::make_shared<VisaBrandingView>(Inject<TivaroRouter>().wrappedValue(), step.payloadTransfer());
    case Kind::pany:
      return screen(step, {}, router);
    case Kind::additionalInfo:
      return screenWithContainerRouter(step);
    case Kind::review:
      return review(router);
    case Kind::transfer:
      return transferSuccess(step);
    case Kind::transferDetails:
      return screen(step,
                    {{"transfer", transferText(step.payloadTransfer())},
                     {"senderAccount", senderAccountText(step.payloadSenderAccount())}},
                    router);
    case Kind::receipt:
      return screen(step, {{"transfer", transferText(step.payloadTransfer())}}, router);
  }
  return EmptyView();
}

Node TivaroViewFactory::recipientList(const StateStep& step, const std::shared_ptr<TivaroRouter>& router) {
  auto view = std::make_shared<RecipientListView>(router, nullptr, /*isHomeScreen=*/false);
  view->configure(step.payloadFlag());
  return view;
}

Node TivaroViewFactory::transferList(const StateStep& step, std::string_view listType,
                                     const std::shared_ptr<TivaroRouter>& router) {
  return screen(step,
                {{"listType", std::string(listType)}, {"transfers", std::to_string(step.payloadTransfers().size())}},
                router);
}

Node TivaroViewFactory::recipientProfile(const std::shared_ptr<TivaroRouter>& router) {
  const TivaroFlowState& flow = *appState();
  if (!flow.recipient) return EmptyView();
  return screen(StateStep::recipientProfile(),
                {{"recipient", recipientText(flow.recipient)}, {"account", kAbsentValue}}, router);
}

Node TivaroViewFactory::recipient(const std::shared_ptr<TivaroRouter>& router) {
  const TivaroFlowState& flow = *appState();
  if (!flow.recipientFields || !flow.quote || !flow.usedCorridor || !flow.method) return EmptyView();
  return screen(StateStep::recipient(),
                {{"fieldSets", countText(flow.recipientFields)},
                 {"quote", quoteText(flow.quote)},
                 {"country", flow.usedCorridor->destinationCountry.iso3Code},
                 {"method", methodText(flow.method)},
                 {"account", accountText(flow.recipientAccount)},
                 {"recipient", recipientText(flow.recipient)}},
                router);
}

Node TivaroViewFactory::missing(const StateStep& step, const std::shared_ptr<TivaroRouter>& router) {
  const TivaroFlowState& flow = *appState();
  if (!flow.recipient || !flow.quote || !flow.usedCorridor || !flow.method) return EmptyView();
  return screen(step,
                {{"fieldSets", std::to_string(step.payloadFieldSets().size())},
                 {"recipient", recipientText(flow.recipient)},
                 {"account", accountText(flow.recipientAccount)},
                 {"quote", quoteText(flow.quote)},
                 {"country", flow.usedCorridor->destinationCountry.iso3Code},
                 {"method", methodText(flow.method)}},
                router);
}

Node TivaroViewFactory::bank(const std::shared_ptr<TivaroRouter>& router) {
  // The dismissal keeps this factory: it stores the form values it receives as the prefill of
  // the next bank screen this factory builds.
  auto onDismiss = [self = shared_from_this()](std::vector<std::shared_ptr<AnyValue>> values) {
    self->recipientAccountFields = std::move(values);
  };
  return Node(std::make_shared<StepPlaceholderView>(StepPlaceholderView::Content{
      .name = std::string(StateStep::bank().caseName()),
      .values = {{"prefill", countText(recipientAccountFields)}},
      .router = router,
      .onDismissWithValues = std::move(onDismiss),
  }));
}

Node TivaroViewFactory::review(const std::shared_ptr<TivaroRouter>& router) {
  const TivaroFlowState& flow = *appState();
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

Node TivaroViewFactory::transferSuccess(const StateStep& step) {
  // Until the reference-sharing sheet exists, a stand-in shows the two button titles it gets.
  auto shareSheet = [](const ShareTransferDetailsContent& content) {
    return Node(std::make_shared<StepPlaceholderView>(StepPlaceholderView::Content{
        .name = "shareTransferDetails",
        .values = {{"referenceNumberButtonTitle", content.referenceNumberButtonTitle},
                   {"messageButtonTitle", content.messageButtonTitle}}}));
  };
  auto view = std::make_shared<TransferSuccessView>(nullptr, std::move(shareSheet));
  const TivaroFlowState& flow = *appState();
  auto interactor = std::make_shared<TransferSuccessInteractor>(step.payloadTransfer(), nullptr, flow.cashPickupFields,
                                                                flow.senderAccount);
  auto presenter = std::make_shared<TransferSuccessPresenter>();
  view->setInteractor(interactor);
  interactor->presenter = presenter;
  presenter->viewModel = view->viewModel();
  if (flow.isOpenFromTransferList) presenter->presentStatusPresentation();
  view->loadData();
  return Node(std::move(view));
}

}  // namespace tivaro
