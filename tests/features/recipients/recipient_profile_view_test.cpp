/*
 * Tests for the recipient profile screen and its delivery-method sheet, run inside a container
 * session. Helpers build recipient JSON, decode it into RecipientData and open the profile step
 * with a chosen method and corridor. Each test then reads the host's node tree by accessibility
 * id, text and image, taps and swipes, and advances the clock. It checks the tracked analytics
 * events, the router's step stack, the flow's stored recipient and account, and the DELETE
 * requests the fake request log records and answers. Without a method the screen is in browse
 * mode; with one it is in choose mode, which splits accounts into fitting and faded rows.
 */
#include "features/recipients/recipient_profile_view.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/localization.hpp"
#include "core/tivaro_configuration.hpp"
#include "features/recipients/delivery_method_bottom_sheet_view.hpp"
#include "features/recipients/recipient_profile_rows.hpp"
#include "model/country.hpp"
#include "model/transfer_method_display_text.hpp"
#include "platform/data/json.hpp"
#include "platform/ui/node_data.hpp"
#include "support/container_session.hpp"
#include "support/snapshots.hpp"
#include "ui/image_assets.hpp"

namespace tivaro {
namespace {

using nlohmann::json;
using namespace platform;

json textField(const std::string& id, const std::string& value) {
  return {{"type", "TEXT"}, {"id", id}, {"value", value}};
}

// The value is an object of ISO3 country, numeric phone code and number; the profile shows the one
// built by default as "(+52) 3312345678".
json phoneField(const std::string& country, int code, const std::string& number) {
  return {{"type", "PHONE_NUMBER"},
          {"id", "PHONE_NUMBER"},
          {"value", {{"countryIso3Code", country}, {"countryPhoneCode", code}, {"number", number}}}};
}

// Each std::nullopt drops its key from the JSON, so the decoder sees the field as absent rather
// than null. The destination currency is always MXN and the country defaults to "MEX".
json profileAccount(const std::string& id, std::optional<std::string> method, std::optional<std::string> country = "MEX",
             std::vector<json> fields = {}, std::optional<std::string> number = std::nullopt) {
  json out{{"recipientAccountId", id}, {"fields", fields}, {"dstCurrencyIso3Code", "MXN"}};
  if (method) out["transferMethod"] = *method;
  if (country) out["dstCountryIso3Code"] = *country;
  if (number) out["accountNumber"] = *number;
  return out;
}

// The record goes through JSON text so the real decoder runs. A null `accounts` omits
// "recipientAccounts" altogether. A decode failure is recorded as a test failure and yields a
// default RecipientData so the test can go on.
RecipientData recipientFrom(const json& accounts, std::vector<json> fields = {phoneField("MEX", 52, "3312345678")}) {
  json record{{"recipientId", "R1"}, {"firstName", "Mar\u00EDa"}, {"lastName", "L\u00F3pez"}, {"fields", fields}};
  if (!accounts.is_null()) record["recipientAccounts"] = accounts;
  auto decoded = platform::decodeJsonText<RecipientData>(record.dump());
  if (!decoded) {
    ADD_FAILURE() << decoded.error().message();
    return {};
  }
  return *decoded;
}

// Only the destination ISO3 code and one currency name are set; that name is what the choose-mode
// no-accounts message quotes, e.g. "Peso".
Corridor corridorTo(const std::string& country, const std::string& currencyName) {
  Corridor corridor;
  corridor.destinationCountry.iso3Code = country;
  Currency currency;
  currency.name = currencyName;
  corridor.destinationCurrency = {currency};
  return corridor;
}

// The images of a node, in tree order.
std::vector<std::string> imageNames(const platform::NodeHandle& node) {
  std::vector<std::string> names;
  // A node without an image name is recorded as "" so the vector keeps one entry per image node.
  for (const auto& image : node.findAll(byKind(NodeKind::image))) names.push_back(image.imageName().value_or(""));
  return names;
}

class RecipientProfileViewTest : public ::testing::Test, public testing::ContainerScreens {
 protected:
  // Every test starts with the container already shown, so host() has a tree before the first
  // open().
  RecipientProfileViewTest() { show(); }

