/*
 * Builds a transfer's reference message and the sheet that shows and copies it.
 * transferReferenceMessage picks a localisation key and an ordered argument list from the quote's
 * transfer method. TransferReferenceMessage::text then sends that list to the formatter for the
 * key, padded or cut to the formatter's fixed count. The view rebuilds the message on each drawing
 * and hides it behind a loading state until the appear handler's scheduled reset clears isLoading.
 * Both buttons go through one copy routine: it sets the button title, copies through the
 * interactor, tracks an event and schedules the title's reset.
 */
#include "features/home/share_transfer_details_bottom_modal_view.hpp"

#include <array>
#include <sstream>
#include <utility>

#include "core/localization.hpp"
#include "core/tivaro_date_formatter.hpp"
#include "flow/inject.hpp"
#include "flow/view_model.hpp"
#include "forms/form_factory.hpp"
#include "model/transfer_method_display_text.hpp"
#include "platform/async/scheduler.hpp"
#include "platform/text/text.hpp"
#include "services/connection_observer.hpp"
#include "ui/color_role.hpp"
#include "ui/loading_views.hpp"
#include "ui/primary_button.hpp"
#include "ui/secondary_button.hpp"
#include "ui/text_styles.hpp"
#include "ui/view_helpers.hpp"

namespace tivaro {

using namespace platform;

namespace {

constexpr const char* kDebitCardKey = "tvk_debit_card_reference_message_iOS";
constexpr const char* kBankTransferKey = "tvk_bank_transfer_reference_message_ios";
constexpr const char* kCashPickupKey = "tvk_cash_pickup_reference_message_ios";
constexpr const char* kCashPickupPanyKey = "tvk_cash_pickup_PANY_reference_message_ios";
constexpr const char* kMobileWalletKey = "tvk_mobile_wallet_reference_message_iOS";

// Copies at most N arguments into an array of N. Missing slots stay empty strings and extra
// arguments are dropped, so N=9 with 8 arguments leaves texts[8] empty.
template <std::size_t N>
std::array<std::string, N> fixed(const std::vector<std::string>& arguments) {
  std::array<std::string, N> texts;
  for (std::size_t i = 0; i < N && i < arguments.size(); ++i) texts[i] = arguments[i];
  return texts;
}

// The wallet's provider code: the first "MOBILE_WALLET_PROVIDER" entry, when it holds text.
const std::string* walletProvider(const Transfer& transfer) {
  // Without account details there is no field to search, so the caller returns an empty message.
  if (!transfer.recipientAccountDetails) return nullptr;
  const AdditionalField* field = findField(transfer.recipientAccountDetails->fields, "MOBILE_WALLET_PROVIDER");
  return field ? field->value.text() : nullptr;
}

}  // namespace

// The key is matched by string value against the five known keys. The pickup key without a
// location takes 8 arguments because it has no location slot. The wallet key takes 6 because names
// and amount parts are joined before they arrive.
std::string TransferReferenceMessage::text() const {
  // Names, amounts and locations are data: they only ever fill placeholders, never form them.
  if (key == kDebitCardKey) return referenceMessageDebitCard(fixed<9>(arguments));
  if (key == kBankTransferKey) return referenceMessageBankTransfer(fixed<9>(arguments));
  if (key == kCashPickupKey) return referenceMessageCashPickup(fixed<9>(arguments));
  if (key == kCashPickupPanyKey) return referenceMessageCashPickupPany(fixed<8>(arguments));
  if (key == kMobileWalletKey) return referenceMessageMobileWallet(fixed<6>(arguments));
  return {};
}

std::string transferReferenceNumber(const Transfer* transfer) {
  // The reference number is the value of the transfer's first summary row.
  return transfer ? transfer->summaryRows().front().value : std::string();
}

std::string transferAccountLastDigits(const Transfer* transfer, std::string_view method) {
  if (!transfer || !transfer->recipientAccountDetails) return {};
  const RecipientAccount& account = *transfer->recipientAccountDetails;
  if (method == "PUSH_TO_CARD") return accountNumberLastFour(account.fields);
  // An absent accountNumber becomes "", which gives an empty result.
  return characterSuffix(account.accountNumber.value_or(""), 4);
}

// Every argument is gathered up front, with empty fallbacks for a missing quote or recipient, so
// each list below always has its full length. The date is createdAt reformatted from the default
// input pattern.
TransferReferenceMessage transferReferenceMessage(const Transfer* transfer) {
  if (!transfer) return {};
  const Quote* quote = transfer->quote ? &*transfer->quote : nullptr;
  const std::string firstName = transfer->recipientDetails ? transfer->recipientDetails->firstName : "";
  const std::string lastName = transfer->recipientDetails ? transfer->recipientDetails->lastName : "";
  const std::string symbol = quote ? quote->receiveAmount.currency.symbol : "";
  const std::string amount = quote ? quote->formattedReceiveAmount(false, false) : "";
  const std::string code = quote ? quote->receiveAmount.currency.iso3Code : "";
  const std::string deliveryTime = quote ? quote->deliveryTimeText() : "";
  const std::string method = quote ? quote->transferMethod : "";
  const std::string date =
      TivaroDateFormatter::format(transfer->createdAt.value_or(""), TivaroDateFormatter::defaultInputPattern);
  const std::string reference = transferReferenceNumber(transfer);

  // Card and bank share one argument order and differ only in the key; the seventh argument is the
  // card or account digits for that method.
  if (method == "PUSH_TO_CARD" || method == "BANK_ACCOUNT") {
    return {method == "PUSH_TO_CARD" ? kDebitCardKey : kBankTransferKey,
            {firstName, lastName, date, symbol, amount, code, transferAccountLastDigits(transfer, method), deliveryTime,
             reference}};
  }
  if (method == "CASH_PICKUP") {
    // A pickup with detail fields names a location. Without fields it uses the shorter key, which
    // has no location argument.
    if (transfer->fields && !transfer->fields->empty()) {
      // The location row holds one line per part, each ending in a line break; inside the
      // message's sentence the parts read as a list instead.
      std::string location;
      // For example, a row text of "A\nB\n" yields "A, B". Empty lines are skipped, so a trailing
      // break adds no comma.
      std::istringstream lines(Misc::fieldDisplayText(transfer->transferDetailFields()[1]));
      for (std::string line; std::getline(lines, line);) {
        if (line.empty()) continue;
        location += (location.empty() ? "" : ", ") + line;
      }
      return {kCashPickupKey, {firstName, lastName, date, symbol, amount, code, location, deliveryTime, reference}};
    }
    return {kCashPickupPanyKey, {firstName, lastName, date, symbol, amount, code, deliveryTime, reference}};
  }
  // The wallet message takes the full name as one argument, then symbol, amount and code joined
  // with no spaces, so "$", "10.00" and "USD" give "$10.00USD". The provider's display text comes
  // after that.
  if (method == "MOBILE_WALLET") {
    const std::string* provider = walletProvider(*transfer);
    if (!provider) return {};
    return {kMobileWalletKey,
            {firstName + " " + lastName, date, symbol + amount + code, transferMethodDisplayText(*provider),
             deliveryTime, reference}};
  }
  // Any other method gives an empty key, so text() returns "".
  return {};
}

// The main scheduler is resolved once here and reused by copy and by the appear handler.
ShareTransferDetailsBottomModalView::ShareTransferDetailsBottomModalView(
    std::shared_ptr<TransferSuccessBusinessLogic> interactor, std::shared_ptr<Transfer> transfer,
    std::string referenceNumberButtonTitle, std::string messageButtonTitle, double modalHeight, bool isLoading,
    std::shared_ptr<Analytics> analytics)
    : interactor_(std::move(interactor)),
      transfer_(std::move(transfer)),
      referenceNumberButtonTitle_(this, std::move(referenceNumberButtonTitle)),
      messageButtonTitle_(this, std::move(messageButtonTitle)),
      modalHeight_(this, modalHeight),
      isLoading_(this, isLoading),
      analytics_(analytics ? std::move(analytics) : Inject<Analytics>().wrappedValue()),
      scheduler_(ViewModelEnvironment{}.resolved().mainScheduler) {}

// The reset closure holds a binding to the title, not the view, and the scheduled token is
// released, so the reset is never cancelled. After two presses 0.5 s apart, the first reset
// restores the title 0.3 s after the second press.
void ShareTransferDetailsBottomModalView::copy(State<std::string>& title, const std::string& text, const char* event,
                                               const char* resetKey) {
  title.set(localizedString("tvk_copied_reference_message"));
  if (interactor_) interactor_->copyToPasteboard(text);
  analytics_->track(event);
  // The title cell outlives the sheet, so a reset still pending after a dismissal is harmless.
  scheduler_->schedule(copiedTitleDuration, [title = title.binding(), resetKey] {
    title.set(localizedString(resetKey));
  }).release();
}

void ShareTransferDetailsBottomModalView::copyReferenceNumber() {
  copy(referenceNumberButtonTitle_, referenceNumber(), "TransferReferenceSheet - Copy Reference Number",
       "tvk_copy_reference_number");
}

void ShareTransferDetailsBottomModalView::copyEntireMessage() {
  copy(messageButtonTitle_, referenceMessage(), "TransferReferenceSheet - Copy Message", "tvk_copy_entire_message");
}

Node ShareTransferDetailsBottomModalView::body() {
  // The connection is read on each drawing and passed to both buttons.
  const ConnectionObserver& connection = *ViewModelEnvironment{}.resolved().connection;
  const bool loading = isLoading_.get();

  // While loading, the message stays in the layout at zero opacity, so the box keeps the message's
  // size under the loading view.
  Node message = BodyText(referenceMessage())
                     .multilineTextAlignment(TextAlignment::leading)
                     .foreground(ColorRole::textSecondary)
                     .padding(16)
                     .background(ColorRole::background)
                     .clip(ShapeSpec::roundedRectangle(4, true))
                     .opacity(loading ? 0 : 1);
  // The loading view has a fixed 200-point height; once loading ends, an empty view takes its
  // place.
  Node messageBox = ZStack({.alignment = Alignment::center},
                           {loading ? LoadingStateView().frame({.height = 200}) : EmptyView(), std::move(message)});

  Node content =
      VStack({.alignment = HAlign::leading, .spacing = 16},
             {
                 TitleSectionText(localizedString("tvk_share_transfer_details")).foreground(ColorRole::text),
                 std::move(messageBox),
                 SecondaryButton(connection, [this] { copyReferenceNumber(); }, referenceNumberButtonTitle_.get())
                     .body()
                     .accessibilityIdentifier("referenceMessageCopyReferenceNumberButton")
                     .padding(Edge::top, 32),
                 PrimaryButton(connection, Binding<bool>::constant(false), [this] { copyEntireMessage(); },
                               messageButtonTitle_.get())
                     .body()
                     .accessibilityIdentifier("referenceMessageCopyEntireMessageButton")
                     .padding(Edge::bottom, 16),
             })
          .padding(EdgeInsets{.top = 24, .leading = 16, .bottom = 24, .trailing = 16})
          .background(ColorRole::foreground)
          .accessibilityIdentifier("shareTransferDetailsContent");

  // Each appearance schedules the loading flag to clear 1.0 s later. The handler holds the binding
  // and scheduler rather than the view, and its token is released.
  auto loaded = [isLoading = isLoading_.binding(), scheduler = scheduler_] {
    scheduler->schedule(loadingDuration, [isLoading] { isLoading.set(false); }).release();
  };
  // readHeight writes the content's measured height into modalHeight_, and the single detent reads
  // that value, so the sheet takes the measured height on the next drawing.
  return readHeight(std::move(content), modalHeight_.binding())
      .presentationDetents({Detent::height(modalHeight_.get())})
      .onAppear(std::move(loaded));
}

}  // namespace tivaro
