/*
 * Tests the Transfer record and its display helpers. Decoding requires only transferId and reads
 * every nested record strictly, so one bad value fails the whole transfer. Encoding writes back
 * each present key except requestId. fullTransfer builds a document with every nested part, and
 * decode and encode wrap the platform calls. Later tests check the location text built from payer
 * fields, the two detail rows, recipient rows with a country shown by name, and summary rows whose
 * dates follow the configured language, each inside a ConfigurationScope.
 */
#include "model/transfer.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <type_traits>

#include "model/loggable_model.hpp"
#include "platform/text/locale.hpp"
#include "support/configuration_scope.hpp"

namespace tivaro {
namespace {

using nlohmann::json;

static_assert(LoggableModel<Transfer>);
// Because Transfer cannot be copy-constructed, the response test decodes it into a shared_ptr.
static_assert(!std::is_copy_constructible_v<Transfer>, "shared by reference, never copied");

// Amounts here are plain integers next to currencies with two decimal places, and the round-trip
// test reads receiveAmount back as exactly 172500.
const json kQuote = json::parse(R"({
  "sourceCurrencyIso3Code": "USD", "destinationCountryISO3Code": "MEX", "destinationCurrencyISO3Code": "MXN",
  "sendAmount": {"value": 10000, "currency": {"name": "US Dollar", "iso3Code": "USD", "symbol": "$", "decimalPlaces": 2}},
  "receiveAmount": {"value": 172500, "currency": {"name": "Peso", "iso3Code": "MXN", "symbol": "$", "decimalPlaces": 2}},
  "rate": 17.25, "adjustments": [],
  "totalCost": {"value": 10299, "currency": {"name": "US Dollar", "iso3Code": "USD", "symbol": "$", "decimalPlaces": 2}},
  "disclosures": [], "deliverySLA": {"id": "INSTANT", "name": "Instant"}, "transferMethod": "CASH_PICKUP"})");

// The createdAt and dateAvailable texts are the patterns the summary test reformats. The first
// field, PAYER, drives the location row's "Banco Uno\n". The last field, NOTE, has no value and
// must decode as absent.
json fullTransfer() {
  json transfer = json::parse(R"({
    "transferId": "t1", "confirmationNumber": "C-77", "createdAt": "2024-03-05T14:07:09.123456+0000",
    "dateAvailable": "03/7/2024",
    "senderDetails": {"fields": [], "senderId": "s1", "senderType": "INDIVIDUAL", "customerFundingSource": "PREFUNDING"},
    "recipientDetails": {"fields": [{"type": "TEXT", "id": "ADDRESS_COUNTRY", "name": "Country", "value": "GTM"}],
                         "senderId": "s1", "recipientId": "r1", "recipientType": "INDIVIDUAL",
                         "firstName": "Ana", "lastName": "Ruiz"},
    "recipientAccountDetails": {"recipientAccountId": "ra1", "transferMethod": "CASH_PICKUP", "fields": []},
    "customer": {"name": "Bank", "website": "https://bank.example"},
    "disclaimers": ["d1", "d2"],
    "fields": [{"type": "TEXT", "id": "PAYER", "name": "Payer", "value": "Banco Uno"},
               {"type": "INT", "id": "SOURCE_OF_FUNDS", "value": 3},
               {"type": "TEXT", "id": "NOTE"}],
    "status": "Pending", "sendAmount": 100.5, "receiveAmount": 1725,
    "destinationCurrency": {"name": "Peso", "iso3Code": "MXN", "symbol": "$", "decimalPlaces": 2, "roundDirection": "UP"},
    "canCancel": true})");
  // The quote is attached after parsing, so kQuote is kept apart from the literal.
  transfer["quote"] = kQuote;
  return transfer;
}

platform::JsonResult<Transfer> decode(const json& value) { return platform::decodeJson<Transfer>(value); }

json encode(const Transfer& transfer) { return *platform::encodeJson(transfer); }

TEST(Transfer, OnlyTheTransferIdIsRequired) {
  // A null canCancel reads as absent.
  auto bare = decode(json::parse(R"({"transferId": "t1", "canCancel": null, "requestId": "body"})"));
  ASSERT_TRUE(bare) << bare.error().message();
  EXPECT_EQ(bare->transferId, "t1");
  EXPECT_EQ(bare->requestId, std::nullopt);  // never read from the body
  EXPECT_EQ(bare->canCancel, std::nullopt);
  EXPECT_EQ(bare->quote, std::nullopt);
  EXPECT_EQ(bare->fields, std::nullopt);
  // Only transferId is written back, because absent optional members produce no keys.
  EXPECT_EQ(encode(*bare), json::parse(R"({"transferId": "t1"})"));

  // An empty object and a null transferId both fail, since transferId is the one required key.
  EXPECT_FALSE(decode(json::object()));
  EXPECT_FALSE(decode(json::parse(R"({"transferId": null})")));

  // status accepts a text beyond those in the full document, and an integer sendAmount reads as a
  // double.
  auto odd = decode(json::parse(R"({"transferId": "t1", "status": "OnHold", "sendAmount": 100})"));
  ASSERT_TRUE(odd);
  EXPECT_EQ(odd->status, "OnHold");
  EXPECT_EQ(odd->sendAmount, 100.0);
}

