/*
 * Lays out the receipt screen and the page it saves: a transfer panel, sender and recipient
 * sections, a delivery section for cash pickups, a Done button and the disclosures, all read from
 * the view model's transfer. Taps are tracked and routed: Back and Done pop, and Download asks the
 * interactor to save the page. While isCapturingScreenshot is set, the page is built without its
 * download and Done buttons, so the saved image holds only content. The configurator wires view,
 * interactor, presenter and view model, then loads the data.
 */
#include "features/home/receipt_view.hpp"

#include <string>
#include <utility>
#include <vector>

#include "core/deployment_settings.hpp"
#include "core/localization.hpp"
#include "features/home/date_available_note.hpp"
#include "features/home/receipt_presenter.hpp"
#include "features/home/receipt_rows.hpp"
#include "flow/inject.hpp"
#include "flow/tivaro_router.hpp"
#include "flow/view_model.hpp"
#include "forms/form_factory.hpp"
#include "ui/color_role.hpp"
#include "ui/data_detector.hpp"
#include "ui/font_registration.hpp"
#include "ui/horizontal_rows.hpp"
#include "ui/image_assets.hpp"
#include "ui/link_aware_text.hpp"
#include "ui/pushed_screen_chrome.hpp"
#include "ui/secondary_button.hpp"
#include "ui/text_styles.hpp"
#include "ui/toast.hpp"