  // Opens the profile of `recipient` as the flow does, with the flow's method and corridor.
  void open(RecipientData recipient, std::optional<std::string> method = std::nullopt,
            std::optional<Corridor> corridor = std::nullopt) {
    flow().recipient = std::move(recipient);
    // The method is cleared first, so a method from an earlier open() in the same test does not
    // carry into a browse-mode open.
    flow().method.reset();
    if (method) flow().method = TransferType(*method);
    // Assigned even when empty, so passing no corridor really leaves the flow without one.
    flow().usedCorridor = std::move(corridor);
    push(StateStep::recipientProfile());
  }

  RecipientProfileView& profile() {
    auto* view = top<RecipientProfileView>();
    // On failure the host's dump shows what is on top instead of the profile.
    EXPECT_NE(view, nullptr) << host().dump();
    return *view;
  }

  // The account list top to bottom: account ids, "add" for the add-new row, "message" for the
  // no-accounts message and "notice" for the disabled notice.
  std::vector<std::string> listed() {
    std::vector<std::string> out;
    // An empty Query matches every node in tree order, which is what makes the result read top to
    // bottom.
    for (const auto& node : host().findAll(platform::Query{})) {
      const std::string id = node.accessibilityId().value_or("");
      // 24 is the length of "recipientProfileAccount-", so only the account id is kept.
      if (id.starts_with("recipientProfileAccount-")) out.push_back(id.substr(24));
      if (id == "recipientProfileAddDeliveryMethod") out.push_back("add");
      if (node.kind() != NodeKind::text) continue;
      const std::string text = node.text();
      if (text == localizedString("tvk_delivery_method_disabled")) out.push_back("notice");
      // The messages are rendered with an empty argument and only their first 12 bytes are
      // compared, so the match works whatever currency name fills the shown text.
      if (text.starts_with(localizedString("tvk_recipient_no_saved_bank_accounts_ios", {""}).substr(0, 12)) ||
          text.starts_with(localizedString("tvk_recipient_no_saved_debit_cards_ios", {""}).substr(0, 12))) {
        out.push_back("message");
      }
    }
    return out;
  }

