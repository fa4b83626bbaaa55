/*
 * Tests how a transfer becomes receipt rows. receiptTransferDetails relabels the rows a quote
 * builds from the transfer's summary into the receipt's fixed key order, and drops the
 * exchange-rate row when the first destination row reads exactly "United States of America".
 * showsTransferRow and receiptTransferRows hide only a cash pickup's method row.
 * receiptRecipientFields condenses recipient fields into a name row, a country row and a phone
 * row. Each test runs inside a configuration scope and an en_US locale, so localized labels and
 * formatted amounts match the expected strings.
 */
#include "features/home/receipt_rows.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/localization.hpp"
#include "platform/text/locale.hpp"
#include "support/configuration_scope.hpp"

namespace tivaro {
namespace {

using ReceiptRows = std::vector<TransferDetails>;

// Expected keys are built through the same localization lookup the code under test uses, so they
// follow the fixture's locale.
std::string rowL(const char* key) { return localizedString(key); }

// Two decimal places make an amount value of 10000 read as 100.00, which is the "$100.00 USD" the
// send-amount check expects.
Currency rowCurrency(std::string code, std::string symbol) {
  Currency c;
  c.iso3Code = std::move(code);
  c.symbol = std::move(symbol);
  c.decimalPlaces = 2;
  return c;
}

// Fields default to type "TEXT". Only phone overrides it.
AdditionalField field(std::string id, DynamicFieldValue value, std::string type = "TEXT") {
  AdditionalField f;
  f.type = std::move(type);
  f.id = std::move(id);
  f.value = std::move(value);
  return f;
}

AdditionalField rowText(std::string id, std::string value) { return field(std::move(id), DynamicFieldValue::string(std::move(value))); }

// The id is "PHONE_NUMBER" but the value is a structured phone number with country "GBR". The
// "first phone holds text" case shows that the value's kind matters, not just the id.
AdditionalField phone(std::int64_t code, std::string number) {
  return field("PHONE_NUMBER", DynamicFieldValue::phoneNumber({"GBR", code, std::move(number)}), "PHONE");
}

// A hundred dollars to `country` by `method`, confirmed as "TVR-1".
std::shared_ptr<Transfer> transferTo(std::string country, std::string method) {
  // Amounts are in minor units: 10000 is $100.00 sent and 175000 is 1750.00 received, which
  // matches the 17.5 rate.
  auto transfer = std::make_shared<Transfer>();
  transfer->transferId = "T-1";
  transfer->confirmationNumber = "TVR-1";
  Quote quote;
  quote.destinationCountryISO3Code = std::move(country);
  quote.transferMethod = std::move(method);
  quote.sendAmount = {10000, rowCurrency("USD", "$")};
  quote.receiveAmount = {175000, rowCurrency("MXN", "$")};
  quote.rate = 17.5;
  quote.totalCost = {10000, rowCurrency("USD", "$")};
  transfer->quote = quote;
  return transfer;
}

// Collecting the keys in order lets one comparison check the whole row order.
std::vector<std::string> keys(const ReceiptRows& rows) {
  std::vector<std::string> out;
  for (const auto& row : rows) out.push_back(row.key);
  return out;
}

// receiptRowValue returns an empty string for a key that is absent, as the domestic check on the
// exchange rate relies on.
std::string valueOf(const ReceiptRows& rows, const std::string& key) { return receiptRowValue(rows, key); }

// Both members live for the whole test, so every label and amount is produced under the same
// configuration and locale.
class ReceiptRowsTest : public ::testing::Test {
 protected:
  testing::ConfigurationScope configuration;
  platform::ScopedLocale locale{"en_US"};
};

TEST_F(ReceiptRowsTest, TransferRowsTakeTheReceiptsLabelsMethodTextsAndDomesticRule) {
  // There are ten keys in receipt order. The date-available label carries a superscript one that
  // marks its footnote, which the disclosures list first.
  const std::vector<std::string> tableOrder = {
      rowL("tvk_destination_country"), rowL("tvk_send_amount"),      rowL("tvk_recipient_get"),
      rowL("tvk_exchange_rate"),       rowL("tvk_fee"),              rowL("tvk_you_pay"),
      rowL("tvk_reference_number"),    rowL("tvk_date_submitted"),   rowL("tvk_date_available_title") + "\u00B9",
      rowL("tvk_method")};
  std::vector<std::string> domesticOrder = tableOrder;
  // Erasing index 3 leaves nine keys, the domestic order.
  domesticOrder.erase(domesticOrder.begin() + 3);  // no exchange rate

  // A provider field of "GCASH" turns the method value into "GCash mobile wallet". The same wallet
  // without an account gets an empty method value.
  auto walletWithAccount = transferTo("PHL", "MOBILE_WALLET");
  walletWithAccount->recipientAccountDetails = RecipientAccount{};
  walletWithAccount->recipientAccountDetails->fields = {rowText("MOBILE_WALLET_PROVIDER", "GCASH")};

  struct Case {
    const char* name;
    std::shared_ptr<Transfer> transfer;
    std::vector<std::string> keys;
    std::string destination;
    std::string method;
  };
  // A null transfer still yields all ten keys, and only the "United States" destination produces
  // the shorter domestic order.
  const std::vector<Case> cases = {
      {"no transfer", nullptr, tableOrder, "", ""},
      {"bank account", transferTo("MEX", "BANK_ACCOUNT"), tableOrder, "Mexico", rowL("tvk_bank_account_label")},
      {"wallet with account", walletWithAccount, tableOrder, "Philippines", "GCash mobile wallet"},
      {"wallet without account", transferTo("PHL", "MOBILE_WALLET"), tableOrder, "Philippines", ""},
      {"domestic", transferTo("USA", "BANK_ACCOUNT"), domesticOrder, "United States", rowL("tvk_bank_account_label")},
      {"cash pickup elsewhere", transferTo("GTM", "CASH_PICKUP"), tableOrder, "Guatemala",
       rowL("tvk_cash_pickup_label")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ReceiptRows source;
    // With no transfer the source stays empty, so every row's value comes out empty.
    if (c.transfer) source = c.transfer->quote->receiptRows(c.transfer->summaryRows());
    const ReceiptRows rows = receiptTransferDetails(source, c.transfer.get());
    EXPECT_EQ(keys(rows), c.keys);
    EXPECT_EQ(rows.front().value, c.destination);
    EXPECT_EQ(valueOf(rows, rowL("tvk_method")), c.method);
    if (!c.transfer) {
      for (const auto& row : rows) EXPECT_EQ(row.value, "") << row.key;
    } else {
      EXPECT_EQ(valueOf(rows, rowL("tvk_reference_number")), "TVR-1");
      EXPECT_EQ(valueOf(rows, rowL("tvk_send_amount")), "$100.00 USD");
      // Row 9's lookup uses the label without its mark.
      EXPECT_EQ(rows.at(c.keys.size() - 2).value, c.transfer->dateAvailableText());
    }
  }
}

// Every source row carries the new-destination label, and a "1.00" exchange rate is added. Only
// the first destination row is compared, and the match is case-sensitive. A lower-case name gives
// 10 rows, the name in second place gives 10 rows, and the name in first place gives 9 rows, with
// the display name "United States" and no exchange rate.
TEST_F(ReceiptRowsTest, DomesticRuleIsAnExactMatchOnTheFirstDestinationRow) {
  const std::string destination = rowL("tvk_recipient_new_destination_country");
  const auto relabel = [&](std::vector<std::string> destinations) {
    ReceiptRows source;
    for (auto& name : destinations) source.push_back({destination, std::move(name)});
    source.push_back({rowL("tvk_exchange_rate"), "1.00"});
    return receiptTransferDetails(source, nullptr);
  };
  EXPECT_EQ(relabel({"united states of america"}).size(), 10u);
  EXPECT_EQ(relabel({"Mexico", "United States of America"}).size(), 10u);
  const ReceiptRows domestic = relabel({"United States of America", "Mexico"});
  ASSERT_EQ(domestic.size(), 9u);
  EXPECT_EQ(domestic.front(), (TransferDetails{rowL("tvk_destination_country"), "United States"}));
  EXPECT_EQ(valueOf(domestic, rowL("tvk_exchange_rate")), "");
}

// Only the pairing of the method row with a cash pickup is hidden. A fee row on a cash pickup
// shows, and so does a method row on a bank transfer or on no transfer. So the cash pickup list
// has 9 rows and the null list has 10.
TEST_F(ReceiptRowsTest, OnlyTheMethodRowOfACashPickupIsHidden) {
  const auto cash = transferTo("GTM", "CASH_PICKUP");
  const auto bank = transferTo("GTM", "BANK_ACCOUNT");
  const TransferDetails method{rowL("tvk_method"), "x"};
  const TransferDetails fee{rowL("tvk_fee"), "x"};
  EXPECT_FALSE(showsTransferRow(method, cash.get()));
  EXPECT_TRUE(showsTransferRow(fee, cash.get()));
  EXPECT_TRUE(showsTransferRow(method, bank.get()));
  EXPECT_TRUE(showsTransferRow(method, nullptr));
  const auto shown = receiptTransferRows(cash.get());
  EXPECT_EQ(shown.size(), 9u);
  EXPECT_EQ(valueOf(shown, rowL("tvk_method")), "");
  EXPECT_EQ(receiptTransferRows(nullptr).size(), 10u);
}

// The output is always name, then country if present, then phone if present. Name parts are first,
// last and second last, joined by single spaces without trimming: no parts give two spaces, " Ana"
// and "Ruiz" give " Ana Ruiz ", and the integer 42 gives "42  ". The first ADDRESS_COUNTRY is kept
// as given, so the later "GTM" is dropped. The phone becomes "+(44) 7700" under id "PHONE", unless
// the first PHONE_NUMBER field holds text, in which case no phone row appears.
TEST_F(ReceiptRowsTest, RecipientFieldsCondenseToNameCountryAndPhone) {
  const auto legalName = [](std::string value) {
    AdditionalField f = rowText("LEGAL_NAME", std::move(value));
    f.name = rowL("tvk_legal_name");
    return f;
  };
  AdditionalField country = rowText("ADDRESS_COUNTRY", "MEX");
  country.name = "Country";
  AdditionalField formattedPhone = rowText("PHONE", "+(44) 7700");
  formattedPhone.type = "PHONE";
  formattedPhone.name = rowL("tvk_phone_number");

  struct Case {
    const char* name;
    std::vector<AdditionalField> fields;
    std::vector<AdditionalField> expected;
  };
  const std::vector<Case> cases = {
      {"full",
       {phone(44, "7700"), rowText("SECOND_LAST_NAME", "Garcia"), country, rowText("LAST_NAME", "Lopez"),
        rowText("FIRST_NAME", "Maria"), rowText("ADDRESS_COUNTRY", "GTM")},
       {legalName("Maria Lopez Garcia"), country, formattedPhone}},
      {"no name fields", {}, {legalName("  ")}},
      {"untrimmed parts", {rowText("FIRST_NAME", " Ana"), rowText("LAST_NAME", "Ruiz")}, {legalName(" Ana Ruiz ")}},
      {"integer name", {field("FIRST_NAME", DynamicFieldValue::integer(42))}, {legalName("42  ")}},
      {"first phone holds text", {rowText("PHONE_NUMBER", "7700"), phone(44, "7700")}, {legalName("  ")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto fields = receiptRecipientFields(c.fields);
    ASSERT_EQ(fields.size(), c.expected.size());
    for (std::size_t i = 0; i < fields.size(); ++i) {
      EXPECT_EQ(fields[i].type, c.expected[i].type) << i;
      EXPECT_EQ(fields[i].id, c.expected[i].id) << i;
      EXPECT_EQ(fields[i].name, c.expected[i].name) << i;
      EXPECT_EQ(fields[i].valueText(), c.expected[i].valueText()) << i;
      // No condensed field carries a display value, so callers render valueText().
      EXPECT_FALSE(fields[i].displayValue.has_value()) << i;
    }
  }
}

}  // namespace
}  // namespace tivaro
