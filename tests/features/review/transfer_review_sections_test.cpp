/*
 * Tests the review screen's parts: the money texts made from a quote, the "you pay" and "recipient
 * gets" cards, the delivery card chosen by the flow state's transfer method, the row builders for
 * payment, bank, card, transfer and recipient fields, and the analytics events of the notices and
 * the quote-changed view. A fixture hosts a SectionsScreen that draws the three sections over a
 * SectionsReviewState, with FixedConversion as the interactor and a recording analytics client
 * behind the tracker. Tests set state fields, then settle the host so watched values redraw. The
 * standalone TEST cases call functions that need no fixture screen.
 */
#include "features/review/transfer_review_sections.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/localization.hpp"
#include "features/review/quote_changed_view.hpp"
#include "features/review/transfer_review_amounts.hpp"
#include "features/review/transfer_review_bottom_modal_view.hpp"
#include "platform/text/locale.hpp"
#include "platform/ui/node_data.hpp"
#include "services/tracker_manager.hpp"
#include "support/configuration_scope.hpp"
#include "support/module_test_host.hpp"
#include "support/recording_analytics_client.hpp"

namespace tivaro {
namespace {

using namespace platform;

// Both currencies use "$" as their symbol, so only the ISO code suffix tells the two apart in the
// expected texts.
Currency usd() { return {"US dollar", "USD", "$", 2}; }
Currency mxn() { return {"Mexican peso", "MXN", "$", 2}; }

Quote quote(std::string method = "BANK_ACCOUNT") {
  Quote q;
  q.sourceCurrencyIso3Code = "USD";
  q.destinationCountryISO3Code = "MEX";
  q.destinationCurrencyISO3Code = "MXN";
  q.sendAmount = {150000, usd()};
  q.receiveAmount = {2537550, mxn()};
  q.totalCost = {250, mxn()};
  q.rate = 4123.5;
  q.adjustments = {Adjustment{"Fee", {299, usd()}}, Adjustment{"Tax", {1000, usd()}}};
  q.transferMethod = std::move(method);
  return q;
}

// Builds a TEXT field. Without a name, the tests expect the label to be the id with underscores
// turned into spaces, as in "CARD HOLDER NAME". Without a display value, transfer rows show an
// empty value.
AdditionalField field(std::string id, std::string value, std::optional<std::string> name = std::nullopt,
                      std::optional<std::string> displayValue = std::nullopt) {
  return AdditionalField{"TEXT", std::move(id), std::move(name), DynamicFieldValue::string(std::move(value)),
                         std::move(displayValue)};
}

// The second member stays unset. The value and the skip flag decide the row: a skip of true, or no
// skip at all, drops it.
RecipientKeyValues entry(std::string id, std::optional<std::string> value, std::optional<bool> skip) {
  return RecipientKeyValues{std::move(id), std::nullopt, std::move(value), skip};
}

// The review state as the presenter fills it, without a view model's services.
class SectionsReviewState final : public TransferReviewViewState {
 public:
  // Hands out the state's own error publisher, so a test can read or set the failure directly.
  Published<std::optional<APIFailure>>& failure() override { return error; }
  Published<std::optional<APIFailure>> error;
};

// Converts nothing: hands back the fields it was given, so the rows show exactly these.
class FixedConversion final : public TransferReviewBusinessLogic {
 public:
  void prepareReview(bool) override {}
  void submitTransfer(const std::vector<std::shared_ptr<AnyValue>>&) override {}
  // Counts each call, so a test can check that no conversion runs before there are form values.
  std::optional<std::vector<AdditionalField>> additionalFields(const std::vector<std::shared_ptr<AnyValue>>&) override {
    ++conversions;
    return fields;
  }
  void transferLoadingFinished() override {}

