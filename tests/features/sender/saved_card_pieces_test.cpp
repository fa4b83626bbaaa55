/*
 * Tests the saved-card pieces of the funding-card list. It covers expiry judged against a local
 * time, the brand icon chosen from brand text, expiry and appearance, and the row and detail
 * texts. It also covers the details sheet with its confirmed deletion and a detent that follows
 * the measured height. Builder helpers make accounts from text and integer additional fields. The
 * view tests share a configuration scope and a module test host, and the details tests present the
 * view through a small sheet presenter that counts deletions.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "features/sender/funding_cards/card_brand_image_view.hpp"
#include "features/sender/funding_cards/card_detail_rows.hpp"
#include "features/sender/funding_cards/sender_card_details_view.hpp"
#include "features/sender/funding_cards/sender_card_row_view.hpp"
#include "model/sender_account.hpp"
#include "platform/async/published.hpp"
#include "platform/ui/interface_style.hpp"
#include "platform/text/locale.hpp"
#include "support/configuration_scope.hpp"
#include "support/module_test_host.hpp"
#include "ui/color_role.hpp"
#include "ui/custom_alert.hpp"

namespace tivaro {
namespace {

using namespace platform;

AdditionalField textField(std::string id, std::string value, std::optional<std::string> name = std::nullopt) {
  // The field's type is "TEXT"; `name` is its optional display label and the last part stays
  // empty.
  return {"TEXT", std::move(id), std::move(name), DynamicFieldValue::string(std::move(value)), std::nullopt};
}

AdditionalField integerField(std::string id, std::int64_t value) {
  // The field's type is "NUMBER", holding an integer value, so tests can see how pieces treat
  // non-text values.
  return {"NUMBER", std::move(id), std::nullopt, DynamicFieldValue::integer(value), std::nullopt};
}

// The id defaults to "ACC-1"; the fields keep the given order, which matters where only the first
// matching field counts.
SenderAccount card(std::vector<AdditionalField> fields, std::string id = "ACC-1") {
  SenderAccount account;
  account.accountId = std::move(id);
  account.fields = std::move(fields);
  return account;
}

// A full card: brand, 16-digit number, expiry and a holder field labelled "Name". The default
// expiry is one the tests treat as unexpired, while "0120" is treated as expired.
SenderAccount visaCard(std::string expiry = "1299") {
  return card({textField("CARD_BRAND", "Visa"), textField("PAYMENT_ACCOUNT_NUMBER", "4111111111111234"),
               textField("EXPIRATION_DATE", std::move(expiry)), textField("CARD_HOLDER_NAME", "Ana Ruiz", "Name")});
}

// A local wall-clock time in the zone of the test.
Instant local(const char* text) {
  // A fixed POSIX locale keeps the pattern independent of the person's date settings.
  auto instant = parseDate(text, "yyyy-MM-dd HH:mm", {"en_US_POSIX", "", DateCalendar::gregorian});
  // A malformed time throws, so a typo in a case fails loudly instead of being compared as
  // missing.
  if (!instant) throw std::runtime_error(std::string("bad test time ") + text);
  return *instant;
}

TEST(SenderAccountExpiry, LastDayOfTheExpiryMonthInLocalTime) {
  // The expiry boundaries below are checked in New York local time.
  ScopedLocale zone("en_US", "America/New_York");
  struct Case {
    std::optional<AdditionalField> expiry;
    const char* at;
    bool expired;
  };
  const auto expiry = [](std::string value) { return textField("EXPIRATION_DATE", std::move(value)); };
  // With "1225", the card counts as expired from the start of 31 December 2025 local time. Month
  // 13 rolls into January of the next year and month 0 into December of the year before. Malformed
  // text, a phone value or a missing field never expires.
  const std::vector<Case> cases = {
      {expiry("1225"), "2025-12-30 23:59", false},
      {expiry("1225"), "2025-12-31 00:01", true},
      {expiry("0125"), "2025-01-15 12:00", false},
      {expiry("1325"), "2026-01-30 23:59", false},  // month 13: January of the year after
      {expiry("1325"), "2026-01-31 00:01", true},
      {expiry("0025"), "2024-12-30 23:59", false},  // month 0: December of the year before
      {expiry("0025"), "2024-12-31 00:01", true},
      {expiry("+125"), "2025-01-31 00:01", true},  // a signed part parses
      {expiry("12/25"), "2030-01-01 00:00", false},
      {expiry("125"), "2030-01-01 00:00", false},
      {expiry("ab25"), "2030-01-01 00:00", false},
      {expiry(""), "2030-01-01 00:00", false},
      {integerField("EXPIRATION_DATE", 1225), "2025-12-31 00:01", true},
      {AdditionalField{"PHONE_NUMBER", "EXPIRATION_DATE", std::nullopt,
                       DynamicFieldValue::phoneNumber({"MEX", 52, "5512345678"}), std::nullopt},
       "2099-01-01 00:00", false},
      {std::nullopt, "2099-01-01 00:00", false},
  };
  for (const auto& c : cases) {
    std::vector<AdditionalField> fields{textField("CARD_BRAND", "Visa")};
    if (c.expiry) fields.push_back(*c.expiry);
    // The message names the tested value, or "no field".
    EXPECT_EQ(card(fields).isExpired(local(c.at)), c.expired)
        << (c.expiry ? c.expiry->valueText() : "no field") << " at " << c.at;
  }
  // Only the first expiry field counts.
  EXPECT_FALSE(card({expiry("1299"), expiry("0120")}).isExpired(local("2025-01-01 00:00")));
}

// Each view test gets a fresh configuration scope and host.
class SavedCardViewTest : public ::testing::Test {
 protected:
  testing::ConfigurationScope config;
  testing::ModuleTestHost host;
};

TEST_F(SavedCardViewTest, BrandIconByRule) {
  struct Case {
    std::vector<AdditionalField> fields;
    bool expired;
    std::string image;
    std::optional<ColorRole> tint;
  };
  // Expiry wins over brand and gives a system image tinted as danger. Brands match
  // case-insensitively to three logos, and anything else, "Visa Debit" and a missing brand
  // included, gives "PUSH_TO_CARD" in the icon tint.
  const std::vector<Case> cases = {
      {{textField("CARD_BRAND", "Visa")}, true, "exclamationmark.circle", ColorRole::danger},
      {{textField("CARD_BRAND", "VISA")}, false, "visa_logo", std::nullopt},
      {{textField("CARD_BRAND", "Visa")}, false, "visa_logo", std::nullopt},
      {{textField("CARD_BRAND", "MasterCard")}, false, "master", std::nullopt},
      {{textField("CARD_BRAND", "maestro")}, false, "maestro_logo", std::nullopt},
      {{textField("CARD_BRAND", "Visa Debit")}, false, "PUSH_TO_CARD", ColorRole::icon},
      {{textField("CARD_BRAND", "amex")}, false, "PUSH_TO_CARD", ColorRole::icon},
      {{}, false, "PUSH_TO_CARD", ColorRole::icon},
      {{textField("CARD_BRAND", "amex"), textField("CARD_BRAND", "visa")}, false, "PUSH_TO_CARD", ColorRole::icon},
  };
  for (const auto& c : cases) {
    host.show(Node(CardBrandImageView{c.fields, c.expired}));
    auto image = host.find(byKind(NodeKind::image));
    // The label is the first field's text, or "no brand".
    const std::string label = c.fields.empty() ? "no brand" : c.fields[0].valueText();
    EXPECT_EQ(image.imageName(), c.image) << label;
    // Only the expired mark is a system image; the logos are asset images.
    EXPECT_EQ(image.isSystemImage(), c.image == "exclamationmark.circle") << label;
    if (c.tint) {
      // Tint is checked only in cases that give one.
      EXPECT_EQ(image.foreground(), ViewColor(*c.tint)) << label;
    }
  }

  // On the dark badge of the dark appearance the Visa logo is its white-ink variant; the other
  // logos read on either ground and stay as they are.
  ScopedInterfaceStyle dark(InterfaceStyle::dark);
  for (const auto& [brand, image] : std::vector<std::pair<std::string, std::string>>{
           {"Visa", "visa_logo_dark"}, {"mastercard", "master"}, {"maestro", "maestro_logo"}}) {
    // Only Visa switches to "visa_logo_dark" in the dark style.
    host.show(Node(CardBrandImageView{{textField("CARD_BRAND", brand)}, false}));
    EXPECT_EQ(host.find(byKind(NodeKind::image)).imageName(), image) << brand;
  }
}

TEST_F(SavedCardViewTest, RowTexts) {
  auto row = SenderCardRowView{card({textField("CARD_BRAND", "VISA"), textField("PAYMENT_ACCOUNT_NUMBER", "4111111111111234")})};
  host.show(Node(row));
  EXPECT_TRUE(host.exists(byText("Debit card")));
  EXPECT_TRUE(host.exists(byText("VISA")));  // as received; only the icon lower-cases it
  EXPECT_TRUE(host.exists(byText("* 1234")));
  EXPECT_EQ(host.find(byKind(NodeKind::image)).imageName(), "visa_logo");

  // A non-text brand gives an empty brand text, while the number still shows; "12" is shorter than
  // four digits and is shown whole.
  EXPECT_EQ(SenderCardRowView{card({integerField("CARD_BRAND", 4), textField("PAYMENT_ACCOUNT_NUMBER", "12")})}.cardBrand(), "");
  EXPECT_EQ(SenderCardRowView{card({integerField("CARD_BRAND", 4), textField("PAYMENT_ACCOUNT_NUMBER", "12")})}.cardNumberText(),
            "* 12");
  // Without a number field, the text ends right after "* ".
  EXPECT_EQ(SenderCardRowView{card({textField("CARD_BRAND", "Visa")})}.cardNumberText(), "* ");

  // A long-expired card keeps its texts and shows the expired mark.
  host.show(Node(SenderCardRowView{visaCard("0120")}));
  EXPECT_TRUE(host.exists(byText("Visa")));
  EXPECT_EQ(host.find(byKind(NodeKind::image)).imageName(), "exclamationmark.circle");

  host.show(Node(SenderCardNewCardView{}));
  // The add-card row needs no account.
  EXPECT_TRUE(host.exists(byText("Add a new debit card")));
}

TEST(CardDetailRows, HolderThenNumberOnly) {
  const auto number = [](std::string value) { return textField("PAYMENT_ACCOUNT_NUMBER", std::move(value)); };
  const auto holder = textField("CARD_HOLDER_NAME", "Ana Ruiz", "Name on card");
  struct Case {
    const char* name;
    std::vector<AdditionalField> fields;
    std::vector<LabelValuePair> rows;
  };
  // The holder comes first, labelled by its field name or, without one, by its id with spaces for
  // underscores. The number row joins brand, "* " and the last four digits, and the expiry is
  // never a row.
  const std::vector<Case> cases = {
      {"brand, number and holder",
       {textField("CARD_BRAND", "Visa"), number("4111111111111234"), textField("EXPIRATION_DATE", "1230"), holder},
       {{"Name on card", "Ana Ruiz"}, {"Card number", "Visa * 1234"}}},
      {"no brand", {number("4111111111111234")}, {{"Card number", "* 1234"}}},
      {"short number", {textField("CARD_BRAND", "Visa"), number("12")}, {{"Card number", "Visa * 12"}}},
      {"holder without a name", {textField("CARD_HOLDER_NAME", "Ana Ruiz")}, {{"CARD HOLDER NAME", "Ana Ruiz"}}},
      {"neither", {textField("CARD_BRAND", "Visa"), textField("EXPIRATION_DATE", "1230")}, {}},
  };
  for (const auto& c : cases) {
    const auto rows = cardDetailRows(c.fields);
    EXPECT_EQ(rows.size(), c.rows.size()) << c.name;
    // The loop stops at the shorter list, so a size mismatch is reported without reading out of
    // range.
    for (std::size_t i = 0; i < std::min(rows.size(), c.rows.size()); ++i) {
      EXPECT_EQ(rows[i].label, c.rows[i].label) << c.name;
      EXPECT_EQ(rows[i].value, c.rows[i].value) << c.name;
    }
  }
}

// The list's sheet in miniature: the details of one card, presented while `shown`.
class DetailsPresenter final : public View {
 public:
  DetailsPresenter(std::optional<SenderAccount> account, std::function<void()> onDelete)
      : account_(std::move(account)), onDelete_(std::move(onDelete)) {
    // Watching `shown` makes the sheet follow changes to the flag.
    watch(shown);
  }
  Node body() override {
    return Text("Cards").sheet(bind(shown), [this] {
      return Node(std::make_shared<SenderCardDetailsView>(account_, onDelete_));
    });
  }
  // The flag starts true, so the details sheet is presented on the first show.
  Published<bool> shown{true};

 private:
  std::optional<SenderAccount> account_;
  std::function<void()> onDelete_;
};

class SenderCardDetailsTest : public SavedCardViewTest {
 protected:
  void show(std::optional<SenderAccount> account) {
    // Each call replaces the presenter, and every delete the details view reports adds one to
    // `deleted`.
    presenter = std::make_shared<DetailsPresenter>(std::move(account), [this] { ++deleted; });
    host.show(presenter);
  }
  bool tapAlert(const std::string& action) {
    // The alert's buttons are found by an identifier built from the alert title and the action
    // text.
    return host.tap(byId(customAlertButtonIdentifier("Are you sure?", action)));
  }

  std::shared_ptr<DetailsPresenter> presenter;
  int deleted = 0;
};

TEST_F(SenderCardDetailsTest, RowsAndTheExpiredWarning) {
  const std::string expiredText = "This debit card has expired. Delete it and add a new one to keep sending money.";
  show(visaCard("1299"));
  EXPECT_TRUE(host.exists(byText("Ana Ruiz")));
  EXPECT_TRUE(host.exists(byText("Visa * 1234")));
  // The expiry is used for the warning but never shown as text.
  EXPECT_FALSE(host.exists(byText("1299")));
  EXPECT_FALSE(host.exists(byText(expiredText)));

  show(visaCard("0120"));
  EXPECT_TRUE(host.exists(byText(expiredText)));
  // The warning's own delete button asks too.
  ASSERT_TRUE(host.tap(byText("Delete card").nth(1)));
  // The confirmation is presented as a full-screen cover.
  EXPECT_EQ(host.topPresentation()->kind, PresentationKind::fullScreenCover);
}

TEST_F(SenderCardDetailsTest, DeletionIsConfirmedFirst) {
  show(visaCard());
  ASSERT_TRUE(host.tap(byId("SenderCardDetailsDeleteButton")));
  EXPECT_TRUE(host.exists(byText("Are you sure?")));
  // Unlike the row, the message writes "*1234" with no space and ends with a space.
  EXPECT_TRUE(host.exists(byText("This will permanently delete Visa *1234 ")));
  EXPECT_TRUE(tapAlert("No"));
  host.advance(Duration(0.5));
  EXPECT_EQ(deleted, 0);
  EXPECT_FALSE(host.exists(byText("Are you sure?")));

  ASSERT_TRUE(host.tap(byId("SenderCardDetailsDeleteButton")));
  EXPECT_TRUE(tapAlert("Yes"));
  // A second "Yes" while the alert closes does not add a deletion; the count below stays one.
  tapAlert("Yes");  // a second tap while the alert closes
  // Half a second lets the alert finish closing before the checks.
  host.advance(Duration(0.5));
  EXPECT_EQ(deleted, 1);
  EXPECT_FALSE(host.exists(byText("Are you sure?")));
}

TEST_F(SenderCardDetailsTest, WithoutAnAccountOnlyTheHeader) {
  show(std::nullopt);
  EXPECT_TRUE(host.exists(byText("Details")));
  EXPECT_FALSE(host.exists(byText("Card number")));
  ASSERT_TRUE(host.tap(byId("SenderCardDetailsDeleteButton")));
  // Without an account, the card's text is empty, leaving two spaces at the end of the message.
  EXPECT_TRUE(host.exists(byText("This will permanently delete  ")));
  EXPECT_TRUE(tapAlert("Yes"));
  // Here the deletion is counted without any advance of time.
  EXPECT_EQ(deleted, 1);
}

TEST_F(SenderCardDetailsTest, DetentFollowsTheMeasuredHeight) {
  show(visaCard());
  // Before any measurement the detent's height is 0; after that it follows each reported height.
  EXPECT_EQ(host.topPresentation()->detents, std::vector<Detent>{Detent::height(0)});
  host.find(byId("SenderCardDetailsContent")).reportSize({390, 212});
  EXPECT_EQ(host.topPresentation()->detents, std::vector<Detent>{Detent::height(212)});
  host.find(byId("SenderCardDetailsContent")).reportSize({390, 300});
  EXPECT_EQ(host.topPresentation()->detents, std::vector<Detent>{Detent::height(300)});
}

}  // namespace
}  // namespace tivaro
