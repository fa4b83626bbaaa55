/*
 * Builds the review screen's cards from the review view state and the flow state: what the sender
 * pays, what the recipient gets, and a details group with recipient, delivery and payment cards.
 * Free functions turn records into label/value pairs, and the view methods render those pairs as
 * rows. The delivery card is chosen by the flow state's quote method, while its content comes from
 * the view state's account, cash-pickup and transfer-field values. Transfer-field rows need
 * `interactor` to turn the stored values into fields; without it they are left out.
 */
#include "features/review/transfer_review_sections.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <utility>

#include "core/localization.hpp"
#include "features/review/transfer_review_amounts.hpp"
#include "features/review/transfer_review_bottom_modal_view.hpp"
#include "forms/form_factory.hpp"
#include "model/country.hpp"
#include "model/transfer_method_display_text.hpp"
#include "platform/text/text.hpp"
#include "services/tracker_manager.hpp"
#include "ui/card_view.hpp"
#include "ui/color_role.hpp"
#include "ui/flag_view.hpp"
#include "ui/horizontal_rows.hpp"
#include "ui/text_styles.hpp"

namespace tivaro {

using namespace platform;

namespace {

// Blanks and tabs (the Unicode space separators and U+0009) at either end; line breaks stay.
bool isHorizontalSpace(char32_t c) {
  // U+0009, U+0020, U+00A0, U+1680, U+2000–U+200A, U+202F, U+205F and U+3000. Line breaks are not
  // included, so they count as content.
  return c == U' ' || c == U'\t' || c == 0x00A0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F ||
         c == 0x205F || c == 0x3000;
}

std::string trimmedBlanks(std::string_view text) {
  // Decode just enough UTF-8 to find the first and last characters that are not blanks.
  auto decodeAt = [&](std::size_t i, std::size_t& length) -> char32_t {
    const auto b = static_cast<unsigned char>(text[i]);
    // Sequence length from the lead byte: below 0x80 one byte, 110xxxxx two, 1110xxxx three, any
    // other lead four. The length is clamped so a cut sequence at the end never reads past the
    // text.
    length = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : 4;
    length = std::min(length, text.size() - i);
    // Keeps the lead byte's payload bits: mask 0x1F for two bytes, 0x0F for three, 0x07 for four;
    // each continuation byte then adds six bits.
    char32_t c = length == 1 ? b : b & (0xFF >> (length + 1));
    for (std::size_t k = 1; k < length; ++k) c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    return c;
  };
  // Starting with `begin` past `end` means text that is empty or all blanks returns an empty
  // string. Example: "  Ana Ruiz " gives begin 2 and end 10, which yields "Ana Ruiz".
  std::size_t begin = text.size();
  std::size_t end = 0;
  for (std::size_t i = 0, length = 0; i < text.size(); i += length) {
    if (!isHorizontalSpace(decodeAt(i, length))) {
      begin = std::min(begin, i);
      end = i + length;
    }
  }
  return begin >= end ? std::string() : std::string(text.substr(begin, end - begin));
}

// The card number as "* " and its last four characters. The display text is masked already
// ("* 1234"); the four are taken from the number behind the mask, so a shorter number shows whole.
std::string maskedCardNumber(const AdditionalField& field) {
  std::string text = Misc::fieldDisplayText(field);
  // Without the "* " prefix, the last four characters of the display text are used as they are.
  if (text.starts_with("* ")) text.erase(0, 2);
  return "* " + characterSuffix(text, 4);
}

Node cardTitle(const std::string& key) {
  return TitleSectionText(localizedString(key))
      .foreground(ColorRole::text)
      .frame({.maxWidth = infinity, .alignment = Alignment::leading})
      .padding(Edge::bottom, 16);
}

Node detailRow(std::string caption, std::string value) {
  return HorizontalGridView(BodyText(std::move(caption)).foreground(ColorRole::textSecondary),
                            BodyText(std::move(value)).foreground(ColorRole::text))
      .padding(Edge::bottom, 16);
}

Node methodRow(std::string value) { return detailRow(localizedString("tvk_method"), std::move(value)); }

// A card of the details group: its content in a centred stack with the card look.
Node card(std::vector<Node> content) { return CardView(VStack({.alignment = HAlign::center}, std::move(content))); }

// A small round badge holding a system symbol ("plus", "multiply").
Node badge(const std::string& symbol) {
  return SystemImage(symbol)
      .resizable()
      .scaledToFit()
      .foreground(ColorRole::icon)
      .frame(11, 11)
      .padding(10)
      .frame(20, 20)
      .background(ColorRole::background)
      .clip(ShapeSpec::roundedRectangle(50, true));
}

const FlagImage& unitedStatesFlag() {
  // Built once on first use and shared by every you-pay card.
  static const FlagImage flag(Country::localized("USA").iso3Code);
  return flag;
}

std::vector<RecipientKeyValues> shownRecipientEntries(const std::vector<RecipientKeyValues>& fieldsValue) {
  std::vector<RecipientKeyValues> shown;
  for (const auto& entry : fieldsValue) {
    if (entry.skip == false) shown.push_back(entry);
  }
  return shown;
}

LabelValuePair recipientPair(const RecipientKeyValues& entry) {
  // Trimming removes the blanks left by empty name parts in the legal name.
  return {entry.label(), trimmedBlanks(entry.value.value_or(""))};
}

std::vector<AdditionalField> sortedById(std::vector<AdditionalField> fields) {
  // Stable sort: rows follow id order, and fields sharing an id keep the account's order.
  std::stable_sort(fields.begin(), fields.end(),
                   [](const AdditionalField& a, const AdditionalField& b) { return a.id < b.id; });
  return fields;
}

std::vector<AdditionalField> bankFields(const RecipientAccount& account) {
  std::vector<AdditionalField> fields;
  for (const auto& field : account.fields) {
    // The "BANK" field is never listed as a bank detail row.
    if (field.id != "BANK") fields.push_back(field);
  }
  return sortedById(std::move(fields));
}

LabelValuePair bankPair(const AdditionalField& field) {
  std::string caption = field.name.value_or(field.id);
  // An unnamed field is captioned by its id with underscores turned into blanks: "ROUTING_NUMBER"
  // becomes "ROUTING NUMBER".
  if (!field.name) std::replace(caption.begin(), caption.end(), '_', ' ');
  return {std::move(caption), Misc::fieldDisplayText(field)};
}

std::vector<AdditionalField> cardFields(const RecipientAccount& account) {
  // Only these ids are kept. After sorting, they appear as brand, holder name, then the masked
  // number.
  static constexpr std::array<std::string_view, 3> shown{"CARD_BRAND", "CARD_HOLDER_NAME", "PAYMENT_ACCOUNT_NUMBER"};
  std::vector<AdditionalField> fields;
  for (const auto& field : account.fields) {
    if (std::find(shown.begin(), shown.end(), field.id) != shown.end()) fields.push_back(field);
  }
  return sortedById(std::move(fields));
}

LabelValuePair cardPair(const AdditionalField& field) {
  return {field.label(),
          field.id == "PAYMENT_ACCOUNT_NUMBER" ? maskedCardNumber(field) : Misc::fieldDisplayText(field)};
}

template <class Items, class ToPair>
std::vector<LabelValuePair> pairsOf(const Items& items, ToPair toPair) {
  std::vector<LabelValuePair> pairs;
  for (const auto& item : items) pairs.push_back(toPair(item));
  return pairs;
}

// Rows identified by their position in the list.
Node positionalRows(const std::vector<LabelValuePair>& pairs) {
  std::vector<Node> rows;
  // Identity by position, so two pairs with the same label still get distinct rows.
  for (std::size_t i = 0; i < pairs.size(); ++i) rows.push_back(detailRow(pairs[i].label, pairs[i].value).identity(i));
  return Group(std::move(rows));
}

}  // namespace

std::vector<LabelValuePair> recipientDetailPairs(const std::vector<RecipientKeyValues>& fieldsValue) {
  return pairsOf(shownRecipientEntries(fieldsValue), recipientPair);
}

std::vector<LabelValuePair> bankAccountDetailPairs(const RecipientAccount& account) {
  return pairsOf(bankFields(account), bankPair);
}

std::vector<LabelValuePair> pushToCardDetailPairs(const RecipientAccount& account) {
  return pairsOf(cardFields(account), cardPair);
}

std::vector<LabelValuePair> transferFieldPairs(const std::vector<AdditionalField>& fields) {
  std::vector<LabelValuePair> pairs;
  for (const auto& field : fields) {
    // A field with empty value text is skipped. The row itself shows `displayValue`, which is
    // empty when absent.
    if (field.valueText().empty()) continue;
    pairs.push_back({field.label(), field.displayValue.value_or("")});
  }
  return pairs;
}

TransferReviewSections::TransferReviewSections(std::shared_ptr<TransferReviewViewState> viewState,
                                               std::shared_ptr<TivaroFlowState> appFlowState,
                                               std::shared_ptr<TrackerManager> tracker)
    : viewState(std::move(viewState)),
      appFlowState(std::move(appFlowState)),
      tracker(tracker ? std::move(tracker) : TrackerManager::shared()) {}

Node TransferReviewSections::youPayCard() const {
  const auto& quote = viewState->quote.get();
  // The fee modal gets no quote, unlike the exchange-rate modal.
  Node feeLink = Embed<TransferReviewBottomModalView>(
      TransferReviewBottomModalType::fee,
      BodyLinkText(localizedString("tvk_fee"), true).foreground(ColorRole::primary).accessibilityIdentifier("feeLink"),
      std::nullopt, tracker);
  Node content = VStack(
      {.alignment = HAlign::center},
      {
          cardTitle("tvk_you_pay"),
          HorizontalGridView(BodyText(localizedString("tvk_you_send_amount")).foreground(ColorRole::textSecondary),
                             BodyText(reviewSendText(quote)).foreground(ColorRole::text))
              .padding(Edge::bottom, 16),
          HorizontalGridView(std::move(feeLink),
                             HStack({.alignment = VAlign::center},
                                    {badge("plus"), BodyText(reviewFeeText(quote)).foreground(ColorRole::text)}))
              .padding(Edge::bottom, 16),
          CustomDivider(),
          HorizontalGridView(BodyImportantText(localizedString("tvk_total_cost")).foreground(ColorRole::text),
                             HStack({.alignment = VAlign::center},
                                    {BodyImportantText(reviewTotalText(quote)).foreground(ColorRole::text),
                                     FlagView(unitedStatesFlag(), 15, 21).accessibilityIdentifier("youPayFlag")}))
              .padding(Edge::top, 16),
      });
  // While a changed quote awaits confirmation, the card is shown at half opacity.
  return CardView(std::move(content))
      .padding(Edge::bottom, 16)
      .opacity(viewState->quoteChanged.get() ? 0.5 : 1)
      .accessibilityIdentifier("youPayCard");
}

Node TransferReviewSections::recipientGetsCard() const {
  const auto& quote = viewState->quote.get();
  std::vector<Node> content{
      cardTitle("tvk_recipient_get"),
      HorizontalGridView(BodyText(localizedString("tvk_you_send_amount")).foreground(ColorRole::textSecondary),
                         BodyText(reviewSendText(quote)).foreground(ColorRole::text))
          .padding(Edge::bottom, 16),
  };
  // The rate row is shown for every receive currency except USD, including when no currency code
  // is set.
  if (viewState->receiveCurrencyISO3Code.get() != std::optional<std::string>("USD")) {
    Node rateLink = Embed<TransferReviewBottomModalView>(TransferReviewBottomModalType::exchangeRate,
                                                         BodyLinkText(localizedString("tvk_exchange_rate"), true)
                                                             .foreground(ColorRole::primary)
                                                             .accessibilityIdentifier("exchangeRateLink"),
                                                         quote, tracker);
    content.push_back(HorizontalGridView(std::move(rateLink),
                                         HStack({.alignment = VAlign::center},
                                                {badge("multiply"), BodyText(reviewRateText(quote)).foreground(ColorRole::text)}))
                          .padding(Edge::bottom, 16)
                          .accessibilityIdentifier("exchangeRateRow"));
  }
  content.push_back(CustomDivider());
  content.push_back(
      HorizontalGridView(BodyImportantText(localizedString("tvk_total_cost")).foreground(ColorRole::text),
                         HStack({.alignment = VAlign::center},
                                {BodyImportantText(reviewReceiveText(quote)).foreground(ColorRole::text),
                                 FlagView(FlagImage(quote ? quote->destinationCountryISO3Code : std::string()), 15, 21)
                                     .accessibilityIdentifier("recipientGetsFlag")}))
          .padding(Edge::top, 16));
  return CardView(VStack({.alignment = HAlign::center}, std::move(content)))
      .padding(Edge::bottom, 16)
      .opacity(viewState->quoteChanged.get() ? 0.5 : 1)
      .accessibilityIdentifier("recipientGetsCard");
}

// Only card number and holder name, sorted by id, so the holder name comes first. The number is
// prefixed with the brand's display text when a brand field exists, e.g. "<brand> * 1234".
std::vector<LabelValuePair> TransferReviewSections::paymentDetailPairs(const SenderAccount& account) {
  std::vector<AdditionalField> fields;
  for (const auto& field : account.fields) {
    if (field.id == "PAYMENT_ACCOUNT_NUMBER" || field.id == "CARD_HOLDER_NAME") fields.push_back(field);
  }
  const AdditionalField* brand = findField(account.fields, "CARD_BRAND");
  std::vector<LabelValuePair> pairs;
  for (const auto& field : sortedById(std::move(fields))) {
    if (field.id != "PAYMENT_ACCOUNT_NUMBER") {
      pairs.push_back({field.label(), Misc::fieldDisplayText(field)});
      continue;
    }
    std::string number = maskedCardNumber(field);
    if (brand) number = Misc::fieldDisplayText(*brand) + " " + number;
    pairs.push_back({field.label(), std::move(number)});
  }
  return pairs;
}

Node TransferReviewSections::paymentDetailsView(const SenderAccount& account) const {
  return Group({
      TitleSectionText(localizedString("tvk_payment_details"))
          .foreground(ColorRole::text)
          .frame({.maxWidth = infinity, .alignment = Alignment::leading}),
      ForEach(paymentDetailPairs(account), [](const LabelValuePair& pair) { return pair; },
              [](const LabelValuePair& pair) {
                return HorizontalGridView(BodyText(pair.label).foreground(ColorRole::textSecondary),
                                          BodyText(pair.value)
                                              .foreground(ColorRole::text)
                                              .multilineTextAlignment(TextAlignment::trailing))
                    .padding(Edge::vertical, 8);
              }),
  });
}

Node TransferReviewSections::detailsSection() const {
  std::vector<Node> group{card({recipientDetailsView()}).padding(Edge::bottom, 16).accessibilityIdentifier("recipientDetailsCard")};
  // With no quote, or a method outside these four, no delivery card is added.
  if (const auto& quote = appFlowState->quote) {
    std::optional<Node> delivery;
    const std::string& method = quote->transferMethod;
    if (method == "CASH_PICKUP") {
      delivery = cashPickupDetailsView().accessibilityIdentifier("cashPickupDetails");
    } else if (method == "BANK_ACCOUNT") {
      delivery = bankAccountDetailsView().accessibilityIdentifier("bankAccountDetails");
    } else if (method == "PUSH_TO_CARD") {
      delivery = pushToCardDetailsView().accessibilityIdentifier("pushToCardDetails");
    } else if (method == "MOBILE_WALLET") {
      delivery = mobileWalletDetailsView().accessibilityIdentifier("mobileWalletDetails");
    }
    if (delivery) {
      group.push_back(card({std::move(*delivery)})
                          .padding(Edge::bottom, 16)
                          .padding(Edge::top, -8)
                          .accessibilityIdentifier("deliveryDetailsCard"));
    }
  }
  // The payment card appears only when a sender account is set.
  if (const auto& sender = viewState->senderAccount.get()) {
    group.push_back(CardView(VStack({.alignment = HAlign::center, .spacing = 8}, {paymentDetailsView(*sender)}))
                        .padding(Edge::top, -8)
                        .accessibilityIdentifier("paymentDetailsCard"));
  }
  return VStack({.alignment = HAlign::center}, std::move(group));
}

Node TransferReviewSections::recipientDetailsView() const {
  return Group({
      cardTitle("tvk_recipient_details_header"),
      ForEach(shownRecipientEntries(viewState->fieldsValue.get()), [](const RecipientKeyValues& entry) { return entry; },
              [](const RecipientKeyValues& entry) {
                LabelValuePair pair = recipientPair(entry);
                return detailRow(std::move(pair.label), std::move(pair.value));
              }),
  });
}

Node TransferReviewSections::cashPickupDetailsView() const {
  const auto& locations = viewState->cashPickup.get();
  // With no pickup locations, a single "any partner" location row stands in their place.
  Node locationRows = locations.empty()
                          ? detailRow(localizedString("tvk_location"), localizedString("tvk_any_zevevadar_partner"))
                          : ForEach(locations, [](const CashPickupFields& entry) { return entry.id; },
                                    [](const CashPickupFields& entry) { return detailRow(entry.label, entry.valueName); });
  return Group({
      cardTitle("tvk_delivery_details"),
      VStack({.alignment = HAlign::center},
             {methodRow(localizedString("tvk_cash_pickup_label")), std::move(locationRows), transferFieldRows()})
          .padding(Edge::bottom, 16),
  });
}

Node TransferReviewSections::bankAccountDetailsView() const {
  const auto& account = viewState->account.get();
  // Without an account, this view is empty, though `detailsSection` still wraps it in a delivery
  // card.
  if (!account) return EmptyView();
  return Group({
      cardTitle("tvk_delivery_details"),
      methodRow(localizedString("tvk_bank_account_label")),
      positionalRows(bankAccountDetailPairs(*account)),
      transferFieldRows(),
  });
}

Node TransferReviewSections::pushToCardDetailsView() const {
  const auto& account = viewState->account.get();
  if (!account) return EmptyView();
  return Group({
      cardTitle("tvk_delivery_details"),
      methodRow(localizedString("tvk_push_to_card_label")),
      ForEach(cardFields(*account), [](const AdditionalField& field) { return field.id; },
              [](const AdditionalField& field) {
                LabelValuePair pair = cardPair(field);
                return detailRow(std::move(pair.label), std::move(pair.value));
              }),
      transferFieldRows(),
  });
}

Node TransferReviewSections::mobileWalletDetailsView() const {
  const auto& account = viewState->account.get();
  if (!account) return EmptyView();
  return Group({
      // This title takes the colour around it, unlike the other cards' titles.
      TitleSectionText(localizedString("tvk_delivery_details"))
          .frame({.maxWidth = infinity, .alignment = Alignment::leading})
          .padding(Edge::bottom, 16),
      methodRow(transferMethodDisplayText(account->mobileWalletProvider())),
      HorizontalGridView(BodyText(localizedString("tvk_phone_number")), BodyText(account->phoneNumber()))
          .foreground(ColorRole::text),
  });
}

Node TransferReviewSections::transferFieldRows() const {
  const auto& values = viewState->transferFields.get();
  // Nothing is shown with no stored values or no interactor, and a failed conversion to fields
  // gives no rows.
  if (values.empty() || !interactor) return EmptyView();
  return positionalRows(transferFieldPairs(interactor->additionalFields(values).value_or(std::vector<AdditionalField>{})));
}

}  // namespace tivaro
