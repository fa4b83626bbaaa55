/*
 * Builds the transfer status screen from a view state that the presenter fills and the screen
 * watches. It has a header card with the status icon, amount and recipient, then a scrolling card
 * of status, method and reference rows with failure, cancellation and error alerts, then the
 * details and done buttons. Loading hands control to the interactor, which presents the transfer
 * and starts refreshing, and leaving the screen stops that refresh. Actions such as cancel,
 * details and copying from the share sheet go to the interactor, while navigation goes through the
 * router, including each next step the interactor asks for.
 */
#include "features/review/transfer_success_view.hpp"

#include <utility>
#include <vector>

#include "core/localization.hpp"
#include "model/transfer_method_display_text.hpp"
#include "platform/text/text.hpp"
#include "platform/ui/platform_services.hpp"
#include "ui/card_view.hpp"
#include "ui/color_role.hpp"
#include "ui/confirmation_sheet.hpp"
#include "ui/error_banner.hpp"
#include "ui/horizontal_rows.hpp"
#include "ui/image_assets.hpp"
#include "ui/inline_alert.hpp"
#include "ui/link_aware_text.hpp"
#include "ui/loading_views.hpp"
#include "ui/primary_button.hpp"
#include "ui/pushed_screen_chrome.hpp"
#include "ui/secondary_button.hpp"
#include "ui/text_styles.hpp"

