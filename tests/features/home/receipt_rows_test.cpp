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

using Rows = std::vector<TransferDetails>;

std::string L(const char* key) { return localizedString(key); }

Currency currency(std::string code, std::string symbol) {
  Currency c;
  c.iso3Code = std::move(code);
  c.symbol = std::move(symbol);
  c.decimalPlaces = 2;
  return c;
}

AdditionalField field(std::string id, DynamicFieldValue value, std::string type = "TEXT") {
  AdditionalField f;
  f.type = std::move(type);
  f.id = std::move(id);
  f.value = std::move(value);
  return f;
}

AdditionalField text(std::string id, std::string value) { return field(std::move(id), DynamicFieldValue::string(std::move(value))); }

AdditionalField phone(std::int64_t code, std::string number) {
  return field("PHONE_NUMBER", DynamicFieldValue::phoneNumber({"GBR", code, std::move(number)}), "PHONE");
}

// A hundred dollars to `country` by `method`, confirmed as "TVR-1".
std::shared_ptr<Transfer> transferTo(std::string country, std::string method) {
  auto transfer = std::make_shared<Transfer>();
  transfer->transferId = "T-1";
  transfer->confirmationNumber = "TVR-1";
  Quote quote;
  quote.destinationCountryISO3Code = std::move(country);
  quote.transferMethod = std::move(method);
  quote.sendAmount = {10000, currency("USD", "$")};
  quote.receiveAmount = {175000, currency("MXN", "$")};
  quote.rate = 17.5;
  quote.totalCost = {10000, currency("USD", "$")};
  transfer->quote = quote;
  return transfer;
}

std::vector<std::string> keys(const Rows& rows) {
  std::vector<std::string> out;
  for (const auto& row : rows) out.push_back(row.key);
  return out;
}

std::string valueOf(const Rows& rows, const std::string& key) { return receiptRowValue(rows, key); }

class ReceiptRowsTest : public ::testing::Test {
 protected:
  testing::ConfigurationScope configuration;
  platform::ScopedLocale locale{"en_US"};
};