TEST(Transfer, ANestedFailureFailsTheWholeTransfer) {
  ASSERT_TRUE(decode(fullTransfer())) << decode(fullTransfer()).error().message();
  // Each case breaks one value in an otherwise valid document. The assertion above proves the
  // unbroken document decodes, so each failure in the loop comes from that single change.
  const std::pair<const char*, std::function<void(json&)>> cases[] = {
      {"funding source outside its list", [](json& t) { t["senderDetails"]["customerFundingSource"] = "prefunding"; }},
      {"recipient without last name", [](json& t) { t["recipientDetails"].erase("lastName"); }},
      {"recipient field without value", [](json& t) { t["recipientDetails"]["fields"][0].erase("value"); }},
      {"currency without round direction", [](json& t) { t["destinationCurrency"].erase("roundDirection"); }},
      {"currency places as text", [](json& t) { t["destinationCurrency"]["decimalPlaces"] = "2"; }},
      {"quote without rate", [](json& t) { t["quote"].erase("rate"); }},
      {"account without fields", [](json& t) { t["recipientAccountDetails"].erase("fields"); }},
      {"field without type", [](json& t) { t["fields"][0].erase("type"); }},
      {"field without id", [](json& t) { t["fields"][1].erase("id"); }},
      {"send amount as text", [](json& t) { t["sendAmount"] = "100"; }},
      {"cancel flag as number", [](json& t) { t["canCancel"] = 1; }},
      {"disclaimer not text", [](json& t) { t["disclaimers"][1] = 2; }},
      {"customer name as number", [](json& t) { t["customer"]["name"] = 1; }},
      {"fields as object", [](json& t) { t["fields"] = json::object(); }},
  };
  for (const auto& [name, breakIt] : cases) {
    // A fresh copy for each case keeps one mutation from leaking into the next.
    json transfer = fullTransfer();
    breakIt(transfer);
    EXPECT_FALSE(decode(transfer)) << name;
  }
}

TEST(Transfer, EncodingRoundTrips) {
  auto transfer = decode(fullTransfer());
  ASSERT_TRUE(transfer);
  transfer->requestId = "r1";
  const json written = encode(*transfer);
  // A requestId set in memory is still left out of the encoding.
  EXPECT_FALSE(written.contains("requestId"));
  EXPECT_EQ(written, fullTransfer());  // every present key back, nothing added

  // Decoding the written JSON and encoding it again must be stable. Typed values, such as the
  // funding enumeration and a field without a value, must survive.
  auto again = decode(written);
  ASSERT_TRUE(again) << again.error().message();
  EXPECT_EQ(encode(*again), written);
  EXPECT_EQ(again->quote->receiveAmount.value, 172500);
  EXPECT_EQ(again->senderDetails->customerFundingSource, SenderDetails::CustomerFundingSource::prefunding);
  EXPECT_EQ(again->fields->at(2).value, std::nullopt);
  EXPECT_EQ(again->customer->addressCity, std::nullopt);
  EXPECT_EQ(again->sendAmount, 100.5);

  // An empty field list stays an empty list, not an absent one.
  auto empty = decode(json::parse(R"({"transferId": "t1", "fields": [], "customer": {}})"));
  ASSERT_TRUE(empty);
  // An empty customer object stays present, like the empty field list.
  EXPECT_EQ(encode(*empty), json::parse(R"({"transferId": "t1", "fields": [], "customer": {}})"));
}

TEST(Transfer, ResponsesGetTheRequestIdOfTheResponse) {
  // decodeResponse takes the request id as a separate argument and stores it in the decoded
  // transfer, since the body's own requestId is not read.
  auto shared = decodeResponse<std::shared_ptr<Transfer>>(R"({"transferId": "t1"})", std::string("req-9"));
  ASSERT_TRUE(shared);
  EXPECT_EQ((*shared)->requestId, "req-9");
}

Transfer withFields(std::optional<std::vector<Transfer::TransferAdditionalField>> fields) {
  Transfer transfer;
  transfer.transferId = "t1";
  transfer.fields = std::move(fields);
  return transfer;
}

