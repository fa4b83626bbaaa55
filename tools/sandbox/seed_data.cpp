/*
 * Builds the default SeedData: catalogue lists, one sender with funding cards, recipients with
 * payout accounts, and a history of transfers. Small helpers produce the platform's field records,
 * each an object with type, id, name and value, and the account and recipient records that hold
 * them. One sender id ties the sender, every recipient and every funding card together. Transfers
 * are built last from a table of seeds, because each one is passed the data filled in so far.
 */
#include "sandbox/seed_data.hpp"

#include <cmath>
#include <utility>

#include "sandbox/world.hpp"

namespace tivaro::sandbox {
namespace {

// This id is written into the sender record, into every recipient's senderId and into every
// funding card's accountHolderId, so those records point at the same sender.
constexpr const char* kSenderId = "snd-7c41e2";

// Each TEXT field has exactly four keys. id and name are stored as given; the helpers below pass
// an upper-case id and a readable name.
Json textField(std::string id, std::string name, std::string value) {
  return {{"type", "TEXT"}, {"id", std::move(id)}, {"name", std::move(name)}, {"value", std::move(value)}};
}

// A DROPDOWN keeps a code in value and its text in displayValue; bankAccount, for example, passes
// the bank code and the bank name.
Json choiceField(std::string id, std::string name, std::string value, std::string displayValue) {
  return {{"type", "DROPDOWN"},
          {"id", std::move(id)},
          {"name", std::move(name)},
          {"value", std::move(value)},
          {"displayValue", std::move(displayValue)}};
}

// The value is a nested object with the calling code stored as a number. id and name are fixed, so
// a record with two phone fields has two entries with the same id.
Json phoneField(std::string countryIso3Code, int callingCode, std::string number) {
  return {{"type", "PHONE_NUMBER"},
          {"id", "PHONE_NUMBER"},
          {"name", "Phone number"},
          {"value",
           {{"countryIso3Code", std::move(countryIso3Code)}, {"countryPhoneCode", callingCode}, {"number", number}}}};
}

Json recipient(std::string id, std::string firstName, std::string lastName, std::string countryIso3Code,
               Json phone, std::vector<Json> accounts, std::vector<Json> extraFields = {}) {
  // Field order is first name, last name, any extra fields, the phone, then the country. The names
  // are also written as top-level keys.
  Json fields = Json::array({textField("FIRST_NAME", "First name", firstName),
                             textField("LAST_NAME", "Last name", lastName)});
  for (auto& field : extraFields) fields.push_back(std::move(field));
  fields.push_back(std::move(phone));
  // The country code is used as both value and display value.
  fields.push_back(choiceField("ADDRESS_COUNTRY", "Country", countryIso3Code, countryIso3Code));
  return {{"recipientId", std::move(id)},
          {"senderId", kSenderId},
          {"firstName", std::move(firstName)},
          {"lastName", std::move(lastName)},
          {"fields", std::move(fields)},
          {"recipientAccounts", std::move(accounts)}};
}

// accountNumber is written only when given. The push-to-card account below has none, while the
// cash-pickup accounts carry one.
Json account(std::string id, std::string method, std::string countryIso3Code, std::string currencyIso3Code,
             std::vector<Json> fields, std::optional<std::string> accountNumber = std::nullopt) {
  Json record = {{"recipientAccountId", std::move(id)},
                 {"transferMethod", std::move(method)},
                 {"fields", std::move(fields)},
                 {"dstCountryIso3Code", std::move(countryIso3Code)},
                 {"dstCurrencyIso3Code", std::move(currencyIso3Code)}};
  if (accountNumber) record["accountNumber"] = std::move(*accountNumber);
  return record;
}

Json bankAccount(std::string id, std::string countryIso3Code, std::string currencyIso3Code, std::string bankCode,
                 std::string bankName, std::string number, std::optional<std::string> type,
                 std::vector<Json> extra = {}) {
  // The bank dropdown and a BANK_NAME text field both carry the bank name. The account number also
  // becomes the record's accountNumber.
  std::vector<Json> fields = {choiceField("BANK", "Bank", bankCode, bankName), textField("BANK_NAME", "Bank name", bankName),
                              textField("BANK_ACCOUNT_NUMBER", "Bank account number", number)};
  // "C" is shown as Checking, and any other type code as Savings; with no type, the field is left
  // out.
  if (type) fields.push_back(choiceField("BANK_ACCOUNT_TYPE", "Account type", *type, *type == "C" ? "Checking" : "Savings"));
  for (auto& field : extra) fields.push_back(std::move(field));
  return account(std::move(id), "BANK_ACCOUNT", std::move(countryIso3Code), std::move(currencyIso3Code),
                 std::move(fields), number);
}

// A funding card's fields: brand, masked number, expiry ("MMYY") and the sender as its holder.
Json fundingCardFields(std::string brand, std::string maskedNumber, std::string expiry) {
  // The holder name is fixed and equals the sender's first and last name in the sender record
  // below.
  return Json::array({textField("CARD_BRAND", "Card brand", std::move(brand)),
                      textField("PAYMENT_ACCOUNT_NUMBER", "Card number", std::move(maskedNumber)),
                      textField("EXPIRATION_DATE", "Expiration date", std::move(expiry)),
                      textField("CARD_HOLDER_NAME", "Name on card", "Alex Morgan")});
}

Json fundingCard(std::string id, std::string name, Json fields) {
  // Every funding card is set to the same USD currency and USA country, whatever its brand.
  return {{"accountId", std::move(id)},
          {"name", std::move(name)},
          {"accountType", "CARD"},
          {"accountHolderId", kSenderId},
          {"currencyIso3Code", "USD"},
          {"countryIso3Code", "USA"},
          {"fields", std::move(fields)}};
}

// A payout card has only a brand and a masked number, with no expiry or holder.
Json cardField(std::string brand, std::string maskedNumber) {
  return Json::array({textField("CARD_BRAND", "Card brand", std::move(brand)),
                      textField("PAYMENT_ACCOUNT_NUMBER", "Card number", std::move(maskedNumber))});
}

// One row of the transfer table in defaultSeed(). transfer() copies each member into a
// TransferDraft, with sendMinor as its amount.
struct TransferSeed {
  std::string id;
  std::string confirmationNumber;
  std::string status;
  bool canCancel;
  std::string createdAt;      // "yyyy-MM-dd'T'HH:mm:ss.SSSSSSZ"
  std::string dateAvailable;  // "MM/d/yyyy"
  std::string recipientId;
  std::string accountId;
  std::string countryIso3Code;
  std::string currencyIso3Code;
  std::string method;
  std::int64_t sendMinor;
  std::vector<Json> fields;
};

Json transfer(const SeedData& data, const TransferSeed& seed) {
  // Every seeded transfer starts with these two dropdowns, whose codes also appear in
  // sourcesOfFunds and remittancePurposes; the seed's own fields follow them.
  std::vector<Json> fields = {{{"type", "DROPDOWN"}, {"id", "SOURCE_OF_FUNDS"}, {"name", "Source of funds"}, {"value", "SALARY"}},
                              {{"type", "DROPDOWN"}, {"id", "REMITTANCE_PURPOSE"}, {"name", "Purpose"}, {"value", "FAMILY_SUPPORT"}}};
  for (const auto& field : seed.fields) fields.push_back(field);
  // The result is dereferenced, and seeded transfers have no quoteHistoryId.
  return *transferRecord(data, TransferDraft{.id = seed.id,
                                             .confirmationNumber = seed.confirmationNumber,
                                             .status = seed.status,
                                             .canCancel = seed.canCancel,
                                             .createdAt = seed.createdAt,
                                             .dateAvailable = seed.dateAvailable,
                                             .recipientId = seed.recipientId,
                                             .accountId = seed.accountId,
                                             .countryIso3Code = seed.countryIso3Code,
                                             .currencyIso3Code = seed.currencyIso3Code,
                                             .method = seed.method,
                                             .amount = seed.sendMinor,
                                             .fields = std::move(fields),
                                             .quoteHistoryId = std::nullopt});
}

}  // namespace

SeedData defaultSeed() {
  SeedData data;

  // Each pair is a display name and an ISO3 code. Every corridor country below appears here.
  data.countries = {{"Mexico", "MEX"},      {"Guatemala", "GTM"},   {"Colombia", "COL"}, {"Philippines", "PHL"},
                    {"India", "IND"},       {"El Salvador", "SLV"}, {"Peru", "PER"}};
  // Each payout currency named by a corridor appears in this list, including USD for SLV.
  data.currencies = {
      {"US Dollar", "USD", "$", 2},      {"Mexican Peso", "MXN", "$", 2},   {"Guatemalan Quetzal", "GTQ", "Q", 2},
      {"Colombian Peso", "COP", "$", 0}, {"Philippine Peso", "PHP", "₱", 2}, {"Indian Rupee", "INR", "₹", 2},
  };
  // Each row pairs a destination country and currency with one transfer method, and a country has
  // one row per method. MEX, for example, has BANK_ACCOUNT, CASH_PICKUP and PUSH_TO_CARD. Every
  // recipient account below uses a country and method pair that has a row here.
  data.corridors = {
      {"MEX", "MXN", "BANK_ACCOUNT", 17.0512, 299, "INSTANT"},
      {"MEX", "MXN", "CASH_PICKUP", 17.0120, 399, "THIRTY_MINUTES"},
      {"MEX", "MXN", "PUSH_TO_CARD", 16.9875, 499, "TEN_MINUTES"},
      {"GTM", "GTQ", "BANK_ACCOUNT", 7.7215, 299, "SAME_BUSINESS_DAY"},
      {"GTM", "GTQ", "CASH_PICKUP", 7.7010, 399, "THIRTY_MINUTES"},
      {"COL", "COP", "BANK_ACCOUNT", 3925.50, 299, "NEXT_BUSINESS_DAY"},
      {"COL", "COP", "CASH_PICKUP", 3910.25, 399, "THIRTY_MINUTES_TO_TWO_BUSINESS_DAYS"},
      {"PHL", "PHP", "BANK_ACCOUNT", 56.1034, 299, "NEXT_BUSINESS_DAY"},
      {"PHL", "PHP", "CASH_PICKUP", 55.9120, 399, "THIRTY_MINUTES"},
      {"PHL", "PHP", "MOBILE_WALLET", 56.0550, 199, "INSTANT"},
      {"IND", "INR", "BANK_ACCOUNT", 83.2075, 199, "TWO_BUSINESS_DAYS"},
      {"SLV", "USD", "BANK_ACCOUNT", 1.0, 299, "SAME_BUSINESS_DAY"},
      {"SLV", "USD", "CASH_PICKUP", 1.0, 399, "THIRTY_MINUTES"},
  };

  // The sender's address and a USA phone make up its fields, and senderId is the shared constant.
  data.sender = {
      {"fields", Json::array({textField("ADDRESS_LINE_1", "Address", "1450 Mission Street Apt 5"),
                              textField("ADDRESS_CITY", "City", "San Francisco"),
                              textField("ADDRESS_STATE", "State", "CA"),
                              textField("ADDRESS_ZIP", "ZIP code", "94103"),
                              phoneField("USA", 1, "4155550123")})},
      {"senderId", kSenderId},
      {"senderType", "PERSON"},
      {"firstName", "Alex"},
      {"lastName", "Morgan"},
      {"kycStatus", "APPROVED"},
      {"customerId", "cus-northwind"},
      {"customerName", "Northwind Credit Union"},
      {"customerFundingSource", "ACCOUNTFUNDING"},
  };
  data.policies = {"TERMS_OF_SERVICE", "PRIVACY_POLICY", "E_SIGN_CONSENT"};
  // There are four funding cards, each with a masked number and an expiry in "MMYY" form.
  data.senderAccounts = {
      fundingCard("sa-3001", "Everyday debit", fundingCardFields("Visa", "************4242", "1230")),
      fundingCard("sa-3002", "Travel card", fundingCardFields("Mastercard", "************5454", "0931")),
      fundingCard("sa-3003", "Savings debit", fundingCardFields("Maestro", "************0005", "0532")),
      fundingCard("sa-3004", "Old debit", fundingCardFields("Visa", "************1117", "0321")),
  };

  // There are five recipients. Each account uses the recipient's own country and that country's
  // currency. The first recipient's extra SECOND_LAST_NAME is placed before the phone. The wallet
  // account's provider code, PH010198, is one of the walletProviders codes.
  data.recipients = {
      recipient("rcp-1001", "María", "López", "MEX", phoneField("MEX", 52, "3312345678"),
                {bankAccount("acc-1101", "MEX", "MXN", "BBVA_MX", "BBVA México", "012180015012345678", std::nullopt),
                 account("acc-1102", "CASH_PICKUP", "MEX", "MXN", {}, "7700120045"),
                 account("acc-1103", "PUSH_TO_CARD", "MEX", "MXN", cardField("Visa", "************1881"))},
                {textField("SECOND_LAST_NAME", "Second last name", "García")}),
      recipient("rcp-1002", "José", "Pérez", "GTM", phoneField("GTM", 502, "55123456"),
                {account("acc-1201", "CASH_PICKUP", "GTM", "GTQ", {}, "7700230081"),
                 bankAccount("acc-1202", "GTM", "GTQ", "BI_GT", "Banco Industrial", "0450012345", "C")}),
      recipient("rcp-1003", "Camila", "Rodríguez", "COL", phoneField("COL", 57, "3001234567"),
                {bankAccount("acc-1301", "COL", "COP", "BANCOLOMBIA", "Bancolombia", "24512345678", "P")}),
      recipient("rcp-1004", "Juan", "Dela Cruz", "PHL", phoneField("PHL", 63, "9171234567"),
                {account("acc-1401", "MOBILE_WALLET", "PHL", "PHP",
                         {choiceField("MOBILE_WALLET_PROVIDER", "Wallet provider", "PH010198", "GCash"),
                          phoneField("PHL", 63, "9171234567")}),
                 bankAccount("acc-1402", "PHL", "PHP", "BDO_PH", "BDO Unibank", "001230045678", "P")}),
      recipient("rcp-1005", "Priya", "Sharma", "IND", phoneField("IND", 91, "9812345678"),
                {bankAccount("acc-1501", "IND", "INR", "HDFC_IN", "HDFC Bank", "50100123456789", "P",
                             {textField("IFSC", "IFSC", "HDFC0001234")})}),
  };

  // Banks are listed per country. Each entry is a code and name pair plus a copy of the name in
  // lower case with accents removed. Every bank code used by a recipient's bank account appears in
  // its country's list here.
  data.banks = {
      {"MEX",
       {{{"BBVA_MX", "BBVA México"}, "bbva mexico"},
        {{"BANORTE", "Banorte"}, "banorte"},
        {{"SANTANDER_MX", "Santander México"}, "santander mexico"},
        {{"AZTECA", "Banco Azteca"}, "banco azteca"}}},
      {"GTM",
       {{{"BI_GT", "Banco Industrial"}, "banco industrial"},
        {{"BANRURAL", "Banrural"}, "banrural"},
        {{"BAM", "Banco Agromercantil"}, "banco agromercantil"}}},
      {"COL",
       {{{"BANCOLOMBIA", "Bancolombia"}, "bancolombia"},
        {{"DAVIVIENDA", "Davivienda"}, "davivienda"},
        {{"BOGOTA", "Banco de Bogotá"}, "banco de bogota"}}},
      {"PHL",
       {{{"BDO_PH", "BDO Unibank"}, "bdo unibank"},
        {{"BPI", "Bank of the Philippine Islands"}, "bank of the philippine islands"},
        {{"METROBANK", "Metrobank"}, "metrobank"}}},
      {"IND",
       {{{"HDFC_IN", "HDFC Bank"}, "hdfc bank"},
        {{"SBI", "State Bank of India"}, "state bank of india"},
        {{"ICICI", "ICICI Bank"}, "icici bank"}}},
  };
  // Each row is a country, one region as a code and name pair, and that region's cities. A country
  // can span several rows, as MEX does with three.
  data.pickupRegions = {
      {"MEX", {"JAL", "Jalisco"}, {{"GDL", "Guadalajara"}, {"ZAP", "Zapopan"}}},
      {"MEX", {"CMX", "Ciudad de México"}, {{"CUH", "Cuauhtémoc"}, {"COY", "Coyoacán"}}},
      {"MEX", {"NLE", "Nuevo León"}, {{"MTY", "Monterrey"}}},
      {"GTM", {"GUA", "Guatemala"}, {{"GTC", "Guatemala City"}, {"MIX", "Mixco"}}},
      {"GTM", {"QUE", "Quetzaltenango"}, {{"XEL", "Quetzaltenango"}}},
      {"COL", {"ANT", "Antioquia"}, {{"MDE", "Medellín"}}},
      {"COL", {"DC", "Bogotá D.C."}, {{"BOG", "Bogotá"}}},
      {"PHL", {"NCR", "Metro Manila"}, {{"MNL", "Manila"}, {"QZN", "Quezon City"}}},
      {"PHL", {"CEB", "Cebu"}, {{"CEB", "Cebu City"}}},
  };
  // Cash-pickup payers are listed per country as code and name pairs.
  data.payers = {
      {"MEX", {{"ELEKTRA", "Elektra"}, {"OXXO", "OXXO"}, {"BANCOPPEL", "BanCoppel"}}},
      {"GTM", {{"BI_GT", "Banco Industrial"}, {"BANRURAL", "Banrural"}}},
      {"COL", {{"EFECTY", "Efecty"}, {"SUPERGIROS", "SuperGIROS"}}},
      {"PHL", {{"CEBUANA", "Cebuana Lhuillier"}, {"MLHUILLIER", "M Lhuillier"}, {"PALAWAN", "Palawan Express"}}},
  };
  // These codes include the SALARY value that transfer() writes into every seeded transfer.
  data.sourcesOfFunds = {{"SALARY", "Salary"}, {"SAVINGS", "Savings"}, {"BUSINESS_INCOME", "Business income"}, {"GIFT", "Gift"}};
  // FAMILY_SUPPORT here is the purpose that every seeded transfer carries.
  data.remittancePurposes = {{"FAMILY_SUPPORT", "Family support"},
                             {"EDUCATION", "Education"},
                             {"MEDICAL", "Medical expenses"},
                             {"HOUSING", "Rent or mortgage"}};
  // Wallet providers are code and name pairs; PH010198 is the one the seeded wallet account uses.
  data.walletProviders = {{"PH010198", "GCash"}, {"PH010197", "Maya"}, {"PH010199", "DCPay"}};

  // The seeds are listed newest id first. Each names a recipient and one of that recipient's
  // accounts with the same method, country and currency; trf-5005, for example, uses rcp-1004's
  // MOBILE_WALLET account acc-1401. Only the Initiated and Pending rows can be canceled. The
  // cash-pickup row adds payer and city values that match the GTM payer and pickup city names
  // listed above.
  const std::vector<TransferSeed> transfers = {
      {"trf-5006", "TVR-58210436", "Pending", true, "2026-05-14T16:42:09.318204+0000", "05/14/2026", "rcp-1002",
       "acc-1201", "GTM", "GTQ", "CASH_PICKUP", 15000,
       {{{"type", "DROPDOWN"}, {"id", "PAYER"}, {"name", "Payer"}, {"value", "Banco Industrial"}},
        {{"type", "DROPDOWN"}, {"id", "PAYER_CITY"}, {"name", "City"}, {"value", "Guatemala City"}}}},
      {"trf-5005", "TVR-58207719", "Initiated", true, "2026-05-14T09:05:51.774120+0000", "05/14/2026", "rcp-1004",
       "acc-1401", "PHL", "PHP", "MOBILE_WALLET", 7500, {}},
      {"trf-5004", "TVR-58190112", "Complete", false, "2026-05-10T18:20:33.104577+0000", "05/10/2026", "rcp-1001",
       "acc-1101", "MEX", "MXN", "BANK_ACCOUNT", 20000, {}},
      {"trf-5003", "TVR-58171985", "Failed", false, "2026-05-06T12:11:02.552310+0000", "05/7/2026", "rcp-1003",
       "acc-1301", "COL", "COP", "BANK_ACCOUNT", 30000, {}},
      {"trf-5002", "TVR-58150440", "Refunded", false, "2026-04-29T10:47:15.900031+0000", "05/1/2026", "rcp-1005",
       "acc-1501", "IND", "INR", "BANK_ACCOUNT", 50000, {}},
      {"trf-5001", "TVR-58132207", "Canceled", false, "2026-04-21T20:03:44.210966+0000", "04/21/2026", "rcp-1001",
       "acc-1103", "MEX", "MXN", "PUSH_TO_CARD", 12000, {}},
      {"trf-5000", "TVR-58101154", "Complete", false, "2026-03-17T15:26:08.641302+0000", "03/17/2026", "rcp-1002",
       "acc-1202", "GTM", "GTQ", "BANK_ACCOUNT", 25000, {}},
  };
  // The transfers are built after the catalogue, the sender and the recipients, because transfer()
  // passes the data filled in so far to transferRecord.
  for (const auto& seed : transfers) data.transfers.push_back(transfer(data, seed));
  // The open transfers move on within minutes, so a session that stays a while sees it.
  data.transferProgress = {
      {"trf-5006", {{0, "Pending", true}, {900, "Complete", false}}},
      {"trf-5005", {{0, "Initiated", true}, {120, "Pending", true}, {900, "Complete", false}}},
  };
  // A submitted transfer: taken, then paid out within half a minute.
  data.submittedTransferProgress = {{0, "Initiated", true}, {10, "Pending", true}, {30, "Complete", false}};
  // A single host client is registered, built from the sandbox client constants.
  data.hostClients = {{kSandboxClientId, kSandboxClientSecret}};
  return data;
}

}  // namespace tivaro::sandbox