TEST_F(ReceiptRowsTest, TransferRowsTakeTheReceiptsLabelsMethodTextsAndDomesticRule) {
  const std::vector<std::string> tableOrder = {
      L("tvk_destination_country"), L("tvk_send_amount"),      L("tvk_recipient_get"),
      L("tvk_exchange_rate"),       L("tvk_fee"),              L("tvk_you_pay"),
      L("tvk_reference_number"),    L("tvk_date_submitted"),   L("tvk_date_available_title") + "\u00B9",
      L("tvk_method")};
  std::vector<std::string> domesticOrder = tableOrder;
  domesticOrder.erase(domesticOrder.begin() + 3);  // no exchange rate

  auto walletWithAccount = transferTo("PHL", "MOBILE_WALLET");
  walletWithAccount->recipientAccountDetails = RecipientAccount{};
  walletWithAccount->recipientAccountDetails->fields = {text("MOBILE_WALLET_PROVIDER", "GCASH")};

  struct Case {
    const char* name;
    std::shared_ptr<Transfer> transfer;
    std::vector<std::string> keys;
    std::string destination;
    std::string method;
  };
  const std::vector<Case> cases = {
      {"no transfer", nullptr, tableOrder, "", ""},
      {"bank account", transferTo("MEX", "BANK_ACCOUNT"), tableOrder, "Mexico", L("tvk_bank_account_label")},
      {"wallet with account", walletWithAccount, tableOrder, "Philippines", "GCash mobile wallet"},
      {"wallet without account", transferTo("PHL", "MOBILE_WALLET"), tableOrder, "Philippines", ""},
      {"domestic", transferTo("USA", "BANK_ACCOUNT"), domesticOrder, "United States", L("tvk_bank_account_label")},
      {"cash pickup elsewhere", transferTo("GTM", "CASH_PICKUP"), tableOrder, "Guatemala",
       L("tvk_cash_pickup_label")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Rows source;
    if (c.transfer) source = c.transfer->quote->receiptRows(c.transfer->summaryRows());
    const Rows rows = receiptTransferDetails(source, c.transfer.get());
    EXPECT_EQ(keys(rows), c.keys);
    EXPECT_EQ(rows.front().value, c.destination);
    EXPECT_EQ(valueOf(rows, L("tvk_method")), c.method);
    if (!c.transfer) {
      for (const auto& row : rows) EXPECT_EQ(row.value, "") << row.key;
    } else {
      EXPECT_EQ(valueOf(rows, L("tvk_reference_number")), "TVR-1");
      EXPECT_EQ(valueOf(rows, L("tvk_send_amount")), "$100.00 USD");
      // Row 9's lookup uses the label without its mark.
      EXPECT_EQ(rows.at(c.keys.size() - 2).value, c.transfer->dateAvailableText());
    }
  }
}

TEST_F(ReceiptRowsTest, DomesticRuleIsAnExactMatchOnTheFirstDestinationRow) {
  const std::string destination = L("tvk_recipient_new_destination_country");
  const auto relabel = [&](std::vector<std::string> destinations) {
    Rows source;
    for (auto& name : destinations) source.push_back({destination, std::move(name)});
    source.push_back({L("tvk_exchange_rate"), "1.00"});
    return receiptTransferDetails(source, nullptr);
  };
  EXPECT_EQ(relabel({"united states of america"}).size(), 10u);
  EXPECT_EQ(relabel({"Mexico", "United States of America"}).size(), 10u);
  const Rows domestic = relabel({"United States of America", "Mexico"});
  ASSERT_EQ(domestic.size(), 9u);
  EXPECT_EQ(domestic.front(), (TransferDetails{L("tvk_destination_country"), "United States"}));
  EXPECT_EQ(valueOf(domestic, L("tvk_exchange_rate")), "");
}

TEST_F(ReceiptRowsTest, OnlyTheMethodRowOfACashPickupIsHidden) {
  const auto cash = transferTo("GTM", "CASH_PICKUP");
  const auto bank = transferTo("GTM", "BANK_ACCOUNT");
  const TransferDetails method{L("tvk_method"), "x"};
  const TransferDetails fee{L("tvk_fee"), "x"};
  EXPECT_FALSE(showsTransferRow(method, cash.get()));
  EXPECT_TRUE(showsTransferRow(fee, cash.get()));
  EXPECT_TRUE(showsTransferRow(method, bank.get()));
  EXPECT_TRUE(showsTransferRow(method, nullptr));
  const auto shown = receiptTransferRows(cash.get());
  EXPECT_EQ(shown.size(), 9u);
  EXPECT_EQ(valueOf(shown, L("tvk_method")), "");
  EXPECT_EQ(receiptTransferRows(nullptr).size(), 10u);
}

TEST_F(ReceiptRowsTest, RecipientFieldsCondenseToNameCountryAndPhone) {
  const auto legalName = [](std::string value) {
    AdditionalField f = text("LEGAL_NAME", std::move(value));
    f.name = L("tvk_legal_name");
    return f;
  };
  AdditionalField country = text("ADDRESS_COUNTRY", "MEX");
  country.name = "Country";
  AdditionalField formattedPhone = text("PHONE", "+(44) 7700");
  formattedPhone.type = "PHONE";
  formattedPhone.name = L("tvk_phone_number");

  struct Case {
    const char* name;
    std::vector<AdditionalField> fields;
    std::vector<AdditionalField> expected;
  };
  const std::vector<Case> cases = {
      {"full",
       {phone(44, "7700"), text("SECOND_LAST_NAME", "Garcia"), country, text("LAST_NAME", "Lopez"),
        text("FIRST_NAME", "Maria"), text("ADDRESS_COUNTRY", "GTM")},
       {legalName("Maria Lopez Garcia"), country, formattedPhone}},
      {"no name fields", {}, {legalName("  ")}},
      {"untrimmed parts", {text("FIRST_NAME", " Ana"), text("LAST_NAME", "Ruiz")}, {legalName(" Ana Ruiz ")}},
      {"integer name", {field("FIRST_NAME", DynamicFieldValue::integer(42))}, {legalName("42  ")}},
      {"first phone holds text", {text("PHONE_NUMBER", "7700"), phone(44, "7700")}, {legalName("  ")}},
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
      EXPECT_FALSE(fields[i].displayValue.has_value()) << i;
    }
  }
}

}  // namespace
}  // namespace tivaro