// A transfer field takes four values, and its value may be absent, which the location cases rely
// on.
Transfer::TransferAdditionalField transferField(std::string id, std::optional<DynamicFieldValue> value) {
  return {"TEXT", std::move(id), std::nullopt, std::move(value)};
}

Transfer::TransferAdditionalField textField(std::string id, std::string value) {
  return transferField(std::move(id), DynamicFieldValue::string(std::move(value)));
}

// With no field list the text is empty. A list holding only SOURCE_OF_FUNDS and
// REMITTANCE_PURPOSE, or nothing, gives the partner-location text. Any other id switches to payer
// lines in the order PAYER_LOCATION, PAYER, PAYER_CITY, PAYER_STATE_PROVINCE, each ending in a
// newline. Only the first field with each id counts. Empty or missing values add nothing, numbers
// show their digits, and ids match case-sensitively.
TEST(Transfer, LocationText) {
  testing::ConfigurationScope configuration;
  const std::string anyPartner = "Any Zevevadar partner location";
  struct Case {
    const char* name;
    std::optional<std::vector<Transfer::TransferAdditionalField>> fields;
    std::string expected;
  };
  const Case cases[] = {
      {"no field list", std::nullopt, ""},
      {"empty field list", std::vector<Transfer::TransferAdditionalField>{}, anyPartner},
      {"only funds and purpose",
       std::vector{textField("SOURCE_OF_FUNDS", "Salary"), textField("REMITTANCE_PURPOSE", "Gift")}, anyPartner},
      {"another id switches to the payer lines",
       std::vector{textField("SOURCE_OF_FUNDS", "Salary"), textField("NOTE", "x")}, ""},
      {"payer and city in either order", std::vector{textField("PAYER_CITY", "Lima"), textField("PAYER", "Banco Uno")},
       "Banco Uno\nLima\n"},
      {"all four lines in their order",
       std::vector{textField("PAYER_STATE_PROVINCE", "LI"), textField("PAYER_CITY", "Lima"),
                   textField("PAYER", "Banco Uno"), textField("PAYER_LOCATION", "Av. 1")},
       "Av. 1\nBanco Uno\nLima\nLI\n"},
      {"empty payer adds nothing", std::vector{textField("PAYER", ""), textField("PAYER_CITY", "Lima")}, "Lima\n"},
      {"only the first payer", std::vector{textField("PAYER", "Uno"), textField("PAYER", "Dos")}, "Uno\n"},
      {"payer without value", std::vector{transferField("PAYER", std::nullopt), textField("PAYER_CITY", "Lima")},
       "Lima\n"},
      {"first payer without value hides the second",
       std::vector{transferField("PAYER", std::nullopt), textField("PAYER", "Dos")}, ""},
      {"ids are case-sensitive", std::vector{textField("payer", "Uno")}, ""},
      {"a number shows its digits", std::vector{transferField("PAYER_CITY", DynamicFieldValue::integer(42))}, "42\n"},
  };
  for (const auto& c : cases) {
    const Transfer transfer = withFields(c.fields);
    EXPECT_EQ(transfer.locationText(), c.expected) << c.name;
    const auto rows = transfer.transferDetailFields();
    ASSERT_EQ(rows.size(), 2u);
    // The second detail row must show the same text as locationText for every case.
    EXPECT_EQ(rows[1].valueText(), c.expected) << c.name;
  }
  // Switching the configuration to Spanish changes the partner-location text.
  configuration->setIsSpanish(true);
  EXPECT_EQ(withFields(std::vector<Transfer::TransferAdditionalField>{}).locationText(),
            "Cualquier punto asociado de Zevevadar");
}

TEST(Transfer, DetailFieldsRows) {
  testing::ConfigurationScope configuration;
  Transfer bare = withFields(std::nullopt);
  auto rows = bare.transferDetailFields();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].type, "METHOD");
  EXPECT_EQ(rows[0].id, "METHOD");
  EXPECT_EQ(rows[0].name, "Delivery method");
  EXPECT_EQ(rows[0].valueText(), "");
  EXPECT_EQ(rows[0].displayValue, std::nullopt);
  // The location row's type and id differ in case, "Location" against "LOCATION".
  EXPECT_EQ(rows[1].type, "Location");
  EXPECT_EQ(rows[1].id, "LOCATION");
  EXPECT_EQ(rows[1].name, "Location");
  EXPECT_EQ(rows[1].valueText(), "");

  auto withQuote = decode(fullTransfer());
  ASSERT_TRUE(withQuote);
  rows = withQuote->transferDetailFields();
  // The quote's CASH_PICKUP method is shown as "Cash pickup", and the PAYER field alone gives the
  // location "Banco Uno\n".
  EXPECT_EQ(rows[0].valueText(), "Cash pickup");
  EXPECT_EQ(rows[1].valueText(), "Banco Uno\n");
}