namespace tivaro {

using namespace platform;

namespace {

// The connection state in force (the shared observer outside tests).
// Pills and round icons: a rounded rectangle of radius 100 with continuous corners.
ShapeSpec capsule() { return ShapeSpec::roundedRectangle(100, true); }

// The fill and the ring are applied independently by `statusIcon`, so a look can have a filled
// circle, an outlined circle, both or neither.
struct IconLook {
  Node image;
  double width;
  double height;
  ColorRole imageColor;
  std::optional<ColorRole> fill;  // a filled circle
  std::optional<StrokeStyle> ring;  // an outlined circle, in `icon`
};

// A dashed outline 3 points wide, with 8-point dashes and 8-point gaps.
StrokeStyle brokenRing() { return {.width = 3, .dash = {8, 8}}; }

// Statuses match by exact, case-sensitive string. Any other value, including "Initiated" and an
// empty status, gets the outline-colored checkmark in a dashed ring with no fill.
IconLook iconLook(const std::string& status) {
  if (status == "Pending") return {images::pending.image(), 10, 26, ColorRole::icon, std::nullopt, brokenRing()};
  if (status == "Complete") return {SystemImage("checkmark"), 36, 36, ColorRole::foreground, ColorRole::success, {}};
  if (status == "Failed") return {images::danger.image(), 4.4, 24, ColorRole::danger, ColorRole::dangerLight, {}};
  if (status == "Canceled") return {images::cancel.image(), 24, 24, ColorRole::foreground, ColorRole::danger, {}};
  if (status == "Refunded") {
    return {images::refund.image(), 21, 18, ColorRole::icon, std::nullopt, StrokeStyle{.width = 2}};
  }
  return {SystemImage("checkmark"), 36, 36, ColorRole::icon, std::nullopt, brokenRing()};
}

struct BadgeLook {
  std::string text;
  ColorRole textColor;
  ColorRole background;
};

// Matched by exact string, like `iconLook`. Here "Initiated" has its own text.
BadgeLook badgeLook(const std::string& status) {
  if (status == "Pending") return {localizedString("tvk_transfer_status_pending"), ColorRole::text, ColorRole::background};
  if (status == "Complete") {
    return {localizedString("tvk_transfer_status_completed"), ColorRole::buttonText, ColorRole::success};
  }
  if (status == "Failed") return {localizedString("tvk_transfer_status_failed"), ColorRole::danger, ColorRole::dangerLight};
  if (status == "Canceled") {
    return {localizedString("tvk_transfer_status_canceled"), ColorRole::danger, ColorRole::dangerLight};
  }
  if (status == "Refunded") return {localizedString("tvk_refunded"), ColorRole::text, ColorRole::background};
  if (status == "Initiated") {
    return {localizedString("tvk_transfer_status_initiated"), ColorRole::text, ColorRole::background};
  }
  // An unknown status shows a run of spaces, so the pill still appears with its background but no
  // words.
  return {"          ", ColorRole::text, ColorRole::background};
}

// Symbol, amount without symbol or code, a blank, the code; each part empty without a quote.
std::string amountText(const std::shared_ptr<Transfer>& transfer) {
  // With no transfer or quote, a single space is shown instead of an empty string.
  if (!transfer || !transfer->quote) return " ";
  const Quote& quote = *transfer->quote;
  const Currency& currency = quote.receiveAmount.currency;
  // For example, symbol "$", formatted amount "25.00" and code "USD" give "$25.00 USD".
  return currency.symbol + quote.formattedReceiveAmount(false, false) + " " + currency.iso3Code;
}

// First name, last name and the second last name (a text value only), blanks always kept.
std::string recipientName(const std::shared_ptr<Transfer>& transfer) {
  // Two spaces are the separators between three empty parts, the same blanks kept in the result
  // below.
  if (!transfer || !transfer->recipientDetails) return "  ";
  const RecipientDetails& recipient = *transfer->recipientDetails;
  std::string secondLastName;
  // Only a text value counts. A field with any other kind of value leaves the part empty.
  if (const AdditionalField* field = findField(recipient.fields, "SECOND_LAST_NAME")) {
    if (const std::string* text = field->value.text()) secondLastName = *text;
  }
  // With no second last name the result ends in a blank: "A", "B" and "" give "A B ".
  return recipient.firstName + " " + recipient.lastName + " " + secondLastName;
}

// A Visa card: the first "CARD_BRAND" field of the account holds a text that is "visa" in any case.
bool isVisaCard(const Transfer& transfer) {
  if (!transfer.recipientAccountDetails) return false;
  const AdditionalField* brand = findField(transfer.recipientAccountDetails->fields, "CARD_BRAND");
  const std::string* text = brand ? brand->value.text() : nullptr;
  // The match ignores case, so "VISA" and "Visa" both pass. A missing field or a non-text value is
  // not a Visa card.
  return text && lowercased(*text) == "visa";
}

// Uses the same 4-point vertical padding as the row captions in `successDetailRow`.
Node methodText(std::string text) { return BodyText(std::move(text)).padding(Edge::vertical, 4).foreground(ColorRole::text); }

// Caption and value of a details row.
Node successDetailRow(const std::string& key, Node value) {
  // `key` is a localization key for the caption.
  return HorizontalGridView(
             BodyText(localizedString(key)).padding(Edge::vertical, 4).foreground(ColorRole::textSecondary),
             std::move(value))
      .padding(Edge::vertical, 4);
}

}  // namespace

std::optional<std::string> supportTelephoneUrl(std::string_view number) {
  if (number.empty()) return "tel://";
  std::string kept;
  for (const char c : number) {
    if (c == ' ' || c == '-' || c == '(' || c == ')' || c == '.') continue;
    const bool leadingPlus = c == '+' && kept.empty();
    if (!leadingPlus && (c < '0' || c > '9')) return std::nullopt;
    kept.push_back(c);
  }
  return telephoneUrl(kept);
}

TransferSuccessView::TransferSuccessView(std::shared_ptr<TransferSuccessBusinessLogic> interactor,
                                         ShareTransferDetailsSheetBuilder makeShareSheet)
    : viewModel_(std::make_shared<TransferSuccessViewModel>()),
      interactor_(std::move(interactor)),
      makeShareSheet_(std::move(makeShareSheet)) {
  // Ties the screen to the view-state properties that `body()` and its parts read, so the screen
  // follows changes to them.
  const auto& vm = *viewModel_;
  watch(vm.error, vm.transfer, vm.currentStatus, vm.showDoddFrank, vm.isLoading, vm.isStatusPresentation,
        vm.nextStep);
}

void TransferSuccessView::loadData() {
  // Without an interactor nothing is presented and no refresh starts.
  if (interactor_) interactor_->presentTransferAndStartRefresh();
}

Node TransferSuccessView::body() {
  const auto& vm = viewModel_;
  // The sharing sheet copies through the pasteboard of wherever the screen is shown.
  if (auto interactor = std::dynamic_pointer_cast<TransferSuccessInteractor>(interactor_)) {
    // Only the concrete interactor takes a pasteboard, and this runs on every build. A null
    // `services->pasteboard` leaves the interactor to make the system pasteboard when it first
    // copies.
    if (const PlatformServices* services = environment().services) interactor->setPasteboard(services->pasteboard);
  }

  // The stack is at least as tall as the visible area, so the `Spacer` pushes the buttons to the
  // bottom when content is short, and longer content scrolls.
  Node scrollArea = GeometryReader([this](GeometryProxy geometry) {
    return ScrollView(VStack({.alignment = HAlign::center, .spacing = 0},
                             {
                                 detailsCard(),
                                 Spacer(),
                                 VStack({.alignment = HAlign::leading, .spacing = 16}, {footerButtons()})
                                     .padding(Edge::bottom, 16)
                                     .padding(Edge::top, 24),
                             })
                          .frame({.minHeight = geometry.size.height}),
                      Axis::vertical, true);
  });

  Node content = VStack({.alignment = HAlign::leading, .spacing = 0},
                        {
                            header(),
                            CustomDivider()
                                .padding(Edge::top, 8)
                                .padding(Edge::bottom, 16)
                                .frame({.maxWidth = infinity, .alignment = Alignment::leading})
                                .background(ColorRole::foreground),
                            std::move(scrollArea),
                        })
                     .background(ColorRole::background, {.ignoresSafeAreaEdges = Edge::all});

  // A way back only when opened from a transfer list; after a submission the screen's buttons lead on.
  std::function<void()> backAction;
  if (vm->isStatusPresentation.get()) backAction = [this] { back(); };
  return pushedScreenChrome(ZStack({.alignment = Alignment::center}, {std::move(content)}), currentConnection(),
                            std::move(backAction),
                            {.inlineTitle = false, .backIdentifier = "transferStatusBackButton"})
      .overlay(vm->isLoading.get() ? LoadingStateView() : EmptyView())
      .onAppear([analytics = analytics_.wrappedValue()] { analytics->track(viewedEvent); })
      .onDisappear([this] {
        // Leaving the screen cancels the interactor's repeating fetch.
        if (interactor_) interactor_->stopRefreshTimer();
      })
      .onChange(vm->nextStep.get(),
                [vm, router = router_.wrappedValue()](const StateStep& step) {
                  // `nextStep` is reset to undefined after each push, and that reset's own change
                  // is ignored here. Because of this, asking for the same step again is a real
                  // change and pushes again, instead of being lost as an unchanged value.
                  if (step.caseName() == "undefined") return;
                  router->push(vm->nextStep.get());
                  vm->nextStep = StateStep::undefined();
                })
      .accessibilityIdentifier("transferStatusScreen");
}

// The flag is cleared before popping, so the flow no longer counts the screen as opened from a
// transfer list.
void TransferSuccessView::back() {
  analytics_->track(backTappedEvent);
  appFlowState_->isOpenFromTransferList = false;
  router_->pop();
}

Node TransferSuccessView::header() {
  const auto& transfer = viewModel_->transfer.get();
  return CardView(
      VStack({.alignment = HAlign::leading, .spacing = 16},
             {
                 statusIcon(),
                 TitleScreenText(amountText(transfer))
                     .frame({.maxWidth = infinity, .alignment = Alignment::leading})
                     .foreground(ColorRole::text)
                     .accessibilityIdentifier("transferStatusAmount"),
                 BodyText(localizedString("tvk_transfer_to", {recipientName(transfer)}))
                     .frame({.maxWidth = infinity, .alignment = Alignment::leading})
                     .foreground(ColorRole::textSecondary)
                     .accessibilityIdentifier("transferStatusRecipient"),
             }));
}

Node TransferSuccessView::statusIcon() {
  IconLook look = iconLook(viewModel_->currentStatus.get());
  Node icon = VStack({.alignment = HAlign::center, .spacing = 10},
                     {std::move(look.image)
                          .resizable()
                          .renderingMode(ImageRendering::asTemplate)
                          .scaledToFit()
                          .frame(look.width, look.height)
                          .foreground(look.imageColor)})
                  .padding(10)
                  .frame(56, 56);
  // The fill comes before the clip so it takes the capsule shape. The ring is drawn after the clip
  // so its stroke is not cut. The ring always uses the icon color, whatever `imageColor` is.
  if (look.fill) icon = std::move(icon).background(*look.fill);
  icon = std::move(icon).clip(capsule());
  if (look.ring) icon = std::move(icon).overlay(Shape(capsule()).stroke(ColorRole::icon, *look.ring));
  return std::move(icon).accessibilityIdentifier("transferStatusIcon");
}

Node TransferSuccessView::detailsCard() {
  const auto& vm = viewModel_;
  std::vector<Node> items{
      successDetailRow("tvk_status", statusBadge()),
      successDetailRow("tvk_method", methodValue()),
      successDetailRow("tvk_reference_number", referenceValue()),
  };
  // This reads `currentStatus`, which the presenter sets to "Initiated" when a fetched transfer
  // has no status. It does not read `transfer->status`.
  if (vm->currentStatus.get() == "Failed") {
    items.push_back(AlertView({.type = AlertType::danger,
                               .actions = VStack({.alignment = HAlign::leading, .spacing = 6}, {failureBlock()})})
                        .padding(Edge::top, 24));
  }
  // The presenter sets this from the transfer's `canCancel`.
  if (vm->showDoddFrank.get()) {
    items.push_back(AlertView({.message = localizedString("tvk_cancel_transfer_policy"),
                               .type = AlertType::neutral,
                               .actions = VStack({.alignment = HAlign::leading, .spacing = 8}, {cancellationBlock()})
                                              .padding(Edge::top, 16)})
                        .padding(Edge::top, 8));
  }
  // The banner is always in the card and shows whatever error the bound state holds.
  items.push_back(Embed<ErrorBanner>(bind(vm->error), false, nullptr, false, ViewColor(ColorRole::danger), Edge::top,
                                     currentConnection())
                      .accessibilityIdentifier("transferStatusErrorBanner"));
  // Inset like the footer buttons, so the rows do not touch the screen's edges.
  return VStack({.alignment = HAlign::center, .spacing = 8}, std::move(items)).padding(Edge::horizontal, 16);
}

Node TransferSuccessView::statusBadge() {
  BadgeLook look = badgeLook(viewModel_->currentStatus.get());
  return HStack({.alignment = VAlign::center, .spacing = 10},
                {BodySmallImportantText(std::move(look.text))
                     .multilineTextAlignment(TextAlignment::center)
                     .foreground(look.textColor)})
      .padding(Edge::horizontal, 28)
      .padding(Edge::vertical, 5)
      .background(look.background)
      .clip(capsule())
      .accessibilityIdentifier("transferStatusBadge");
}

Node TransferSuccessView::methodValue() {
  const auto& transfer = viewModel_->transfer.get();
  Node value;
  // Without a transfer or quote the method value is empty text. It keeps the accessibility
  // identifier.
  if (!transfer || !transfer->quote) {
    value = BodyText("");
  } else {
    const std::string& method = transfer->quote->transferMethod;
    if (method == "PUSH_TO_CARD") {
      std::vector<Node> parts;
      // The card logo appears only for Visa. Other push-to-card brands show the label alone.
      if (isVisaCard(*transfer)) parts.push_back(images::visaLogo.image().frame(34.5, 19.5).padding(Edge::vertical, 4));
      parts.push_back(methodText(localizedString("tvk_push_to_card_label")));
      value = HStack({.alignment = VAlign::top, .spacing = 8}, std::move(parts));
    } else if (method == "BANK_ACCOUNT") {
      value = methodText(localizedString("tvk_bank_account_label"));
    } else if (method == "MOBILE_WALLET") {
      const auto& account = transfer->recipientAccountDetails;
      // The wallet provider's display text, or empty text when the transfer has no recipient
      // account details.
      value = methodText(account ? transferMethodDisplayText(account->mobileWalletProvider()) : "");
    } else if (method == "CASH_PICKUP") {
      value = methodText(localizedString("tvk_cash_pickup_label"));
    } else {
      // A method string not listed above shows empty text.
      value = methodText("");
    }
  }
  return std::move(value).accessibilityIdentifier("transferMethodValue");
}

Node TransferSuccessView::referenceValue() {
  const auto& transfer = viewModel_->transfer.get();
  std::string reference;
  if (transfer) {
    const auto rows = transfer->summaryRows();
    // The reference is the value of the first summary row, or empty when there are none.
    if (!rows.empty()) reference = rows.front().value;
  }
  // A canceled transfer shows the reference as plain text with no share sheet. This compares the
  // optional `status` directly, so an absent status is not canceled.
  if (transfer && transfer->status == "Canceled") {
    return BodySmallImportantText(reference)
        .padding(Edge::vertical, 4)
        .foreground(ColorRole::text)
        .accessibilityIdentifier("referenceNumberText");
  }

  Binding<bool> showSheet = bind(showSheet_);
  auto tapped = [showSheet, analytics = analytics_.wrappedValue()] {
    showSheet.set(true);
    analytics->track(referenceNumberTappedEvent);
  };
  // The sheet uses the transfer held at this build. Without a sheet builder, showing it yields an
  // empty view.
  auto sheet = [this, transfer] {
    if (!makeShareSheet_) return EmptyView();
    return makeShareSheet_(ShareTransferDetailsContent{
        .interactor = interactor_,
        .transfer = transfer,
        .referenceNumberButtonTitle = localizedString("tvk_copy_reference_number"),
        .messageButtonTitle = localizedString("tvk_copy_entire_message"),
        .modalHeight = 580,
        .isLoading = true,
        .analytics = analytics_.wrappedValue(),
    });
  };
  return HStack({.alignment = VAlign::center, .spacing = 8},
                {
                    BodySmallImportantUnderlineText(reference).padding(Edge::vertical, 4).foreground(ColorRole::primary),
                    images::reference.image()
                        .resizable()
                        .renderingMode(ImageRendering::asTemplate)
                        .frame(20, 20)
                        .foreground(ColorRole::primary),
                })
      .contentShape(ShapeSpec::rectangle())
      .onTapGesture(std::move(tapped))
      .sheet(showSheet, std::move(sheet))
      .accessibilityIdentifier("referenceNumberButton");
}

Node TransferSuccessView::failureBlock() {
  const auto& vm = viewModel_;
  const auto& transfer = vm->transfer.get();
  const std::string phone = transfer && transfer->customer ? transfer->customer->phoneNumber.value_or("") : "";

  std::vector<Node> retryLine{BodySmallText(localizedString("tvk_please") + " ").foreground(ColorRole::text)};
  // "Try again" is offered only after a submission, not when the screen came from a transfer list.
  // It pops back to the screen before.
  if (!vm->isStatusPresentation.get()) {
    retryLine.push_back(Button([router = router_.wrappedValue()] { router->pop(); },
                               BodySmallImportantUnderlineText(localizedString("tvk_try_again_lower_case"))
                                   .foreground(ColorRole::text))
                            .accessibilityIdentifier("tryAgainButton"));
    retryLine.push_back(BodySmallText(" !or! ").foreground(ColorRole::text));
  }

  return Group({
      BodySmallText(localizedString("tvk_an_error_occured")).foreground(ColorRole::text),
      HStack({.alignment = VAlign::center, .spacing = 0}, std::move(retryLine)),
      HStack({.alignment = VAlign::center, .spacing = 0},
             {
                 Button([this] { callSupport(); },
                        BodySmallImportantUnderlineText(localizedString("tvk_call_support", {phone}))
                            .foreground(ColorRole::text))
                     .accessibilityIdentifier("callSupportButton"),
                 BodySmallText(" " + localizedString("tvk_call_for_assistance") + " ").foreground(ColorRole::text),
             }),
  });
}

// A missing phone, an unusable number, missing services or a URL the platform cannot open all end
// silently.
void TransferSuccessView::callSupport() {
  const auto& transfer = viewModel_->transfer.get();
  const std::string phone = transfer && transfer->customer ? transfer->customer->phoneNumber.value_or("") : "";
  const auto url = supportTelephoneUrl(phone);
  const PlatformServices* services = environment().services;
  if (!url || !services || !services->urlOpener) return;
  if (services->urlOpener->canOpen(*url)) services->urlOpener->open(*url);
}

Node TransferSuccessView::cancellationBlock() {
  Node pill = HStack({.alignment = VAlign::center, .spacing = 4},
                     {BodySmallImportantText(localizedString("tvk_cancel_transfer"))
                          .multilineTextAlignment(TextAlignment::center)
                          .foreground(ColorRole::danger)})
                  .frame({.minHeight = 22})
                  .padding(Edge::horizontal, 16)
                  .padding(Edge::vertical, 4)
                  .background(ColorRole::foreground)
                  .clip(capsule())
                  .accessibilityIdentifier("cancelTransferButton");
  // This runs only from the alert's confirm action. The pill only opens the alert. The transfer id
  // is read when confirming, not when the view was built.
  auto confirm = [this] {
    if (!interactor_) return;
    const auto& transfer = viewModel_->transfer.get();
    interactor_->cancelTransfer(transfer ? transfer->transferId : "");
  };
  return Embed<CustomAlertView>(localizedString("tvk_are_you_sure_confirmation"),
                                localizedString("tvk_permanently_cancel_transfer"), std::move(confirm), [] {},
                                std::move(pill), [] {});
}

Node TransferSuccessView::footerButtons() {
  auto details = [this] {
    analytics_->track(showDetailsTappedEvent);
    if (interactor_) interactor_->showDetails();
  };
  // When the screen came from a transfer list, Done pops back to it. After a submission, it resets
  // the router instead.
  auto done = [this] {
    analytics_->track(doneTappedEvent);
    if (viewModel_->isStatusPresentation.get()) {
      router_->pop();
    } else {
      router_->reset();
    }
  };
  return Group({
      SecondaryButton(currentConnection(), std::move(details), localizedString("tvk_transfer_details"))
          .body()
          .padding(Edge::horizontal, 16)
          .accessibilityIdentifier("confirmationTransferDetailsButton"),
      PrimaryButton(currentConnection(), Binding<bool>::constant(false), std::move(done), localizedString("tvk_done_means_done"))
          .body()
          .padding(Edge::horizontal, 16)
          .accessibilityIdentifier("confirmationTransferDoneButton"),
  });
}

}  // namespace tivaro
