/*
 * Tests the recipient account and recipient data helpers. They look up typed additional fields by
 * id and turn them into display texts: transfer method labels, a short masked summary per method,
 * ordered bank and wallet detail rows, name parts and a phone number. Labels follow the
 * configuration's language flag, set through ConfigurationScope. The file also checks that the
 * recipient list response decodes strictly, that it takes the response's request id at the top
 * while nested records keep their own, and that it re-encodes to the same text.
 */
#include "model/recipient_account.hpp"

#include <gtest/gtest.h>

#include "model/loggable_model.hpp"
#include "model/recipient_list_dto.hpp"
#include "model/transfer_method_display_text.hpp"
#include "support/configuration_scope.hpp"

namespace tivaro {
namespace {

// Builds a TEXT-typed field holding a string value, with an optional label and an optional display
// value.
AdditionalField text(std::string id, std::string value, std::optional<std::string> name = std::nullopt,
                     std::optional<std::string> displayValue = std::nullopt) {
  return {"TEXT", std::move(id), std::move(name), DynamicFieldValue::string(std::move(value)), std::move(displayValue)};
}

// Also TEXT-typed but holding an integer, so helpers are checked on values that are not strings.
AdditionalField integer(std::string id, std::int64_t value, std::optional<std::string> name = std::nullopt) {
  return {"TEXT", std::move(id), std::move(name), DynamicFieldValue::integer(value), std::nullopt};
}

// Sets only the method, fields and account number; every other member keeps its default.
RecipientAccount account(std::optional<std::string> method, std::vector<AdditionalField> fields,
                         std::optional<std::string> accountNumber = std::nullopt) {
  RecipientAccount a;
  a.transferMethod = std::move(method);
  a.fields = std::move(fields);
  a.accountNumber = std::move(accountNumber);
  return a;
}

TEST(TransferMethodDisplayText, MethodsAndWalletProviders) {
  testing::ConfigurationScope configuration;
  struct Case {
    const char* code;
    const char* english;
    const char* spanish;
  };
  // Known method codes and wallet provider codes map to labels, and provider labels end with the
  // mobile wallet wording of the chosen language. Several codes can map to one label. Matching is
  // exact and case-sensitive, and an unknown or empty code comes back unchanged in both languages.
  const Case cases[] = {
      {"BANK_ACCOUNT", "Bank deposit", "Depósito bancario"},
      {"CASH_PICKUP", "Cash pickup", "Retiro en efectivo"},
      {"PUSH_TO_CARD", "Debit card deposit", "Depósito a tarjeta de débito"},
      {"MOBILE_WALLET", "Mobile wallet", "Billetera móvil"},
      {"GH22000003", "Vodafone mobile wallet", "Vodafone billetera móvil"},
      {"PAYMAYA", "Maya mobile wallet", "Maya billetera móvil"},
      {"PH010198", "GCash mobile wallet", "GCash billetera móvil"},
      {"GCASH", "GCash mobile wallet", "GCash billetera móvil"},
      {"MTN_MOBILE_MONEY", "MTN Mobile Money mobile wallet", "MTN Mobile Money billetera móvil"},
      {"gcash", "gcash", "gcash"},
      {"XYZ", "XYZ", "XYZ"},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    configuration->setIsSpanish(false);
    EXPECT_EQ(transferMethodDisplayText(c.code), c.english);
    configuration->setIsSpanish(true);
    EXPECT_EQ(transferMethodDisplayText(c.code), c.spanish);
  }
}

TEST(RecipientAccount, SummaryTextPerMethod) {
  testing::ConfigurationScope configuration;
  struct Case {
    const char* name;
    RecipientAccount account;
    const char* summary;
  };
  // A card summary is brand, space, asterisk, then the last four digits, and missing parts are
  // left empty. A bank summary uses the account number member, not a field of that id, and keeps
  // as many of its last four characters as exist. A wallet shows its provider label, even when the
  // account has no method.
  const Case cases[] = {
      {"card", account("PUSH_TO_CARD", {text("CARD_BRAND", "Visa"), text("PAYMENT_ACCOUNT_NUMBER", "4111111111111234")}),
       "Visa *1234"},
      {"card without brand, four characters", account("PUSH_TO_CARD", {text("PAYMENT_ACCOUNT_NUMBER", "1234")}), " *1234"},
      {"card without number", account("PUSH_TO_CARD", {text("CARD_BRAND", "Visa")}), "Visa *"},
      {"card brand as an integer", account("PUSH_TO_CARD", {integer("CARD_BRAND", 7)}), "7 *"},
      {"bank", account("BANK_ACCOUNT", {}, "000123456"), " *3456"},
      {"bank, two characters", account("BANK_ACCOUNT", {}, "12"), " *12"},
      {"bank without number", account("BANK_ACCOUNT", {text("BANK_ACCOUNT_NUMBER", "999999")}), " *"},
      {"wallet", account("MOBILE_WALLET", {text("MOBILE_WALLET_PROVIDER", "GH22000003")}), "Vodafone mobile wallet"},
      {"wallet of an unknown provider", account("MOBILE_WALLET", {text("MOBILE_WALLET_PROVIDER", "ACME")}), "ACME"},
      {"cash pickup without provider", account("CASH_PICKUP", {}), ""},
      {"no method", account(std::nullopt, {text("MOBILE_WALLET_PROVIDER", "COINS")}), "Coins.ph mobile wallet"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // An integer brand is rendered as its decimal text.
    EXPECT_EQ(c.account.summaryText(), c.summary);
  }
}

TEST(RecipientAccount, BankDetailRowsInOrder) {
  testing::ConfigurationScope configuration;
  RecipientAccount bank = account("BANK_ACCOUNT", {
      text("BANK_BRANCH", "Centro", "Branch"),
      text("BANK", "B1", "Bank"),
      text("BANK_NAME", "Banco Uno", "Bank name"),
      text("IBAN", "ES9121000418450200051332", "IBAN"),
      integer("BANK_ACCOUNT_NUMBER", 123456789, "Account"),
      text("BANK_ACCOUNT_TYPE", "C", "Type", "Checking account"),
      text("BANK_NAME", "Banco Dos", "Second bank name"),
      text("CLABE", "99887766", "Bank account number"),
      {"PHONE", "PHONE_NUMBER", std::string("Phone"), DynamicFieldValue::phoneNumber({"MEX", 52, "5512"}), std::nullopt},
      text("NOTE", "free text"),
  });
  bank.dstCountryIso3Code = "MEX";
  // Rows follow a fixed order whatever the order of the fields: account number, bank name, branch,
  // IBAN, type, CLABE, phone, fields of other ids, then country. Only the first BANK_NAME field
  // shows, and the BANK field gives no row. IBAN is masked to an asterisk, a space and the last
  // four characters. The CLABE row is relabelled and its value written as Account, asterisk, last
  // four. The type row shows the code's text rather than the field's display value. A field
  // without a label gets an empty key.
  const std::vector<LabelValuePair> expected{
      {"Account", "* 6789"},  // rewritten to "Account *6789", then masked again as an account number
      {"Bank name", "Banco Uno"},
      {"Branch", "Centro"},
      {"IBAN", "* 1332"},
      {"Type", "Checking"},
      {"Account number", "Account *7766"},
      {"Phone", "+52 5512"},
      {"", "free text"},
      {"Country", "Mexico"},
  };
  EXPECT_EQ(bank.bankDetailRows(), expected);

  // The Part's own example, and an account without a country code.
  const RecipientAccount plain = account("BANK_ACCOUNT", {text("BANK_BRANCH", "C", "Branch"), text("BANK", "B", "Bank"),
                                                          text("BANK_NAME", "N", "Name"), text("IBAN", "12", "IBAN")});
  // A two-character IBAN keeps both characters after the mask. A missing country code gives an
  // empty country value.
  EXPECT_EQ(plain.bankDetailRows(), (std::vector<LabelValuePair>{
                                        {"Name", "N"}, {"Branch", "C"}, {"IBAN", "* 12"}, {"Country", ""}}));

  // In Spanish the P code reads as savings and the country label changes, while the field's own
  // label is kept.
  configuration->setIsSpanish(true);
  EXPECT_EQ(account("BANK_ACCOUNT", {text("BANK_ACCOUNT_TYPE", "P", "Tipo")}).bankDetailRows(),
            (std::vector<LabelValuePair>{{"Tipo", "Ahorros"}, {"País", ""}}));
}

TEST(RecipientAccount, AccountTypeTexts) {
  testing::ConfigurationScope configuration;
  // Only upper-case C and P are translated. Any other text, or an integer, is shown as its text,
  // and a missing field gives an empty string.
  EXPECT_EQ(account("BANK_ACCOUNT", {text("BANK_ACCOUNT_TYPE", "C")}).bankAccountTypeText(), "Checking");
  EXPECT_EQ(account("BANK_ACCOUNT", {text("BANK_ACCOUNT_TYPE", "P")}).bankAccountTypeText(), "Savings");
  EXPECT_EQ(account("BANK_ACCOUNT", {text("BANK_ACCOUNT_TYPE", "c")}).bankAccountTypeText(), "c");
  EXPECT_EQ(account("BANK_ACCOUNT", {integer("BANK_ACCOUNT_TYPE", 2)}).bankAccountTypeText(), "2");
  EXPECT_EQ(account("BANK_ACCOUNT", {}).bankAccountTypeText(), "");
}

TEST(RecipientAccount, WalletDetailRows) {
  testing::ConfigurationScope configuration;
  RecipientAccount wallet = account("MOBILE_WALLET", {
      text("MOBILE_WALLET_PROVIDER", "PAYMAYA"),
      {"PHONE", "PHONE_NUMBER", std::nullopt, DynamicFieldValue::phoneNumber({"PHL", 63, "9171234567"}), std::nullopt},
  });
  wallet.dstCountryIso3Code = "PHL";
  // Wallet rows are always phone, provider, country. A phone number renders as a plus sign, the
  // calling code, a space and the number.
  EXPECT_EQ(wallet.walletDetailRows(), (std::vector<LabelValuePair>{{"Phone number", "+63 9171234567"},
                                                                    {"Wallet provider", "Maya mobile wallet"},
                                                                    {"Country", "Philippines"}}));
  configuration->setIsSpanish(true);
  // With no fields all three rows still appear, with empty values.
  EXPECT_EQ(account("MOBILE_WALLET", {}).walletDetailRows(),
            (std::vector<LabelValuePair>{{"Número de teléfono", ""}, {"Proveedor de billetera", ""}, {"País", ""}}));
}

TEST(RecipientData, FullNameSecondLastNameAndPhoneNumber) {
  const auto recipient = [](std::optional<std::vector<AdditionalField>> fields, std::optional<std::string> first = "Ana",
                            std::optional<std::string> last = "Ruiz") {
    RecipientData r;
    r.recipientId = "r1";
    r.firstName = std::move(first);
    r.lastName = std::move(last);
    r.fields = std::move(fields);
    return r;
  };
  // Each name part comes from its field when one is present and otherwise from the member, joined
  // with single spaces. If both first and last are missing, the result is a lone space.
  EXPECT_EQ(recipient(std::nullopt).fullName(), "Ana Ruiz");
  EXPECT_EQ(recipient(std::nullopt, std::nullopt, std::nullopt).fullName(), " ");
  EXPECT_EQ(recipient(std::vector<AdditionalField>{}).fullName(), "Ana Ruiz");
  // With fields present, first, middle, last and second last name are joined in that fixed order.
  EXPECT_EQ(recipient(std::vector<AdditionalField>{text("FIRST_NAME", "Ana"), text("MIDDLE_NAME", "María"),
                                                   text("LAST_NAME", "Ruiz"), text("SECOND_LAST_NAME", "López")},
                      std::nullopt, std::nullopt)
                .fullName(),
            "Ana María Ruiz López");
  // An empty middle name is dropped along with its space. The first of duplicate FIRST_NAME fields
  // wins, and the last name falls back to the member.
  EXPECT_EQ(recipient(std::vector<AdditionalField>{text("MIDDLE_NAME", ""), text("FIRST_NAME", "Eva"),
                                                   text("FIRST_NAME", "Not me")})
                .fullName(),
            "Eva Ruiz");
  // With no first name anywhere, the leading separator space is still kept.
  EXPECT_EQ(recipient(std::vector<AdditionalField>{text("LAST_NAME", "Ruiz")}, std::nullopt).fullName(), " Ruiz");

  EXPECT_EQ(recipient(std::nullopt).secondLastName(), std::nullopt);
  // secondLastName reads only string values and takes the first matching field.
  EXPECT_EQ(recipient(std::vector<AdditionalField>{integer("SECOND_LAST_NAME", 5)}).secondLastName(), std::nullopt);
  EXPECT_EQ(recipient(std::vector<AdditionalField>{text("SECOND_LAST_NAME", "Gil"), text("SECOND_LAST_NAME", "Sol")})
                .secondLastName(),
            "Gil");

  const AdditionalField phone{"PHONE_NUMBER", "PHONE_NUMBER", std::nullopt,
                              DynamicFieldValue::phoneNumber({"MEX", 52, "5512345678"}), std::nullopt};
  EXPECT_EQ(recipient(std::vector<AdditionalField>{phone}).phoneNumber()->number, "5512345678");
  // phoneNumber takes the first PHONE_NUMBER field and gives none if that value is not a phone
  // value, even when a later field holds one.
  EXPECT_EQ(recipient(std::vector<AdditionalField>{text("PHONE_NUMBER", "+52 55"), phone}).phoneNumber(), std::nullopt);
  EXPECT_EQ(recipient(std::nullopt).phoneNumber(), std::nullopt);
}

TEST(RecipientRecords, DecodeStrictlyAndRoundTrip) {
  constexpr const char* json = R"({"requestId":"body","recipients":[{
      "recipientId":"r1","firstName":"Ana","fields":[],"requestId":"nested",
      "recipientAccounts":[{"recipientAccountId":"a1","transferMethod":"BANK_ACCOUNT","accountNumber":"123",
                            "fields":[{"type":"TEXT","id":"BANK_NAME","value":"Banco"}],"dstCountryIso3Code":"MEX"}]}]})";
  // The response's request id replaces the body's at the top level, while each nested recipient
  // keeps the id from its own body.
  const auto list = decodeResponse<RecipientListDTO>(json, std::string("resp"));
  ASSERT_TRUE(list) << list.error().message();
  EXPECT_EQ(list->requestId, "resp");
  const RecipientData& ana = list->recipients.at(0);
  EXPECT_EQ(ana.requestId, "nested");
  // An absent optional member decodes to none, while an empty fields list stays a present, empty
  // list.
  EXPECT_EQ(ana.lastName, std::nullopt);
  ASSERT_TRUE(ana.fields);
  EXPECT_TRUE(ana.fields->empty());
  EXPECT_EQ(ana.recipientAccounts->at(0).fields.at(0).valueText(), "Banco");

  // Encoding, decoding and encoding again yields identical text.
  const auto again = platform::decodeJsonText<RecipientListDTO>(*platform::encodeJsonText(*list));
  ASSERT_TRUE(again);
  EXPECT_EQ(*platform::encodeJsonText(*again), *platform::encodeJsonText(*list));

  // Each body is missing a required member or has a wrong type at some depth: the recipients list,
  // a recipient id, an account id, account fields, or a field's value. Any one of these fails the
  // whole response.
  for (const char* bad : {R"({})", R"({"recipients":null})", R"({"recipients":[{"firstName":"Ana"}]})",
                          R"({"recipients":[{"recipientId":"r","recipientAccounts":[{"transferMethod":"BANK_ACCOUNT"}]}]})",
                          R"({"recipients":[{"recipientId":"r","recipientAccounts":[{"fields":null}]}]})",
                          R"({"recipients":[{"recipientId":"r","fields":[{"type":"TEXT","id":"X"}]}]})",
                          R"({"recipients":[{"recipientId":7}]})"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(decodeResponse<RecipientListDTO>(bad, std::string("resp")));
  }
}

}  // namespace
}  // namespace tivaro