  std::vector<AdditionalField> fields;
  int conversions = 0;
};

// The review's scrolling content: both cards and the details group.
class SectionsScreen final : public View {
 public:
  // Only these published fields trigger a redraw. The flow state is not among them, so tests
  // change a watched field to draw again after editing it.
  explicit SectionsScreen(const TransferReviewSections& sections) : sections_(sections) {
    auto& s = *sections_.viewState;
    watch(s.quote, s.quoteChanged, s.receiveCurrencyISO3Code, s.account, s.cashPickup, s.fieldsValue, s.transferFields,
          s.senderAccount);
  }
  Node body() override {
    // The three sections are stacked in a fixed order and centered, with no spacing, inside one
    // scroll view.
    return ScrollView(VStack({.alignment = HAlign::center, .spacing = 0},
                             {sections_.youPayCard(), sections_.recipientGetsCard(), sections_.detailsSection()}));
  }

 private:
  const TransferReviewSections& sections_;
};

class ReviewSectionsTest : public ::testing::Test {
 protected:
  // The small screen size keeps the layout fixed. Registering "fallback" lets the recipient flag
  // resolve when there is no quote, and "info" gives the notices their icon. The interactor is set
  // here, before any test calls show().
  ReviewSectionsTest() {
    host.recording().screen->setScreenSize({320, 568});
    for (const char* image : {"info", "USA", "MEX", "fallback"}) host.recording().images->add(image);
    sections.interactor = conversion;
  }

  void show() { host.show(std::make_shared<SectionsScreen>(sections)); }
  std::vector<std::string> tracked() const {
    std::vector<std::string> names;
    // Keeps only the event names, in the order the recording client received them.
    for (const auto& call : client->tracked()) names.push_back(call.text);
    return names;
  }
  // The caption and value texts of a card, in order, after its title.
  std::vector<std::string> textsIn(const std::string& id) {
    std::vector<std::string> texts;
    for (const auto& node : host.find(byId(id)).findAll(byKind(NodeKind::text))) texts.push_back(node.text());
    return texts;
  }
  // Short form of localizedString, so expected texts follow the active localization instead of
  // fixed English.
  static std::string t(const char* key) { return localizedString(key); }