namespace tivaro {

using namespace platform;

namespace {

constexpr ImageAsset kDownloadImage{"download"};

// A full-width block on the scheme's `foreground`, which reaches under the safe areas.
Node panel(std::vector<Node> content, EdgeInsets inside) {
  // Padding is applied before the frame widens the stack, so it stays inside the painted
  // background.
  return VStack({.alignment = HAlign::center}, std::move(content))
      .padding(inside)
      .frame({.maxWidth = infinity})
      .background(ColorRole::foreground, {.ignoresSafeAreaEdges = Edge::all});
}

bool isCashPickup(const Transfer* transfer) {
  // Same test as showsTransferRow; no transfer or quote means false.
  return transfer && transfer->quote && transfer->quote->transferMethod == "CASH_PICKUP";
}

// A section's title, full width from the leading edge.
Node sectionTitle(const char* key) {
  return TitleSectionText(localizedString(key)).frame({.maxWidth = infinity, .alignment = Alignment::leading});
}

// A label in the secondary text colour beside a value in the text colour, padded equally above and
// below.
Node sectionRow(std::string label, std::string value, double verticalPadding) {
  return HorizontalTextView(std::move(label), std::move(value), ColorRole::textSecondary, ColorRole::text)
      .padding(Edge::vertical, verticalPadding);
}

// Running text whose links and phone numbers can be tapped.
Node linkedText(std::string text) {
  return LinkAwareText(std::move(text), ColorRole::textSecondary, moduleFont("SFProText-Regular", 14),
                       DataDetector{.links = true, .phoneNumbers = true});
}

// The customer's contact detail, or the empty text.
std::string customerPhone(const Transfer* transfer) {
  // A null transfer, null customer or absent value all give empty text, which leaves a bare gap in
  // the sentences it is spliced into.
  return transfer && transfer->customer ? transfer->customer->phoneNumber.value_or("") : "";
}
std::string customerWebsite(const Transfer* transfer) {
  return transfer && transfer->customer ? transfer->customer->website.value_or("") : "";
}

// A push to card promises its funds at once unless its delivery takes two business days; only
// then does the refund right apply, so only then is the refund text left out.
bool showsRefundText(const Transfer* transfer) {
  // Without a transfer or quote the text shows; e.g. PUSH_TO_CARD with any other delivery id hides
  // it, and a bank transfer always shows it.
  if (!transfer || !transfer->quote) return true;
  const Quote& quote = *transfer->quote;
  return quote.transferMethod != "PUSH_TO_CARD" || quote.deliverySLA.id == "TWO_BUSINESS_DAYS";
}

std::string refundText(const Transfer* transfer) {
  // Joined with single spaces: the disclaimer, the customer's phone, the or-emailing phrase, the
  // deployment's support address and the closing support text.
  return localizedString("tvk_dodd_frank_refund_disclaimer") + " " + customerPhone(transfer) + " " +
         localizedString("tvk_or_emailing") + " " + deploymentSettings()->supportEmailAddress + " " +
         localizedString("tvk_issue_keeps_happening_support");
}

}  // namespace

// Analytics falls back to the launch's facade when none is passed; the connection and main
// scheduler come from a freshly resolved default environment.
ReceiptView::ReceiptView(std::shared_ptr<ReceiptViewModel> viewModel, std::shared_ptr<TivaroRouter> router,
                         std::shared_ptr<Analytics> analytics)
    : viewModel_(std::move(viewModel)),
      router_(std::move(router)),
      analytics_(analytics ? std::move(analytics) : Inject<Analytics>().wrappedValue()),
      connection_(ViewModelEnvironment{}.resolved().connection),
      mainScheduler_(ViewModelEnvironment{}.resolved().mainScheduler) {
  // Watches the two published values that body reads: the transfer and the saved confirmation.
  watch(viewModel_->transfer, viewModel_->successSaved);
}

void ReceiptView::loadData() {
  analytics_->track("Receipt - Viewed");
  // Without an interactor, only the view event is tracked.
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

void ReceiptView::downloadTapped() {
  analytics_->track("Receipt - Download Receipt Tapped");
  // The flag stays set for captureDuration after the tap, so redraws in that span also leave out
  // both buttons.
  isCapturingScreenshot.set(true);
  // Built now, so the page holds neither button.
  if (interactor) interactor->downloadReceipt(receiptPage(), environment());
  // The flag's cell outlives the view; a later tap schedules its own reset, none is cancelled.
  mainScheduler_->schedule(captureDuration, [flag = isCapturingScreenshot.binding()] { flag.set(false); }).release();
}

// The toast shows the successSaved text over the same receiptPage that the download captures.
Node ReceiptView::body() {
  Node back = Button([this] { backTapped(); }, SystemImage("chevron.left")
                                                   .font(Font::system(20, FontWeight::bold))
                                                   .frame(20, 35)
                                                   .foreground(ColorRole::primary))
                  .accessibilityIdentifier("receiptBackButton");
  // The page paints its own background, so that the downloaded receipt has it too.
  return pushedScreenChrome(toast(ScrollView(receiptPage(), Axis::vertical, true), bind(viewModel_->successSaved))
                                .accessibilityIdentifier("receiptView"),
                            std::move(back), {.background = std::nullopt});
}

Node ReceiptView::receiptPage() {
  // A raw pointer into the published transfer, possibly null; each helper used below accepts null.
  const Transfer* transfer = viewModel_->transfer.get().get();
  std::vector<Node> parts;
  parts.push_back(panel({transferPanel()}, {.top = 16, .bottom = 16}).accessibilityIdentifier("receiptTransferPanel"));
  parts.push_back(panel({senderSection()}, {.top = 16, .bottom = 16})
                      .padding(Edge::vertical, 8)
                      .accessibilityIdentifier("receiptSenderSection"));
  parts.push_back(panel({recipientSection()}, {.top = 16, .bottom = 16})
                      .padding(Edge::vertical, 8)
                      .accessibilityIdentifier("receiptRecipientSection"));
  // Delivery details appear only for cash pickups, the case whose method row showsTransferRow
  // drops.
  if (isCashPickup(transfer)) {
    parts.push_back(panel({deliverySection()}, {.top = 16}).accessibilityIdentifier("receiptDeliverySection"));
  }
  // Left out while capturing, so the saved image has no Done button; the disclosures stay last
  // either way.
  if (!isCapturingScreenshot.get()) parts.push_back(doneButton());
  parts.push_back(VStack({.alignment = HAlign::leading}, {disclosuresSection()})
                      .padding({.leading = 18, .bottom = 16, .trailing = 18})
                      .accessibilityIdentifier("receiptDisclosures"));
  return VStack({.alignment = HAlign::center}, std::move(parts))
      .background(ColorRole::background, {.ignoresSafeAreaEdges = Edge::all})
      .accessibilityIdentifier("receiptPage");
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
  // Hidden during capture; the Spacer still pushes the title to the leading edge.
  if (!isCapturingScreenshot.get()) header.push_back(downloadButton());

  std::vector<Node> lines{HStack({.alignment = VAlign::center}, std::move(header))};
  // One line per row of receiptTransferRows, already relabelled and filtered, in that order.
  for (auto& row : receiptTransferRows(viewModel_->transfer.get().get())) {
    lines.push_back(HorizontalTextView(std::move(row.key), std::move(row.value), ColorRole::textSecondary,
                                       ColorRole::text)
                        .padding(Edge::vertical, 4));
  }
  return VStack({.alignment = HAlign::center}, std::move(lines));
}

Node ReceiptView::downloadButton() {
  // A template image tinted in the icon colour; a tap tracks the event and starts the capture.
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

Node ReceiptView::senderSection() {
  const Transfer* transfer = viewModel_->transfer.get().get();
  std::vector<Node> lines{
      sectionTitle("tvk_sender_details_title").padding(Edge::top, 2).padding(Edge::leading, 18).foreground(ColorRole::text)};
  // Without sender details only the title shows; the legal name always appears with them, and
  // address and phone only when the sender has them.
  if (transfer && transfer->senderDetails) {
    const SenderDetails& sender = *transfer->senderDetails;
    lines.push_back(sectionRow(localizedString("tvk_legal_name"), sender.fullName(), 4));
    if (auto address = sender.addressText()) lines.push_back(sectionRow(localizedString("tvk_address"), *address, 4));
    if (auto phone = sender.phoneNumber()) lines.push_back(sectionRow(localizedString("tvk_phone_number"), *phone, 4));
  }
  return VStack({.alignment = HAlign::center}, std::move(lines));
}

Node ReceiptView::recipientSection() {
  const Transfer* transfer = viewModel_->transfer.get().get();
  std::vector<Node> lines{sectionTitle("tvk_recipient_details_header")
                              .padding(Edge::top, 2)
                              .padding(Edge::leading, 18)
                              .foreground(ColorRole::text)};
  // With no transfer the field list is empty, yet receiptRecipientFields still adds the legal-name
  // row, which then reads as two spaces.
  const auto fields = receiptRecipientFields(transfer ? transfer->recipientDisplayFields() : std::vector<AdditionalField>{});
  for (const auto& field : fields) lines.push_back(sectionRow(field.label(), Misc::fieldDisplayText(field), 4));
  return VStack({.alignment = HAlign::center}, std::move(lines));
}

Node ReceiptView::deliverySection() {
  const Transfer* transfer = viewModel_->transfer.get().get();
  std::vector<Node> lines{
      sectionTitle("tvk_delivery_details").padding(Edge::horizontal, 16).foreground(ColorRole::text)};
  // One row per detail field of the transfer; an unnamed field is labelled with empty text, and
  // each row is padded 8 above and below.
  if (transfer) {
    for (const auto& field : transfer->transferDetailFields()) {
      lines.push_back(sectionRow(field.name.value_or(""), Misc::fieldDisplayText(field), 8));
    }
  }
  return VStack({.alignment = HAlign::center}, std::move(lines));
}

Node ReceiptView::dateAvailableNote() { return DateAvailableNote(viewModel_->transfer.get().get()); }

Node ReceiptView::disclosuresSection() {
  const Transfer* transfer = viewModel_->transfer.get().get();
  const Frame fullWidth{.maxWidth = infinity, .alignment = Alignment::leading};
  // In order: the date-available note, the first disclosure line, the contact line filled with the
  // customer's phone then website, the optional refund text, then lines four to six.
  return Group({
      dateAvailableNote().fixedSize(false, true).frame(fullWidth).padding(Edge::bottom, 16).foreground(
          ColorRole::textSecondary),
      BodySmallImportantText(localizedString("tvk_disclosures_line_one_ios"))
          .frame(fullWidth)
          .padding(Edge::bottom, 16)
          .foreground(ColorRole::text),
      linkedText(localizedString("tvk_disclosures_line_two_iOS", {customerPhone(transfer), customerWebsite(transfer)})),
      showsRefundText(transfer) ? linkedText(refundText(transfer)).padding(Edge::top, 16) : EmptyView(),
      BodySmallImportantText(localizedString("tvk_disclosures_line_four"))
          .frame(fullWidth)
          .padding(Edge::top, 16)
          .foreground(ColorRole::text),
      linkedText(localizedString("tvk_disclosures_line_five_iOS")).padding(Edge::top, 16),
      linkedText(localizedString("tvk_disclosures_line_six_ios")).padding(Edge::top, 16),
  });
}

std::shared_ptr<ReceiptView> ReceiptViewConfigurator::configure(std::shared_ptr<ReceiptView> view,
                                                                std::shared_ptr<Transfer> transfer) {
  // The interactor keeps the transfer and resolves Analytics itself.
  auto interactor = std::make_shared<ReceiptInteractor>(std::move(transfer));
  auto presenter = std::make_shared<ReceiptPresenter>();
  view->interactor = interactor;
  interactor->presenter = presenter;
  // Links the presenter to the view's own model, so presented values reach what body reads.
  presenter->viewModel = view->viewModel();
  // Runs last: before the wiring, loadReceipt would find no interactor or presenter and the
  // transfer would never be set.
  view->loadData();
  return view;
}

}  // namespace tivaro