  // This screen's and its sheet's events.
  std::vector<std::string> tracked() {
    std::vector<std::string> names;
    // Only this screen's events are kept, so the exact-list comparisons ignore events from the
    // container or other steps.
    for (const auto& call : session.services.analyticsClient->tracked()) {
      if (call.text.starts_with("RecipientProfile - ")) names.push_back(call.text);
    }
    return names;
  }
};

TEST_F(RecipientProfileViewTest, BrowseModeShowsTheHeaderEveryAccountAndTheNewTransferButton) {
  // A1 is a Mexican bank account with a ten-digit number and A2 a Guatemalan cash pickup; the
  // recipient also gets a second last name.
  open(recipientFrom(json::array({profileAccount("A1", "BANK_ACCOUNT", "MEX", {}, "0123456789"),
                                  profileAccount("A2", "CASH_PICKUP", "GTM")}),
                     {phoneField("MEX", 52, "3312345678"), textField("SECOND_LAST_NAME", "Garc\u00EDa")}));
  // The full name joins first, last and second last name; the line below checks the surnames-only
  // line.
  EXPECT_TRUE(host().exists(byText("Mar\u00EDa L\u00F3pez Garc\u00EDa")));
  EXPECT_TRUE(host().exists(byText("L\u00F3pez Garc\u00EDa")));
  EXPECT_TRUE(host().exists(byText("(+52) 3312345678")));
  EXPECT_EQ(listed(), (std::vector<std::string>{"A1", "A2"}));
  EXPECT_TRUE(host().exists(byId("recipientProfileButtonNewTransfer")));
  EXPECT_TRUE(host().exists(byId("recipientProfileButtonBack")));
  EXPECT_EQ(tracked(), std::vector<std::string>{"RecipientProfile - Viewed"});
  testing::saveSnapshotsIfAsked(host(), "recipient-profile-browse");

  // A text phone has no row; a missing second last name leaves no blank at the end of either name.
  open(recipientFrom(json::array(), {textField("PHONE_NUMBER", "3312345678")}));
  EXPECT_FALSE(host().exists(byText(localizedString("tvk_phone_number"))));
  EXPECT_TRUE(host().exists(byText("L\u00F3pez")));
  EXPECT_TRUE(host().exists(byText("Mar\u00EDa L\u00F3pez")));
  EXPECT_FALSE(host().exists(byText("L\u00F3pez ")));
  EXPECT_FALSE(host().exists(byText("Mar\u00EDa L\u00F3pez ")));
}

TEST_F(RecipientProfileViewTest, WithoutSavedAccountsBrowsingShowsTheMessageAndNothingScrolls) {
  // An empty array and a null, which leaves out the accounts key, must both give the no-accounts
  // screen.
  for (const json& accounts : {json::array(), json()}) {
    SCOPED_TRACE(accounts.dump());
    open(recipientFrom(accounts));
    EXPECT_TRUE(host().exists(byText(localizedString("tvk_recipient_no_saved_accounts"))));
    // With no accounts the screen has no scroll view at all.
    EXPECT_EQ(host().count(byKind(NodeKind::scrollView)), 0u);
    EXPECT_TRUE(host().exists(byId("recipientProfileButtonNewTransfer")));
    // The profile is popped so the next open() starts from the bare container.
    root->router()->pop();
  }
  testing::saveSnapshotsIfAsked(host(), "recipient-profile-empty");
}

TEST_F(RecipientProfileViewTest, ChooseModeListsFittingAccountsThenTheAddRowThenTheOthersFaded) {
  struct Case {
    const char* name;
    std::string method;
    std::optional<Corridor> corridor;
    json accounts;
    std::vector<std::string> listed;
    std::string message;  // the no-accounts message shown, or none
  };
  const auto mexico = corridorTo("MEX", "Peso");
  // In "fitting first" the corridor is Mexico and the method BANK_ACCOUNT: B1 and B3 fit and keep
  // their order, then comes the add row, then the misfits in input order (C1 a card, B2 a
  // Guatemalan account, N without a method), then the notice.
  const std::vector<Case> cases = {
      {"fitting first",
       "BANK_ACCOUNT",
       mexico,
       json::array({profileAccount("C1", "PUSH_TO_CARD"), profileAccount("B1", "BANK_ACCOUNT"), profileAccount("B2", "BANK_ACCOUNT", "GTM"),
                    profileAccount("B3", "BANK_ACCOUNT"), profileAccount("N", std::nullopt)}),
       {"B1", "B3", "add", "C1", "B2", "N", "notice"},
       ""},
      {"none fits a bank transfer",
       "BANK_ACCOUNT",
       mexico,
       json::array({profileAccount("C1", "PUSH_TO_CARD")}),
       {"message", "add", "C1", "notice"},
       localizedString("tvk_recipient_no_saved_bank_accounts_ios", {"Peso"})},
      {"none fits another method",
       "MOBILE_WALLET",
       mexico,
       json::array({profileAccount("B1", "BANK_ACCOUNT")}),
       {"message", "add", "B1", "notice"},
       localizedString("tvk_recipient_no_saved_debit_cards_ios", {"Peso"})},
      {"an empty list", "PUSH_TO_CARD", mexico, json::array(), {"message", "add"},
       localizedString("tvk_recipient_no_saved_debit_cards_ios", {"Peso"})},
      {"no corridor: no currency, only a country-less account fits",
       "BANK_ACCOUNT",
       std::nullopt,
       json::array({profileAccount("B1", "BANK_ACCOUNT"), profileAccount("B0", "BANK_ACCOUNT", std::nullopt)}),
       {"B0", "add", "B1", "notice"},
       ""},
      {"a corridor: a country-less account does not fit",
       "BANK_ACCOUNT",
       mexico,
       json::array({profileAccount("B0", "BANK_ACCOUNT", std::nullopt)}),
       {"message", "add", "B0", "notice"},
       localizedString("tvk_recipient_no_saved_bank_accounts_ios", {"Peso"})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    open(recipientFrom(c.accounts), c.method, c.corridor);
    EXPECT_EQ(listed(), c.listed);
    if (!c.message.empty()) {
      EXPECT_TRUE(host().exists(byText(c.message)));
    }
    // Choose mode never shows the new-transfer button.
    EXPECT_FALSE(host().exists(byId("recipientProfileButtonNewTransfer")));
    for (const auto& id : c.listed) {
      if (id == "add" || id == "message" || id == "notice") continue;
      auto row = host().find(byId("recipientProfileAccount-" + id));
      const auto* opacity = row.modifier<platform::detail::OpacityMod>();
      // A row counts as faded only when its opacity modifier is exactly 0.25.
      const bool faded = opacity != nullptr && opacity->value == 0.25;
      // Faded rows must also be disabled, and fitting rows enabled.
      EXPECT_EQ(row.disabled(), faded) << id;
      // Only fitting rows end with the chevron image.
      EXPECT_EQ(imageNames(row).back() == "chevron.right", !faded) << id;
    }
    root->router()->pop();
    // Advancing by zero lets the pop settle before the next case opens the screen.
    host().advance(Duration::zero());
  }
  // The message shared by every method but the bank transfer names no one kind of account: a
  // wallet or a cash pickup has no debit card.
  for (const char* language : {"en_US", "es_MX"}) {
    SCOPED_TRACE(language);
    TivaroConfiguration::shared().languageSelected(language);
    const std::string message = localizedString("tvk_recipient_no_saved_debit_cards_ios", {"Peso"});
    // Card words are checked in both English and Spanish forms.
    for (const char* word : {"debit", "d\u00E9bito", "tarjeta", "card"}) {
      EXPECT_EQ(message.find(word), std::string::npos) << message;
    }
  }
  // The configuration is shared, so English is restored for the rest of this test and the tests
  // after it.
  TivaroConfiguration::shared().languageSelected("en_US");
  // A faded row takes no tap.
  open(recipientFrom(json::array({profileAccount("C1", "PUSH_TO_CARD")})), "BANK_ACCOUNT", mexico);
  // C1 is a card while the method is BANK_ACCOUNT, so its row is faded.
  host().tap(byId("recipientProfileAccount-C1"));
  EXPECT_FALSE(profile().showsDeliveryMethodModal());
  // The add row names the method and starts a transfer with no account.
  EXPECT_TRUE(host().exists(byText(localizedString("tvk_add_a_new_delivery_method_iOS",
                                                   {platform::lowercased(localizedString("tvk_bank_account_label"))}))));
  testing::saveSnapshotsIfAsked(host(), "recipient-profile-choose");
  ASSERT_TRUE(host().tap(byId("recipientProfileAddDeliveryMethod")));
  // The add row tracks the same event as the new-transfer button.
  EXPECT_EQ(tracked().back(), "RecipientProfile - Start New Transfer Tapped");
  // With BANK_ACCOUNT chosen, the add row leads to the bank step.
  EXPECT_EQ(root->router()->stepsStack().back(), StateStep::bank());
  EXPECT_FALSE(flow().recipientAccount.has_value());
}

TEST_F(RecipientProfileViewTest, EachMethodHasItsRowTextsIconAndSheetRows) {
  // Registers the name as a known image, so the wallet whose provider matches it shows that logo.
  // The provider "../etc/x" has no image, and its row falls back to the method name as the icon.
  host().recording().images->add("PH010198");
  struct Case {
    const char* name;
    json account;
    AccountRowTexts texts;
    std::string icon;
    std::vector<std::string> sheetCaptions;
  };
  const std::string account_ = localizedString("tvk_account");
  // Account numbers become a star plus the last four characters ("012180015012345678" gives
  // "*5678"); shorter ones stay whole ("123" gives "*123"), and no number gives "*". A card shows
  // its brand as the first subtitle and its brand logo as the icon. Cash pickup has no title.
  const std::vector<Case> cases = {
      {"bank", profileAccount("A", "BANK_ACCOUNT", "MEX", {}, "012180015012345678"),
       {localizedString("tvk_bank_account_label"), account_, "*5678"}, "bank-account", {}},
      {"bank, short number", profileAccount("A", "BANK_ACCOUNT", "MEX", {}, "123"),
       {localizedString("tvk_bank_account_label"), account_, "*123"}, "bank-account", {}},
      {"card", profileAccount("A", "PUSH_TO_CARD", "MEX",
                       {textField("CARD_BRAND", "Visa"), textField("PAYMENT_ACCOUNT_NUMBER", "************1881"),
                        textField("CARD_HOLDER_NAME", "Mar\u00EDa L\u00F3pez")}),
       {localizedString("tvk_debit_card"), "Visa", "*1881"}, "visa_logo",
       {localizedString("tvk_card_holder_name"), localizedString("tvk_card_number"), localizedString("tvk_country")}},
      {"card, four digits", profileAccount("A", "PUSH_TO_CARD", "MEX", {textField("PAYMENT_ACCOUNT_NUMBER", "1881")}),
       {localizedString("tvk_debit_card"), "", "*1881"}, "PUSH_TO_CARD", {}},
      {"wallet with its logo",
       profileAccount("A", "MOBILE_WALLET", "PHL", {textField("MOBILE_WALLET_PROVIDER", "PH010198"), phoneField("PHL", 63, "917")}),
       {transferMethodDisplayText("PH010198"), "", ""}, "PH010198",
       {localizedString("tvk_phone_number"), localizedString("tvk_mobile_wallet_provider"), localizedString("tvk_country")}},
      {"wallet without a logo", profileAccount("A", "MOBILE_WALLET", "PHL", {textField("MOBILE_WALLET_PROVIDER", "../etc/x")}),
       {"../etc/x", "", ""}, "MOBILE_WALLET", {}},
      {"cash pickup", profileAccount("A", "CASH_PICKUP", "MEX", {}, "98765"), {"", account_, "*8765"}, "bank-account", {}},
      {"no method, no number", profileAccount("A", std::nullopt), {"", account_, "*"}, "bank-account", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const RecipientData recipient = recipientFrom(json::array({c.account}));
    // The decoded account is used both for the pure row-text function and for the screen.
    const RecipientAccount& saved = recipient.recipientAccounts->front();
    AccountRowTexts expected = c.texts;
    // The wallet's first subtitle comes from the account's own phone number, so the table leaves
    // it blank and it is filled in here.
    if (std::string(c.name).starts_with("wallet with")) expected.firstSubtitle = saved.phoneNumber();
    EXPECT_EQ(accountRowTexts(saved), expected);
    open(recipient);
    auto row = host().find(byId("recipientProfileAccount-A"));
    for (const auto& text : {expected.title, expected.firstSubtitle, expected.secondSubtitle}) {
      // Empty texts have no node to look for, so they are skipped.
      if (!text.empty()) {
        EXPECT_TRUE(row.find(byText(text)).exists()) << text;
      }
    }
    // The first image in a row is the method icon; the last may be the chevron.
    EXPECT_EQ(imageNames(row).front(), c.icon);

    // The sheet: every caption when the case names them, none for cash pickup and no method.
    ASSERT_TRUE(host().tap(byId("recipientProfileAccount-A")));
    ASSERT_TRUE(host().exists(byId("deliveryMethodSheet"))) << host().dump();
    // Bank and wallet sheets must equal the account's own detail rows; card rows are checked by
    // caption here and in full below; any other method has none.
    const auto rows = accountSheetRows(saved);
    for (const auto& caption : c.sheetCaptions) {
      EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [&](const LabelValuePair& r) { return r.label == caption; }))
          << caption;
    }
    const std::string method = saved.transferMethod.value_or("");
    if (method == "BANK_ACCOUNT") {
      EXPECT_EQ(rows, saved.bankDetailRows());
    } else if (method == "MOBILE_WALLET") {
      EXPECT_EQ(rows, saved.walletDetailRows());
    } else if (method != "PUSH_TO_CARD") {
      EXPECT_TRUE(rows.empty());
    }
    // Every row value must be on screen in the open sheet.
    for (const auto& r : rows) EXPECT_TRUE(host().exists(byText(r.value))) << r.value;
    // Swiping the sheet down must close it before the profile is popped for the next case.
    host().swipeDownSheet();
    EXPECT_FALSE(profile().showsDeliveryMethodModal());
    root->router()->pop();
    host().advance(Duration::zero());
  }
  // The card's sheet rows in full.
  const RecipientData card = recipientFrom(json::array({profileAccount(
      "A", "PUSH_TO_CARD", "MEX",
      {textField("CARD_BRAND", "Visa"), textField("PAYMENT_ACCOUNT_NUMBER", "4111"), textField("CARD_HOLDER_NAME", "Ana")})}));
  // The card number row joins brand and masked number, and the country row shows the country's
  // name rather than its code.
  EXPECT_EQ(accountSheetRows(card.recipientAccounts->front()),
            (std::vector<LabelValuePair>{LabelValuePair{localizedString("tvk_card_holder_name"), "Ana"},
                                         LabelValuePair{localizedString("tvk_card_number"), "Visa *4111"},
                                         LabelValuePair{localizedString("tvk_country"), countryName("MEX")}}));
}

class DeliveryMethodSheetTest : public RecipientProfileViewTest {
 protected:
  // Both accounts fit a Mexican bank transfer. The tap on A2 means the sheet and any deletion
  // concern A2, not A1.
  void openTwoBanks() {
    open(recipientFrom(json::array({profileAccount("A1", "BANK_ACCOUNT", "MEX", {}, "11112222"),
                                    profileAccount("A2", "BANK_ACCOUNT", "MEX", {}, "33334444")})),
         "BANK_ACCOUNT", corridorTo("MEX", "Peso"));
    // The pointer stays valid while the profile is on the stack; the tests using it never pop it.
    shown = &profile();
    ASSERT_TRUE(host().tap(byId("recipientProfileAccount-A2")));
    ASSERT_TRUE(host().exists(byId("deliveryMethodSheet"))) << host().dump();
  }
  RecipientProfileView* shown = nullptr;
  std::size_t deletes() {
    std::size_t n = 0;
    // Each DELETE request adds one, because the bool comparison converts to 1.
    for (const auto& r : requests().sent()) n += r.method == HTTPMethod::DELETE;
    return n;
  }
};

TEST_F(DeliveryMethodSheetTest, ContinueClosesTheSheetThenStoresTheTappedAccountAndPushes) {
  openTwoBanks();
  // The sheet's selection is the tapped account.
  EXPECT_EQ(shown->selectedDeliveryMethod()->recipientAccountId, "A2");
  ASSERT_TRUE(host().tap(byId("deliveryMethodContinueButton")));
  EXPECT_FALSE(shown->showsDeliveryMethodModal());
  EXPECT_EQ(tracked().back(), "RecipientProfile - Continue to Transfer Tapped");
  ASSERT_TRUE(flow().recipientAccount.has_value());
  EXPECT_EQ(flow().recipientAccount->recipientAccountId, "A2");
  // A saved bank account of the corridor's country: the account step is passed over.
  EXPECT_EQ(root->router()->stepsStack().back(), StateStep::review());
}

TEST_F(DeliveryMethodSheetTest, AConfirmedDeletionClosesTheSheetAndDeletesHalfASecondLater) {
  openTwoBanks();
  testing::saveSnapshotsIfAsked(host(), "delivery-method-sheet");
  ASSERT_TRUE(host().tap(byId("deliveryMethodDeleteButton")));
  // The confirmation names the account by " *4444", the last four digits of A2's "33334444" with a
  // leading space.
  EXPECT_TRUE(host().exists(byText(localizedString("tvk_permanently_delete_name_recipient", {" *4444"}))));
  ASSERT_TRUE(host().tap(byId("confirmationYesButton")));
  EXPECT_EQ(tracked(), (std::vector<std::string>{"RecipientProfile - Viewed", "RecipientProfile - DeleteAccount Tapped",
                                                 "RecipientProfile - DeleteAccount Alert Yes Tapped"}));
  // At 0.49 seconds no DELETE has been sent and the sheet is still up. The extra 0.01 reaches half
  // a second, when the sheet closes and the request goes out.
  host().advance(Duration(0.49));
  EXPECT_EQ(deletes(), 0u);
  EXPECT_TRUE(profile().showsDeliveryMethodModal());
  host().advance(Duration(0.01));
  EXPECT_FALSE(profile().showsDeliveryMethodModal());
  ASSERT_EQ(deletes(), 1u);
  EXPECT_EQ(requests().sent().back().target, "/v1/recipients/R1/accounts/A2");
  // Answering the DELETE and advancing lets the screen drop A2 from its list.
  requests().answer(HTTPMethod::DELETE, "/v1/recipients/R1/accounts/A2", "{}");
  host().advance(Duration::zero());
  // A1 still fits the bank transfer, so no notice follows the add row.
  EXPECT_EQ(listed(), (std::vector<std::string>{"A1", "add"}));
}

TEST_F(DeliveryMethodSheetTest, NoKeepsEverythingAndDraggingTheSheetAwayClosesIt) {
  openTwoBanks();
  ASSERT_TRUE(host().tap(byId("deliveryMethodDeleteButton")));
  ASSERT_TRUE(host().tap(byId("confirmationNoButton")));
  // A full second, well past the half-second delay, proves that "No" schedules nothing.
  host().advance(Duration(1.0));
  EXPECT_EQ(deletes(), 0u);
  EXPECT_TRUE(profile().showsDeliveryMethodModal());
  EXPECT_EQ(tracked().back(), "RecipientProfile - DeleteAccount Alert No Tapped");
  ASSERT_TRUE(host().swipeDownSheet());
  EXPECT_FALSE(profile().showsDeliveryMethodModal());
  // Closing the sheet leaves the profile as the top step.
  EXPECT_EQ(root->router()->stepsStack().back(), StateStep::recipientProfile());
}

TEST_F(DeliveryMethodSheetTest, TheDetentFollowsTheMeasuredContent) {
  // With measured sizes reported, the sheet's single detent is taken from its laid-out content.
  host().setReportsMeasuredSizes(true);
  openTwoBanks();
  auto sheetHeight = [&] {
    const auto presentation = host().topPresentation();
    // -1 stands for no presentation or not exactly one detent, so the later comparisons fail
    // visibly.
    return presentation && presentation->detents.size() == 1 ? presentation->detents[0].value : -1.0;
  };
  const double withRows = sheetHeight();
  EXPECT_GT(withRows, 100);
  // The detent equals the sheet node's measured height.
  EXPECT_EQ(withRows, host().find(byId("deliveryMethodSheet")).frame().size().height);
  host().swipeDownSheet();
  root->router()->pop();
  host().advance(Duration::zero());

  // A cash pickup account has no sheet rows, so its sheet must be shorter but still have a height.
  open(recipientFrom(json::array({profileAccount("P", "CASH_PICKUP")})));
  ASSERT_TRUE(host().tap(byId("recipientProfileAccount-P")));
  const double withoutRows = sheetHeight();
  EXPECT_GT(withoutRows, 0);
  EXPECT_LT(withoutRows, withRows);
}

TEST_F(RecipientProfileViewTest, DeletingTheRecipientGoesBackAndClearsTheChoice) {
  open(recipientFrom(json::array({profileAccount("A1", "BANK_ACCOUNT")})));
  // An account is set only so that its clearing can be checked below.
  flow().recipientAccount = RecipientAccount{};
  ASSERT_TRUE(host().tap(byId("recipientProfileDeleteRecipient")));
  // The confirmation names the recipient by first and last name.
  EXPECT_TRUE(host().exists(byText(localizedString("tvk_permanently_delete_card_ios", {"Mar\u00EDa", "L\u00F3pez"}))));
  ASSERT_TRUE(host().tap(byId("confirmationNoButton")));
  host().advance(Duration(1.0));
  // After "No" either nothing was sent or the last request is not a DELETE.
  EXPECT_TRUE(requests().sent().empty() || requests().sent().back().method != HTTPMethod::DELETE);

  ASSERT_TRUE(host().tap(byId("recipientProfileDeleteRecipient")));
  ASSERT_TRUE(host().tap(byId("confirmationYesButton")));
  host().advance(Duration::zero());
  // After "Yes" the DELETE goes out at once, unlike the half-second delay for an account.
  EXPECT_EQ(requests().sent().back().target, "/v1/recipients/R1");
  requests().answer(HTTPMethod::DELETE, "/v1/recipients/R1", "{}");
  host().advance(Duration(1.0));
  // After a successful deletion the screen takes its back path, which tracks "Back Tapped" and
  // clears the flow.
  EXPECT_EQ(tracked(), (std::vector<std::string>{"RecipientProfile - Viewed", "RecipientProfile - Delete Tapped",
                                                 "RecipientProfile - Alert No Tapped", "RecipientProfile - Delete Tapped",
                                                 "RecipientProfile - Alert Yes Tapped",
                                                 "RecipientProfile - Back Tapped"}));
  EXPECT_TRUE(root->router()->stepsStack().empty());
  EXPECT_FALSE(flow().recipient.has_value());
  EXPECT_FALSE(flow().recipientAccount.has_value());
}

TEST_F(RecipientProfileViewTest, AFailedDeletionShowsItsErrorOnTheScreen) {
  open(recipientFrom(json::array({profileAccount("A1", "BANK_ACCOUNT")})));
  ASSERT_TRUE(host().tap(byId("recipientProfileDeleteRecipient")));
  ASSERT_TRUE(host().tap(byId("confirmationYesButton")));
  host().advance(Duration::zero());
  // The failure carries the message that must then appear on screen.
  requests().fail(HTTPMethod::DELETE, "/v1/recipients/R1",
                  APIFailure::failure(APIError{"Recipient is locked", std::nullopt, std::nullopt, "E1"}, "rq"));
  host().advance(Duration(1.0));
  EXPECT_TRUE(host().exists(byTextContaining("Recipient is locked"))) << host().dump();
  // A failed deletion leaves the profile on top.
  EXPECT_EQ(root->router()->stepsStack().back(), StateStep::recipientProfile());
}

TEST_F(RecipientProfileViewTest, BackTracksPopsAndClearsTheRecipientAndAccount) {
  open(recipientFrom(json::array()));
  // An account is set only so that the back button can be seen to clear it.
  flow().recipientAccount = RecipientAccount{};
  ASSERT_TRUE(host().tap(byId("recipientProfileButtonBack")));
  EXPECT_EQ(tracked().back(), "RecipientProfile - Back Tapped");
  EXPECT_TRUE(root->router()->stepsStack().empty());
  EXPECT_FALSE(flow().recipient.has_value());
  EXPECT_FALSE(flow().recipientAccount.has_value());

  // The new-transfer button with no method chosen starts a transfer.
  open(recipientFrom(json::array()));
  ASSERT_TRUE(host().tap(byId("recipientProfileButtonNewTransfer")));
  EXPECT_EQ(tracked().back(), "RecipientProfile - Start New Transfer Tapped");
  // With no method chosen, the button leads to the start-transfer step.
  EXPECT_EQ(root->router()->stepsStack().back(), StateStep::startTransfer());
}

}  // namespace
}  // namespace tivaro