  testing::ConfigurationScope configuration;
  // The en_US locale fixes the grouping separator, which gives the comma in "4,123.5000".
  ScopedLocale locale{"en_US"};
  testing::ModuleTestHost host;
  std::shared_ptr<testing::RecordingAnalyticsClient> client = std::make_shared<testing::RecordingAnalyticsClient>();
  std::shared_ptr<SectionsReviewState> state = std::make_shared<SectionsReviewState>();
  std::shared_ptr<TivaroFlowState> flow = std::make_shared<TivaroFlowState>();
  std::shared_ptr<FixedConversion> conversion = std::make_shared<FixedConversion>();
  // Declared after state, flow and client, so those members already exist when this initializer
  // runs; members are initialized in declaration order.
  TransferReviewSections sections{state, flow, std::make_shared<TrackerManager>(client)};
};

TEST(ReviewMoneyTextsTest, FromAQuoteAndWithoutOne) {
  ScopedLocale locale{"en_US"};
  const Quote q = quote();
  EXPECT_EQ(reviewSendText(q), "$1500.00 USD");
  EXPECT_EQ(reviewFeeText(q), "$2.99 USD");  // the first adjustment only
  EXPECT_EQ(reviewTotalText(q), "$2.50 USD");  // hundredths and the send currency, whatever the total's
  EXPECT_EQ(reviewRateText(q), "4,123.5000");
  EXPECT_EQ(reviewReceiveText(q), "$25375.50 MXN");
  EXPECT_EQ(TransferReviewBottomModalView::rateLine(q), "$1 USD = $4,123.5000 MXN");

  Quote noFee = q;
  noFee.adjustments.clear();
  // A rate below one ten-thousandth still prints with four decimals, rounding 0.000123 down to
  // "0.0001".
  noFee.rate = 0.000123;
  EXPECT_EQ(reviewFeeText(noFee), "$0.00 USD");
  EXPECT_EQ(reviewRateText(noFee), "0.0001");

  // Without a quote, the money texts are a single space while the rate text is empty; the modal
  // rate line is the only one with a sentence of its own.
  EXPECT_EQ(reviewSendText(std::nullopt), " ");
  EXPECT_EQ(reviewFeeText(std::nullopt), " ");
  EXPECT_EQ(reviewTotalText(std::nullopt), " ");
  EXPECT_EQ(reviewReceiveText(std::nullopt), " ");
  EXPECT_EQ(reviewRateText(std::nullopt), "");
  EXPECT_EQ(TransferReviewBottomModalView::rateLine(std::nullopt), "No exchange rate data available");
}

TEST_F(ReviewSectionsTest, CardsShowTheQuoteWithFlagsAndDimWhileTheQuoteChanged) {
  state->quote = quote();
  show();
  // Both cards open with the send amount, so the same text appears twice.
  EXPECT_EQ(host.count(byText("$1500.00 USD")), 2u);  // both cards lead with what is sent
  EXPECT_TRUE(host.exists(byText("$2.99 USD")));
  EXPECT_TRUE(host.exists(byText("$2.50 USD")));
  EXPECT_TRUE(host.exists(byText("4,123.5000")));
  EXPECT_TRUE(host.exists(byText("$25375.50 MXN")));
  EXPECT_EQ(host.find(byId("youPayFlag")).find(byKind(NodeKind::image)).imageName(), "USA");
  EXPECT_EQ(host.find(byId("recipientGetsFlag")).find(byKind(NodeKind::image)).imageName(), "MEX");
  EXPECT_EQ(host.find(byId("youPayCard")).modifier<detail::OpacityMod>()->value, 1);

  // Setting quoteChanged dims both cards to half opacity. Settling makes the watched change
  // redraw.
  state->quoteChanged = true;
  host.settle();
  EXPECT_EQ(host.find(byId("youPayCard")).modifier<detail::OpacityMod>()->value, 0.5);
  EXPECT_EQ(host.find(byId("recipientGetsCard")).modifier<detail::OpacityMod>()->value, 0.5);

  // With no quote, the recipient flag falls back to the registered "fallback" image.
  state->quote = std::nullopt;
  host.settle();
  EXPECT_EQ(host.find(byId("recipientGetsFlag")).find(byKind(NodeKind::image)).imageName(), "fallback");
}

TEST_F(ReviewSectionsTest, TheRateRowHidesOnlyForAUsdReceiveCurrency) {
  state->quote = quote();
  show();
  // Only the exact "USD" hides the row. Lowercase "usd", an empty code and a missing code all keep
  // it, so the comparison is case-sensitive and an absent value counts as not USD.
  for (const auto& [code, shown] : std::vector<std::pair<std::optional<std::string>, bool>>{
           {"USD", false}, {"", true}, {"MXN", true}, {std::nullopt, true}, {"usd", true}}) {
    state->receiveCurrencyISO3Code = code;
    host.settle();
    EXPECT_EQ(host.exists(byId("exchangeRateRow")), shown) << code.value_or("none");
  }
}

TEST(ReviewPaymentPairsTest, HolderThenTheCardNumberAfterItsBrand) {
  testing::ConfigurationScope configuration;
  const auto pairs = [](std::vector<AdditionalField> fields) {
    SenderAccount account;
    account.fields = std::move(fields);
    return TransferReviewSections::paymentDetailPairs(account);
  };
  const std::string cardNumber = localizedString("tvk_card_number");
  // The holder row comes first, then the card number, masked to its last four digits behind the
  // brand. EXPIRY yields no row.
  EXPECT_EQ(pairs({field("PAYMENT_ACCOUNT_NUMBER", "4111111111111234"), field("EXPIRY", "12/30"),
                   field("CARD_HOLDER_NAME", "Ana Diaz", "CARD HOLDER NAME"), field("CARD_BRAND", "VISA")}),
            (std::vector<LabelValuePair>{{"CARD HOLDER NAME", "Ana Diaz"}, {cardNumber, "VISA * 1234"}}));
  EXPECT_EQ(pairs({field("PAYMENT_ACCOUNT_NUMBER", "4111111111111234")}),
            (std::vector<LabelValuePair>{{cardNumber, "* 1234"}}));
  // A number shorter than four digits is shown whole after the mask mark, as "* 123".
  EXPECT_EQ(pairs({field("PAYMENT_ACCOUNT_NUMBER", "123")}), (std::vector<LabelValuePair>{{cardNumber, "* 123"}}));
  // A brand without a card number gives no rows at all.
  EXPECT_TRUE(pairs({field("CARD_BRAND", "VISA")}).empty());
}

TEST_F(ReviewSectionsTest, EachOpeningOfANoticeTracksItsViewedEvent) {
  state->quote = quote();
  show();
  // Each opening of the fee notice tracks its own event, so three openings give three events.
  // Advancing 0.3 seconds lets the dismissal finish before the next tap on the link.
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(host.tap(byId("feeLink")));
    EXPECT_TRUE(host.exists(byText(t("tvk_fee_tooltip_mobile"))));
    EXPECT_TRUE(host.exists(byId("transferReviewNoticeIcon")));
    EXPECT_FALSE(host.exists(byTextContaining("$1 USD")));  // the fee notice reads no quote
    ASSERT_TRUE(host.tap(byId("bottomSheetBackdrop")));
    host.advance(Duration(0.3));
  }
  ASSERT_TRUE(host.tap(byId("exchangeRateLink")));
  EXPECT_TRUE(host.exists(byText("$1 USD = $4,123.5000 MXN")));
  EXPECT_TRUE(host.exists(byText(t("tvk_rate_tooltip_ios"))));
  EXPECT_EQ(tracked(), (std::vector<std::string>{TransferReviewBottomModalView::feeViewedEvent,
                                                 TransferReviewBottomModalView::feeViewedEvent,
                                                 TransferReviewBottomModalView::feeViewedEvent,
                                                 TransferReviewBottomModalView::exchangeRateViewedEvent}));
}

TEST(ReviewNoticeTest, WithoutTheInfoImageTheTextStandsAlone) {
  testing::ConfigurationScope configuration;
  testing::ModuleTestHost host;
  auto tracker = std::make_shared<TrackerManager>(std::make_shared<testing::RecordingAnalyticsClient>());
  // The notice gets no quote. This host registers no "info" image, so the icon is left out and the
  // rate line falls back to its no-data sentence.
  host.show(Embed<TransferReviewBottomModalView>(TransferReviewBottomModalType::exchangeRate, Text("Rate"), std::nullopt,
                                                 tracker));
  ASSERT_TRUE(host.tap(byText("Rate")));
  EXPECT_TRUE(host.exists(byText("No exchange rate data available")));
  EXPECT_FALSE(host.exists(byId("transferReviewNoticeIcon")));
}

TEST_F(ReviewSectionsTest, TheDeliveryCardFollowsTheFlowStatesMethod) {
  RecipientAccount account;
  account.fields = {field("PHONE_NUMBER", "5512345678")};
  state->account = account;
  state->quote = quote("MOBILE_WALLET");  // the screen's quote plays no part
  show();
  struct Case {
    std::optional<std::string> method;
    const char* shown;
  };
  // Only the four upper-case method names pick a card. "cash_pickup" and a missing quote show no
  // delivery card, so matching is case-sensitive.
  for (const auto& c : std::vector<Case>{{"CASH_PICKUP", "cashPickupDetails"},
                                         {"BANK_ACCOUNT", "bankAccountDetails"},
                                         {"PUSH_TO_CARD", "pushToCardDetails"},
                                         {"MOBILE_WALLET", "mobileWalletDetails"},
                                         {"cash_pickup", nullptr},
                                         {std::nullopt, nullptr}}) {
    // The method comes from the flow state's quote, not the screen's, which stays MOBILE_WALLET
    // throughout.
    flow->quote = c.method ? std::optional<Quote>(quote(*c.method)) : std::nullopt;
    state->quoteChanged = false;  // the flow state is not watched: draw again
    host.settle();
    EXPECT_EQ(host.exists(byId("deliveryDetailsCard")), c.shown != nullptr) << c.method.value_or("none");
    for (const char* id : {"cashPickupDetails", "bankAccountDetails", "pushToCardDetails", "mobileWalletDetails"}) {
      EXPECT_EQ(host.exists(byId(id)), c.shown && std::string(c.shown) == id) << id;
    }
  }
}

TEST_F(ReviewSectionsTest, DeliveryRowsPerMethod) {
  RecipientAccount bank;
  bank.fields = {field("ROUTING_NUMBER", "021000021", "Routing number"), field("BANK", "BBVA"),
                 field("ACCOUNT_TYPE", "CHECKING"), field("BANK_ACCOUNT_NUMBER", "000123456789", "Account")};
  // BANK yields no row, and the rows come out as account type, masked account number and routing
  // number, whatever order the fields were given in.
  EXPECT_EQ(bankAccountDetailPairs(bank), (std::vector<LabelValuePair>{{"ACCOUNT TYPE", "CHECKING"},
                                                                       {"Account", "* 6789"},
                                                                       {"Routing number", "021000021"}}));
  RecipientAccount card;
  card.fields = {field("PAYMENT_ACCOUNT_NUMBER", "4111111111111234"), field("EXPIRY", "12/30"),
                 field("CARD_HOLDER_NAME", "Ana Diaz"), field("CARD_BRAND", "VISA")};
  // Card rows are brand, holder and masked number. Expiry is left out, and the holder label comes
  // from its id because the field has no name.
  EXPECT_EQ(pushToCardDetailPairs(card),
            (std::vector<LabelValuePair>{{t("tvk_card_information_card_brand"), "VISA"},
                                         {"CARD HOLDER NAME", "Ana Diaz"},
                                         {t("tvk_card_number"), "* 1234"}}));

  // Cash pickup without chosen locations: any partner.
  flow->quote = quote("CASH_PICKUP");
  show();
  // Without chosen locations, the location row falls back to the localized any-partner text.
  EXPECT_EQ(textsIn("cashPickupDetails"), (std::vector<std::string>{t("tvk_delivery_details"), t("tvk_method"),
                                                                    t("tvk_cash_pickup_label"), t("tvk_location"),
                                                                    t("tvk_any_zevevadar_partner")}));
  // A chosen location's name replaces the any-partner text as the card's last text.
  state->cashPickup = std::vector<CashPickupFields>{{"LOC", "Pickup at", true, "Elektra Centro", std::nullopt}};
  host.settle();
  EXPECT_EQ(textsIn("cashPickupDetails").back(), "Elektra Centro");

  // A bank transfer without an account: an empty card.
  flow->quote = quote("BANK_ACCOUNT");
  // A bank transfer with no account still draws the card, but the card holds no texts.
  state->account = std::nullopt;
  host.settle();
  EXPECT_TRUE(host.exists(byId("deliveryDetailsCard")));
  EXPECT_TRUE(host.find(byId("deliveryDetailsCard")).findAll(byKind(NodeKind::text)).empty());

  // A wallet without a phone field: the phone row with an empty value, and no transfer rows.
  flow->quote = quote("MOBILE_WALLET");
  RecipientAccount wallet;
  wallet.fields = {AdditionalField{"DROPDOWN", "MOBILE_WALLET_PROVIDER", std::nullopt,
                                   DynamicFieldValue::string("GCASH"), "GCASH"}};
  state->account = wallet;
  // The converted NOTE must not appear: the test checks that the wallet card holds exactly five
  // texts.
  conversion->fields = {field("NOTE", "Rent")};
  state->transferFields = std::vector<std::shared_ptr<AnyValue>>{nullptr};
  host.settle();
  const auto texts = textsIn("mobileWalletDetails");
  // Five texts: the title, the method caption and its value, then the phone label and its empty
  // value.
  ASSERT_EQ(texts.size(), 5u);
  EXPECT_EQ(texts[3], t("tvk_phone_number"));
  EXPECT_EQ(texts[4], "");
}

TEST_F(ReviewSectionsTest, TransferAndRecipientRows) {
  // A row's value comes from displayValue. NOTE has none, so it shows "" despite its "Rent" value,
  // while EMPTY, whose value is empty, has no row at all.
  EXPECT_EQ(transferFieldPairs({field("EMPTY", ""), field("NOTE", "Rent"),
                                AdditionalField{"DROPDOWN", "PURPOSE", "Purpose", DynamicFieldValue::string("FAMILY"),
                                                "Family support"}}),
            (std::vector<LabelValuePair>{{"NOTE", ""}, {"Purpose", "Family support"}}));
  // Values are trimmed of surrounding spaces and tabs, but the trailing newline is kept. A value
  // of only spaces still keeps its row with an empty value, while skip true or a missing skip
  // drops the row.
  EXPECT_EQ(recipientDetailPairs({entry("CITY", " \tPuebla\t ", false), entry("STATE", "Hidden", true),
                                  entry("ZIP", "Absent skip", std::nullopt), entry("NOTES", "Two lines\n", false),
                                  entry("EMPTY", "   ", false)}),
            (std::vector<LabelValuePair>{{"CITY", "Puebla"}, {"NOTES", "Two lines\n"}, {"EMPTY", ""}}));

  // On the bank card, through the interactor's conversion; none without form values.
  flow->quote = quote("BANK_ACCOUNT");
  state->account = RecipientAccount{};
  conversion->fields = {field("NOTE", "Rent")};
  show();
  // No form values yet, so the interactor has not been asked to convert.
  EXPECT_EQ(conversion->conversions, 0);
  // A single form value, even a null one, is enough to start the conversion and add its rows to
  // the bank card.
  state->transferFields = std::vector<std::shared_ptr<AnyValue>>{nullptr};
  host.settle();
  EXPECT_EQ(textsIn("bankAccountDetails"),
            (std::vector<std::string>{t("tvk_delivery_details"), t("tvk_method"), t("tvk_bank_account_label"), "NOTE", ""}));
}

TEST(QuoteChangedViewTest, EventsAroundTheActionsAndOnEveryShowing) {
  testing::ConfigurationScope configuration;
  testing::ModuleTestHost host;
  auto client = std::make_shared<testing::RecordingAnalyticsClient>();
  std::vector<std::string> log;
  // Actions and analytics calls go to one log, so the test sees how they interleave.
  client->onCall = [&](const testing::RecordingAnalyticsClient::Call& call) { log.push_back(call.text); };
  auto tracker = std::make_shared<TrackerManager>(client);

  class Screen final : public View {
   public:
    Screen(std::vector<std::string>& log, std::shared_ptr<TrackerManager> tracker) : log_(log), tracker_(tracker) {
      watch(shown);
    }
    Node body() override {
      // Toggling shown takes the alert out and puts it back, which counts as a second showing.
      return VStack({If(shown.get(), [&] {
        return Node(Embed<QuoteChangedView>([this] { log_.push_back("confirm"); }, [this] { log_.push_back("cancel"); },
                                            tracker_));
      })});
    }
    Published<bool> shown{true};

   private:
    std::vector<std::string>& log_;
    std::shared_ptr<TrackerManager> tracker_;
  };
  auto screen = std::make_shared<Screen>(log, tracker);
  host.show(screen);
  EXPECT_TRUE(host.exists(byText(localizedString("tvk_expired_exchange_rate"))));
  ASSERT_TRUE(host.tap(byId("quoteChangedNewRatesButton")));
  ASSERT_TRUE(host.tap(byId("quoteChangedNewTransferButton")));
  screen->shown = false;
  host.settle();
  screen->shown = true;
  host.settle();
  // The new-rates action runs before its event is tracked, while the new-transfer event is tracked
  // before its action. The second showing tracks viewed again.
  EXPECT_EQ(log, (std::vector<std::string>{QuoteChangedView::viewedEvent, "confirm", QuoteChangedView::refreshTappedEvent,
                                           QuoteChangedView::newTransferTappedEvent, "cancel",
                                           QuoteChangedView::viewedEvent}));
}

}  // namespace
}  // namespace tivaro
