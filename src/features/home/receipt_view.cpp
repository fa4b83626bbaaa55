#include "features/home/receipt_view.hpp"

#include <string>
#include <utility>
#include <vector>

#include "core/localization.hpp"
#include "features/home/receipt_presenter.hpp"
#include "features/home/receipt_rows.hpp"
#include "flow/inject.hpp"
#include "flow/tivaro_router.hpp"
#include "flow/view_model.hpp"
#include "ui/color_role.hpp"
#include "ui/horizontal_rows.hpp"
#include "ui/image_assets.hpp"
#include "ui/secondary_button.hpp"
#include "ui/text_styles.hpp"
#include "ui/toast.hpp"

namespace tivaro {

using namespace platform;

namespace {

constexpr ImageAsset kDownloadImage{"download"};

// A full-width block on the scheme's `foreground`, which reaches under the safe areas.
Node panel(std::vector<Node> content, EdgeInsets inside) {
  return VStack({.alignment = HAlign::center}, std::move(content))
      .padding(inside)
      .frame({.maxWidth = infinity})
      .background(ColorRole::foreground, {.ignoresSafeAreaEdges = Edge::all});
}

bool isCashPickup(const Transfer* transfer) {
  return transfer && transfer->quote && transfer->quote->transferMethod == "CASH_PICKUP";
}

}  // namespace

ReceiptView::ReceiptView(std::shared_ptr<ReceiptViewModel> viewModel, std::shared_ptr<TivaroRouter> router,
                         std::shared_ptr<Analytics> analytics)
    : viewModel_(std::move(viewModel)),
      router_(std::move(router)),
      analytics_(analytics ? std::move(analytics) : Inject<Analytics>().wrappedValue()),
      connection_(ViewModelEnvironment{}.resolved().connection) {
  watch(viewModel_->transfer, viewModel_->successSaved);
}

void ReceiptView::loadData() {
  analytics_->track("Receipt - Viewed");
  if (interactor) interactor->loadReceipt();
}

void ReceiptView::backTapped() {
  analytics_->track("Receipt - Back Tapped");
  router_->pop();
}

void ReceiptView::doneTapped() {
  analytics_->track("Receipt - Done Tapped");
  router_->pop();
}

void ReceiptView::downloadTapped() {}

Node ReceiptView::body() {
  Node back = Button([this] { backTapped(); }, SystemImage("chevron.left")
                                                   .font(Font::system(20, FontWeight::bold))
                                                   .frame(20, 35)
                                                   .foreground(ColorRole::primary))
                  .accessibilityIdentifier("receiptBackButton");
  return toast(ScrollView(receiptPage(), Axis::vertical, true), bind(viewModel_->successSaved))
      .accessibilityIdentifier("receiptView")
      .navigationTitle("")
      .navigationBarTitleDisplayMode(TitleDisplayMode::inlineTitle)
      .navigationBarBackButtonHidden()
      .toolbarItem(ToolbarPlacement::leading, std::move(back));
}

Node ReceiptView::receiptPage() {
  const Transfer* transfer = viewModel_->transfer.get().get();
  std::vector<Node> parts;
  parts.push_back(panel({transferPanel()}, {.top = 16, .bottom = 16}).accessibilityIdentifier("receiptTransferPanel"));
  parts.push_back(panel({senderSection()}, {.top = 16, .bottom = 16})
                      .padding(Edge::vertical, 8)
                      .accessibilityIdentifier("receiptSenderSection"));
  parts.push_back(panel({recipientSection()}, {.top = 16, .bottom = 16})
                      .padding(Edge::vertical, 8)
                      .accessibilityIdentifier("receiptRecipientSection"));
  if (isCashPickup(transfer)) {
    parts.push_back(panel({deliverySection()}, {.top = 16}).accessibilityIdentifier("receiptDeliverySection"));
  }
  if (!isCapturingScreenshot.get()) parts.push_back(doneButton());
  parts.push_back(VStack({.alignment = HAlign::leading}, {disclosuresSection()})
                      .padding({.leading = 18, .bottom = 16, .trailing = 18})
                      .accessibilityIdentifier("receiptDisclosures"));
  return VStack({.alignment = HAlign::center}, std::move(parts))
      .background(ColorRole::background, {.ignoresSafeAreaEdges = Edge::all});
}

Node ReceiptView::transferPanel() {
  std::vector<Node> header{
      PageHeader(localizedString("tvk_receipt_title"))
          .frame({.maxWidth = infinity, .alignment = Alignment::leading})
          .padding(Edge::leading, 18)
          .padding(Edge::vertical, 16)
          .foreground(ColorRole::text),
      Spacer(),
  };
  if (!isCapturingScreenshot.get()) header.push_back(downloadButton());

  std::vector<Node> lines{HStack({.alignment = VAlign::center}, std::move(header))};
  for (auto& row : receiptTransferRows(viewModel_->transfer.get().get())) {
    lines.push_back(HorizontalTextView(std::move(row.key), std::move(row.value), ColorRole::textSecondary,
                                       ColorRole::text)
                        .padding(Edge::vertical, 4));
  }
  return VStack({.alignment = HAlign::center}, std::move(lines));
}

Node ReceiptView::downloadButton() {
  return Button([this] { downloadTapped(); }, kDownloadImage.image()
                                                  .renderingMode(ImageRendering::asTemplate)
                                                  .resizable()
                                                  .scaledToFit()
                                                  .frame(24, 24)
                                                  .foreground(ColorRole::icon))
      .foreground(ColorRole::primary)
      .padding()
      .accessibilityIdentifier("receiptDownloadButton");
}

Node ReceiptView::doneButton() {
  return SecondaryButton(*connection_, [this] { doneTapped(); }, localizedString("tvk_done_means_done"))
      .body()
      .padding({.top = 24, .leading = 16, .bottom = 16, .trailing = 16})
      .accessibilityIdentifier("receiptDoneButton");
}

Node ReceiptView::senderSection() { return VStack({}); }

Node ReceiptView::recipientSection() { return VStack({}); }

Node ReceiptView::deliverySection() { return VStack({}); }

Node ReceiptView::disclosuresSection() { return VStack({}); }

std::shared_ptr<ReceiptView> ReceiptViewConfigurator::configure(std::shared_ptr<ReceiptView> view,
                                                                std::shared_ptr<Transfer> transfer) {
  auto interactor = std::make_shared<ReceiptInteractor>(std::move(transfer));
  auto presenter = std::make_shared<ReceiptPresenter>();
  view->interactor = interactor;
  interactor->presenter = presenter;
  presenter->viewModel = view->viewModel();
  view->loadData();
  return view;
}

}  // namespace tivaro
