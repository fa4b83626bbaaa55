/*
 * Checks the three row builders behind the transfer details screen. transferPaymentRows gives
 * amounts, reference and dates, transferRecipientRows the recipient's name, country and phone, and
 * transferDeliveryRows the delivery method and its own rows. The helpers build currencies, dynamic
 * fields and a sample quote, and each test fills a Transfer and compares the whole row list with
 * labels resolved through localizedString. So row order and count are checked as well as values,
 * and each builder is also called with a null transfer.
 */
#include "features/home/details_of_transfer_rows.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/localization.hpp"
#include "core/tivaro_date_formatter.hpp"
#include "model/transfer_method_display_text.hpp"
#include "platform/text/locale.hpp"
#include "support/configuration_scope.hpp"

namespace tivaro {
namespace {

using Rows = std::vector<LabelValuePair>;

// A short alias, so the expected rows read like the label keys the builders look up.
std::string L(const char* key) { return localizedString(key); }

// decimalPlaces defaults to 2. Pass 0 to see how amounts without decimals are written.
Currency currency(std::string code, std::string symbol, std::int64_t places = 2) {
  Currency c;
  c.iso3Code = std::move(code);
  c.symbol = std::move(symbol);
  c.decimalPlaces = places;
  return c;
}

// The name is left empty unless given. The bank case passes one for the fields whose row label
// comes from it, such as "Account" and "IBAN".
AdditionalField text(std::string id, std::string value, std::optional<std::string> name = std::nullopt) {
  AdditionalField field;
  field.id = std::move(id);
  field.name = std::move(name);
  field.value = DynamicFieldValue::string(std::move(value));
  return field;
}

// Builds a field with a non-text value, for the cases that check how builders skip or keep such
// values.
AdditionalField integer(std::string id, std::int64_t value) {
  AdditionalField field;
  field.id = std::move(id);
  field.value = DynamicFieldValue::integer(value);
  return field;
}

// A nullopt value gives a transfer field with no value at all, as the PAYER_STATE cash-pickup case
// uses.
Transfer::TransferAdditionalField transferField(std::string id, std::optional<DynamicFieldValue> value) {
  Transfer::TransferAdditionalField field;
  field.id = std::move(id);
  field.value = std::move(value);
  return field;
}

// Fifteen hundred dollars to pesos at 17.5, no fee.
Quote dollarsToPesos() {
  // Amounts are in minor units. With two places, 150000 is 1500.00 and 2625000 is 26250.00, which
  // is 1500 × 17.5. With no adjustments the fee row shows $0.00.
  Quote quote;
  quote.destinationCountryISO3Code = "MEX";
  quote.sendAmount = {150000, currency("USD", "$")};
  quote.receiveAmount = {2625000, currency("MXN", "$")};
  quote.rate = 17.5;
  quote.totalCost = {150000, currency("USD", "$")};
  return quote;
}

// Each test gets a fresh configuration scope, an en_US locale for labels and number formatting,
// and an empty Transfer it fills as needed.
class DetailsOfTransferRowsTest : public ::testing::Test {
 protected:
  testing::ConfigurationScope configuration;
  platform::ScopedLocale locale{"en_US"};
  Transfer transfer;
};

TEST_F(DetailsOfTransferRowsTest, PaymentRows) {
  transfer.confirmationNumber = "TVR-1";
  transfer.createdAt = "2026-05-14T16:42:09.318204+0000";
  transfer.dateAvailable = "05/14/2026";
  // The expected date comes from the formatter itself. The assert proves the timestamp really
  // parsed, so the row cannot pass by echoing the raw text.
  const std::string submitted =
      TivaroDateFormatter::format(*transfer.createdAt, TivaroDateFormatter::defaultInputPattern);
  ASSERT_NE(submitted, *transfer.createdAt);
  const std::string available = transfer.dateAvailableText();
  // The label carries a superscript one, the mark the details screen repeats at its footnote.
  const std::string availableLabel = L("tvk_date_available_title") + "\u00B9";

  transfer.quote = dollarsToPesos();
  // The rate is written with four decimals, so 17.5 becomes 17.5000.
  EXPECT_EQ(transferPaymentRows(&transfer),
            (Rows{{L("tvk_destination_country"), "Mexico"},
                  // The send and receive amounts never group thousands; the total does.
                  {L("tvk_send_amount"), "$1500.00 USD"},
                  {L("tvk_recipient_get"), "$26250.00 MXN"},
                  {L("tvk_exchange_rate"), "$1 USD = $17.5000 MXN"},
                  {L("tvk_fee"), "$0.00 USD"},
                  {L("tvk_you_pay"), "$1,500.00 USD"},
                  {L("tvk_reference_number"), "TVR-1"},
                  {L("tvk_date_submitted"), submitted},
                  {availableLabel, available}}));

  // One currency: no rate row. Only the first adjustment is the fee; the total is in cents even
  // for a currency without decimal places.
  Quote yen = dollarsToPesos();
  // With zero decimal places, 2500 is written as ¥2500, not 25.00.
  yen.sendAmount = {2500, currency("JPY", "¥", 0)};
  yen.receiveAmount = {2400, currency("JPY", "¥", 0)};
  // Only the first adjustment, 100, becomes the fee row; the 900 one has no row.
  yen.adjustments = {{"fee", {100, currency("JPY", "¥", 0)}}, {"other", {900, currency("JPY", "¥", 0)}}};
  // Read as cents, 260000 gives 2,600.00. The total therefore shows two decimals while the other
  // yen amounts show none.
  yen.totalCost = {260000, currency("JPY", "¥", 0)};
  transfer.quote = yen;
  transfer.createdAt = "yesterday";
  const Rows sameCurrency = transferPaymentRows(&transfer);
  // Eight rows are the first case's nine minus the rate row. Index 6 is therefore the submitted
  // date.
  ASSERT_EQ(sameCurrency.size(), 8u);
  EXPECT_EQ(sameCurrency[1].value, "¥2500 JPY");
  EXPECT_EQ(sameCurrency[2].value, "¥2400 JPY");
  EXPECT_EQ(sameCurrency[3], (LabelValuePair{L("tvk_fee"), "¥100 JPY"}));
  EXPECT_EQ(sameCurrency[4], (LabelValuePair{L("tvk_you_pay"), "¥2,600.00 JPY"}));
  // A date that does not parse shows as it came.
  EXPECT_EQ(sameCurrency[6], (LabelValuePair{L("tvk_date_submitted"), "yesterday"}));
}

TEST_F(DetailsOfTransferRowsTest, PaymentRowsWithoutAQuoteOrATransfer) {
  transfer.confirmationNumber = "TVR-1";
  // Without a quote, each amount row is a single space, the country and date rows are empty, and
  // no rate row appears. The reference still comes from the transfer.
  const Rows expected = {{L("tvk_destination_country"), ""},      {L("tvk_send_amount"), " "},
                         {L("tvk_recipient_get"), " "},           {L("tvk_fee"), " "},
                         {L("tvk_you_pay"), " "},                 {L("tvk_reference_number"), "TVR-1"},
                         {L("tvk_date_submitted"), ""},           {L("tvk_date_available_title") + "\u00B9", ""}};
  EXPECT_EQ(transferPaymentRows(&transfer), expected);
  // With no transfer the same rows appear, and only the reference becomes empty.
  Rows none = expected;
  none[5].value = "";
  EXPECT_EQ(transferPaymentRows(nullptr), none);
}

// In every case the legal name row comes first. It is built as first name, space, last name,
// space, second last name, so with no second last name it ends in a space.
TEST_F(DetailsOfTransferRowsTest, RecipientRows) {
  PhoneNumber phone;
  phone.countryIso3Code = "MEX";
  phone.countryPhoneCode = 52;
  phone.number = "5512345678";
  AdditionalField phoneField;
  phoneField.id = "PHONE_NUMBER";
  phoneField.value = DynamicFieldValue::phoneNumber(phone);

  struct Case {
    const char* name;
    std::vector<AdditionalField> fields;
    Rows expectedAfterName;
    std::string legalName = "Ana Ruiz ";
  };
  // The country is looked up in the calling-code list, then in the localised list, and otherwise
  // shown as the raw code. An empty or non-text value gives no row. The phone row follows the
  // country even when its field comes first, and appears only for a phoneNumber value.
  const std::vector<Case> cases = {
      {"no fields: the name keeps its trailing space", {}, {}},
      {"second last name", {text("SECOND_LAST_NAME", "Gil")}, {}, "Ana Ruiz Gil"},
      {"country from the calling-code list", {text("ADDRESS_COUNTRY", "MEX")}, {{L("tvk_country"), "Mexico"}}},
      {"country only in the localised list",
       {text("ADDRESS_COUNTRY", "BVT")},
       {{L("tvk_country"), "Bouvet Island"}}},
      {"unknown country code", {text("ADDRESS_COUNTRY", "ZZZ")}, {{L("tvk_country"), "ZZZ"}}},
      {"empty or non-text country", {text("ADDRESS_COUNTRY", ""), integer("ADDRESS_COUNTRY", 4)}, {}},
      {"phone number, after the country",
       {phoneField, text("ADDRESS_COUNTRY", "MEX")},
       {{L("tvk_country"), "Mexico"}, {L("tvk_phone_number"), "+(52) 5512345678"}}},
      {"phone given as text", {text("PHONE_NUMBER", "5512345678")}, {}},
      {"phone given as integer", {integer("PHONE_NUMBER", 5512345678)}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RecipientDetails recipient;
    recipient.firstName = "Ana";
    recipient.lastName = "Ruiz";
    recipient.fields = c.fields;
    transfer.recipientDetails = recipient;
    // Each expected list is the name row followed by the case's own rows.
    Rows expected{{L("tvk_legal_name"), c.legalName}};
    expected.insert(expected.end(), c.expectedAfterName.begin(), c.expectedAfterName.end());
    EXPECT_EQ(transferRecipientRows(&transfer), expected);
  }

  // Without recipient details the name is two spaces.
  transfer.recipientDetails.reset();
  // With no recipient the name is an empty first name, a space, an empty last name and a space.
  EXPECT_EQ(transferRecipientRows(&transfer), (Rows{{L("tvk_legal_name"), "  "}}));
  EXPECT_EQ(transferRecipientRows(nullptr), (Rows{{L("tvk_legal_name"), "  "}}));
}

// Delivery rows start with the method label, then the method's own rows. Those are the masked card
// and holder, the bank rows, or the wallet phone. Cash pickup and any unrecognised method get a
// location built from the transfer's fields plus an optional purpose row.
TEST_F(DetailsOfTransferRowsTest, DeliveryRows) {
  using Fields = std::vector<Transfer::TransferAdditionalField>;
  // Wraps a string as the optional value transferField takes.
  const auto str = [](const char* s) { return std::optional(DynamicFieldValue::string(s)); };

  RecipientAccount card;
  card.fields = {text("PAYMENT_ACCOUNT_NUMBER", "4111111111111234"), text("CARD_BRAND", "VISA"),
                 text("CARD_HOLDER_NAME", "Ana Ruiz")};
  RecipientAccount bank;
  // The account's own accountNumber, not BANK_ACCOUNT_NUMBER, feeds the masked row: "12" becomes
  // "*12" under the field's name "Account".
  bank.accountNumber = "12";
  bank.fields = {text("BANK_NAME", "Banco"),          text("BANK_ACCOUNT_NUMBER", "0001112223334444", "Account"),
                 text("BANK", "B-1"),                text("BANK_BRANCH", ""),
                 text("CLABE", "", "Clabe"),          text("IBAN", "MX00 1234", "IBAN"),
                 text("ROUTING_CODE", "021"),         text("BANK_ACCOUNT_TYPE", "C")};
  RecipientAccount wallet;
  wallet.fields = {text("MOBILE_WALLET_PROVIDER", "MPESA"), text("PHONE_NUMBER", "5550001")};

  struct Case {
    const char* name;
    std::string method;  // "": no quote
    std::optional<RecipientAccount> account;
    std::optional<Fields> fields;
    Rows expected;
  };
  const std::string method = L("tvk_method");
  const std::string cash = L("tvk_cash_pickup_label");
  // Walked from last to first, PAYER_CITY comes before PAYER in the location text.
  // REMITTANCE_PURPOSE becomes its own purpose row instead.
  const Fields payerCityPurpose = {transferField("PAYER", str("Agent X")), transferField("PAYER_CITY", str("Lima")),
                                   transferField("REMITTANCE_PURPOSE", str("Gift"))};
  const std::vector<Case> cases = {
      {"card, rows in the account's field order",
       "PUSH_TO_CARD",
       card,
       {},
       {{method, L("tvk_push_to_card_label")},
        {L("tvk_card_number"), "VISA *1234"},
        {L("tvk_card_holder_name"), "Ana Ruiz"}}},
      {"card without account", "PUSH_TO_CARD", std::nullopt, {}, {{method, L("tvk_push_to_card_label")}}},
      {"bank: the account's own number, the four bank rows even empty, no BANK and no empty extra",
       "BANK_ACCOUNT",
       bank,
       {},
       {{method, L("tvk_bank_account_label")},
        {L("tvk_bank_name"), "Banco"},
        {"Account", "*12"},
        {L("tvk_bank_branch"), ""},
        {"IBAN", "MX00 1234"},
        {"ROUTING CODE", "021"},
        {L("tvk_type_of_account"), "C"}}},
      {"wallet",
       "MOBILE_WALLET",
       wallet,
       {},
       {{method, transferMethodDisplayText("MPESA")}, {L("tvk_phone_number"), "5550001"}}},
      {"wallet without account", "MOBILE_WALLET", std::nullopt, {}, {{method, ""}, {L("tvk_phone_number"), ""}}},
      {"cash pickup walks the fields from last to first",
       "CASH_PICKUP",
       std::nullopt,
       payerCityPurpose,
       {{method, cash}, {L("tvk_location"), "Lima\nAgent X"}, {L("tvk_purpose_of_payment"), "Gift"}}},
      {"cash pickup, purpose first: the last location entry still ends a line",
       "CASH_PICKUP",
       std::nullopt,
       Fields{transferField("REMITTANCE_PURPOSE", str("Gift")), transferField("PAYER", str("Agent X"))},
       {{method, cash}, {L("tvk_location"), "Agent X\n"}, {L("tvk_purpose_of_payment"), "Gift"}}},
      {"the sender's source of funds is no part of the location, wherever it stands",
       "CASH_PICKUP",
       std::nullopt,
       Fields{transferField("PAYER", str("Agent X")), transferField("PAYER_CITY", str("Lima")),
              transferField("SOURCE_OF_FUNDS", str("SALARY")), transferField("REMITTANCE_PURPOSE", str("Gift"))},
       {{method, cash}, {L("tvk_location"), "Lima\nAgent X"}, {L("tvk_purpose_of_payment"), "Gift"}}},
      {"source of funds first", "CASH_PICKUP", std::nullopt,
       Fields{transferField("SOURCE_OF_FUNDS", str("SALARY")), transferField("PAYER", str("Agent X"))},
       {{method, cash}, {L("tvk_location"), "Agent X"}}},
      {"source of funds and purpose only", "CASH_PICKUP", std::nullopt,
       Fields{transferField("SOURCE_OF_FUNDS", str("SALARY")), transferField("REMITTANCE_PURPOSE", str("Gift"))},
       {{method, cash}, {L("tvk_location"), L("tvk_any_zevevadar_partner")}, {L("tvk_purpose_of_payment"), "Gift"}}},
      {"cash pickup with purpose only",
       "CASH_PICKUP",
       std::nullopt,
       Fields{transferField("REMITTANCE_PURPOSE", str("Gift"))},
       {{method, cash}, {L("tvk_location"), L("tvk_any_zevevadar_partner")}, {L("tvk_purpose_of_payment"), "Gift"}}},
      {"non-text and missing values keep their line breaks",
       "CASH_PICKUP",
       std::nullopt,
       Fields{transferField("PAYER", str("Agent X")), transferField("PAYER_CODE", DynamicFieldValue::integer(7)),
              transferField("PAYER_STATE", std::nullopt)},
       {{method, cash}, {L("tvk_location"), "\n\nAgent X"}}},
      {"an unknown or lower-case method gets the cash-pickup rows",
       "bank_account",
       bank,
       payerCityPurpose,
       {{method, cash}, {L("tvk_location"), "Lima\nAgent X"}, {L("tvk_purpose_of_payment"), "Gift"}}},
      {"no quote", "", std::nullopt, std::nullopt, {{method, cash}, {L("tvk_location"), L("tvk_any_zevevadar_partner")}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Transfer t;
    // An empty method leaves the transfer without a quote. The builder then gives the cash-pickup
    // label and the fallback location.
    if (!c.method.empty()) {
      t.quote = Quote();
      t.quote->transferMethod = c.method;
    }
    t.recipientAccountDetails = c.account;
    t.fields = c.fields;
    EXPECT_EQ(transferDeliveryRows(&t), c.expected);
  }
  // A null transfer gives the same two rows as a transfer without a quote.
  EXPECT_EQ(transferDeliveryRows(nullptr), (Rows{{method, cash}, {L("tvk_location"), L("tvk_any_zevevadar_partner")}}));
}

}  // namespace
}  // namespace tivaro