TEST(Transfer, RecipientDisplayFields) {
  testing::ConfigurationScope configuration;
  const auto field = [](std::string id, std::optional<std::string> name, std::string value) {
    return AdditionalField{"TEXT", std::move(id), std::move(name), DynamicFieldValue::string(std::move(value)),
                           std::string("shown")};
  };
  Transfer transfer = withFields(std::nullopt);
  // A transfer without recipient details gives no rows.
  EXPECT_TRUE(transfer.recipientDisplayFields().empty());

  transfer.recipientDetails = RecipientDetails{{field("A", "First", "a"), field("ADDRESS_COUNTRY", "Country", "MEX"),
                                                field("B", std::nullopt, "b"), field("C2", "Country", "GTM")},
                                               "s1", "r1", "INDIVIDUAL", "Ana", "Ruiz"};
  // Fields named exactly "Country" move after the others, keeping their order among themselves, so
  // A and B come first. The ADDRESS_COUNTRY value MEX is shown as the country's name, while
  // keeping its caption and display value. C2's GTM stays as written.
  auto rows = transfer.recipientDisplayFields();
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].id, "A");
  EXPECT_EQ(rows[1].id, "B");
  EXPECT_EQ(rows[2].id, "ADDRESS_COUNTRY");
  EXPECT_EQ(rows[2].valueText(), "Mexico");
  EXPECT_EQ(rows[2].name, "Country");
  EXPECT_EQ(rows[2].displayValue, "shown");
  EXPECT_EQ(rows[3].id, "C2");
  EXPECT_EQ(rows[3].valueText(), "GTM");
  // The transfer itself is left as it was.
  EXPECT_EQ(transfer.recipientDetails->fields[1].valueText(), "MEX");

  configuration->setIsSpanish(true);
  EXPECT_EQ(transfer.recipientDisplayFields()[2].valueText(), "México");
  transfer.recipientDetails->fields = {field("X", "Country", "XXX"), field("Y", "country", "MEX")};
  // "country" in lowercase is not moved, so Y stays in front and X moves behind it.
  rows = transfer.recipientDisplayFields();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].id, "Y");  // the caption is matched exactly
  EXPECT_EQ(rows[1].valueText(), "XXX");
  transfer.recipientDetails->fields = {field("A", "First", "a")};
  EXPECT_EQ(transfer.recipientDisplayFields().size(), 1u);
}

TEST(Transfer, SummaryRowsAndDates) {
  testing::ConfigurationScope configuration;
  // The en_US locale and the UTC zone fix the formatting, so the 14:07 UTC creation time stays on
  // March 5.
  platform::ScopedLocale device("en_US", "UTC");
  configuration->setDateFormat(TivaroDateFormats::fullDate);

  Transfer bare = withFields(std::nullopt);
  // Without values the three rows still appear, in the same order, with empty texts.
  EXPECT_EQ(bare.summaryRows(), (std::vector<TransferDetails>{
                                    {"Confirmation number", ""}, {"Transfer date", ""}, {"Date available", ""}}));

  auto transfer = decode(fullTransfer());
  ASSERT_TRUE(transfer);
  // Under fullDate the creation time becomes "Mar 05, 2024". The English date-available pattern
  // reads "03/7/2024" month first, giving "Mar 07, 2024".
  EXPECT_EQ(transfer->summaryRows(), (std::vector<TransferDetails>{{"Confirmation number", "C-77"},
                                                                   {"Transfer date", "Mar 05, 2024"},
                                                                   {"Date available", "Mar 07, 2024"}}));
  // Texts that do not follow the expected pattern are shown as received.
  transfer->createdAt = "2024-03-05T14:07:09Z";
  transfer->dateAvailable = "2024-03-07";
  EXPECT_EQ(transfer->summaryRows()[1].value, "2024-03-05T14:07:09Z");
  EXPECT_EQ(transfer->summaryRows()[2].value, "2024-03-07");
  EXPECT_EQ(transfer->dateAvailableText(), "2024-03-07");

  // The date-available pattern follows the selected language.
  configuration->setIsSpanish(true);
  transfer->dateAvailable = "7/03/2024";
  // The Spanish pattern reads "7/03/2024" day first and gives the same date.
  EXPECT_EQ(transfer->dateAvailableText(), "Mar 07, 2024");
  // The row captions also follow the language setting.
  EXPECT_EQ(transfer->summaryRows()[0].key, "Número de confirmación");
}

}  // namespace
}  // namespace tivaro
