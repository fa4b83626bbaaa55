/*
 * Exercises the transfer quote record. Decoding is strict: every required key, nested record and
 * JSON type must be present and right. Encoding leaves out absent optionals and round-trips a full
 * body. Text helpers turn minor-unit amounts, the rate, fee, delivery speed, country and method
 * into display strings. They read separators from the process locale set by ScopedLocale and
 * choose English or Spanish words from the configuration's language flag, set through
 * ConfigurationScope. receiptRows gathers these texts into ordered key and value rows, and
 * formatDecimal is the grouped fixed-digit formatter beneath some of them.
 */
#include "model/quote.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "model/loggable_model.hpp"
#include "platform/text/locale.hpp"
#include "support/configuration_scope.hpp"

namespace tivaro {
namespace {

using nlohmann::json;
using platform::decodeJson;

static_assert(LoggableModel<Quote>);

// Builds a fresh full body on each call so every case mutates its own copy. Amounts are in minor
// units: 10000 with two decimal places means 100.00.
json quoteJson() {
  return json::parse(R"({
    "sourceCurrencyIso3Code": "USD", "destinationCountryISO3Code": "MEX", "destinationCurrencyISO3Code": "MXN",
    "sendAmount": {"value": 10000, "currency": {"name": "US Dollar", "iso3Code": "USD", "symbol": "$", "decimalPlaces": 2}},
    "receiveAmount": {"value": 172500, "currency": {"name": "Peso", "iso3Code": "MXN", "symbol": "$", "decimalPlaces": 2}},
    "rate": 17.25,
    "adjustments": [{"label": "Fee", "amount": {"value": 299, "currency": {"name": "US Dollar", "iso3Code": "USD", "symbol": "$", "decimalPlaces": 2}}}],
    "totalCost": {"value": 10299, "currency": {"name": "US Dollar", "iso3Code": "USD", "symbol": "$", "decimalPlaces": 2}},
    "disclosures": [{"dummy": "d"}],
    "deliverySLA": {"id": "INSTANT", "name": "Instant"},
    "quoteHistoryId": "qh1",
    "transferMethod": "BANK_ACCOUNT"})");
}

// Records a test failure instead of aborting, and returns a default Quote on failure so the
// caller's later checks still run.
Quote quoteOf(const json& value) {
  auto quote = decodeJson<Quote>(value);
  EXPECT_TRUE(quote) << quote.error().message();
  return quote ? std::move(quote).value() : Quote{};
}

// The currency code serves as both name and code. The value is in minor units of the given number
// of places.
Amount amount(double value, int places, const char* code = "USD", const char* symbol = "$") {
  return {value, Currency{code, code, symbol, places}};
}

TEST(Quote, DecodesStrictly) {
  const Quote quote = quoteOf(quoteJson());
  EXPECT_EQ(quote.sendAmount.value, 10000);
  EXPECT_EQ(quote.receiveAmount.currency.iso3Code, "MXN");
  EXPECT_EQ(quote.rate, 17.25);
  EXPECT_EQ(quote.adjustments.at(0).amount.value, 299);
  EXPECT_EQ(quote.deliverySLA.id, "INSTANT");
  EXPECT_EQ(quote.quoteHistoryId, "qh1");
  // The body has no requestId key, so it decodes to none.
  EXPECT_EQ(quote.requestId, std::nullopt);

  // Every required key, missing or null, fails the quote; so does a failing nested record.
  for (const char* key : {"sourceCurrencyIso3Code", "destinationCountryISO3Code", "destinationCurrencyISO3Code",
                          "sendAmount", "receiveAmount", "rate", "adjustments", "totalCost", "disclosures",
                          "deliverySLA", "transferMethod"}) {
    // A removed key and an explicit null must each fail, so every required key is tried twice on
    // separate copies.
    json missing = quoteJson();
    missing.erase(key);
    EXPECT_FALSE(decodeJson<Quote>(missing)) << key;
    json null = quoteJson();
    null[key] = nullptr;
    EXPECT_FALSE(decodeJson<Quote>(null)) << key;
  }
  // Each entry breaks one nested or typed detail while everything else stays valid: an unknown
  // disclosure shape, a missing currency, a number sent as text, a missing label or name, or an
  // optional history id of the wrong type.
  const std::function<void(json&)> broken[] = {
      [](json& q) { q["disclosures"] = json::parse(R"([{"text": "d"}])"); },
      [](json& q) { q["sendAmount"].erase("currency"); },
      [](json& q) { q["totalCost"]["currency"]["decimalPlaces"] = "2"; },
      [](json& q) { q["adjustments"][0].erase("label"); },
      [](json& q) { q["deliverySLA"].erase("name"); },
      [](json& q) { q["rate"] = "17.25"; },
      [](json& q) { q["quoteHistoryId"] = 5; },
  };
  for (std::size_t i = 0; i < std::size(broken); ++i) {
    json q = quoteJson();
    broken[i](q);
    EXPECT_FALSE(decodeJson<Quote>(q)) << "case " << i;
  }

  // Empty lists satisfy required list keys; only absence or null fails them.
  json empty = quoteJson();
  empty["adjustments"] = json::array();
  empty["disclosures"] = json::array();
  empty["rate"] = 17;  // an integral number is a decimal too
  EXPECT_TRUE(decodeJson<Quote>(empty));
}

TEST(Quote, AbsentOptionalsAreNotWrittenAndEncodingRoundTrips) {
  // Both a missing key and a null one must decode to none and must be left out when encoding.
  for (bool asNull : {false, true}) {
    json value = quoteJson();
    value.erase("quoteHistoryId");
    if (asNull) {
      value["quoteHistoryId"] = nullptr;
      value["requestId"] = nullptr;
    }
    const Quote quote = quoteOf(value);
    EXPECT_EQ(quote.quoteHistoryId, std::nullopt);
    const json written = *platform::encodeJson(quote);
    EXPECT_FALSE(written.contains("quoteHistoryId"));
    EXPECT_FALSE(written.contains("requestId"));
  }
  json full = quoteJson();
  full["requestId"] = "r1";
  const json written = *platform::encodeJson(quoteOf(full));
  // With every optional present, encoding reproduces the input body exactly. A second decode and
  // encode yields the same JSON, so the encoding is stable.
  EXPECT_EQ(written, full);
  EXPECT_EQ(*platform::encodeJson(quoteOf(written)), full);
}

TEST(Quote, AmountsInMajorUnitsFollowTheCurrentLocaleWithoutGrouping) {
  struct Case {
    const char* locale;
    double value;
    int places;
    const char* expected;
  };
  // For example, 12345 at two places is 123.45 and 5 is 0.05, while at three places 12345 is
  // 12.345. Even 12345.67 gets no thousands separator; de_DE only swaps the decimal mark to a
  // comma.
  const Case cases[] = {
      {"en_US", 12345, 2, "123.45"},    {"en_US", 1234567, 2, "12345.67"}, {"en_US", 1500, 0, "1500"},
      {"en_US", 5, 2, "0.05"},          {"en_US", 12345, 3, "12.345"},     {"en_US", -250, 2, "-2.50"},
      {"de_DE", 1234567, 2, "12345,67"}, {"es_MX", 1234567, 2, "12345.67"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.locale) + " " + c.expected);
    platform::ScopedLocale locale(c.locale);
    Quote quote;
    quote.sendAmount = amount(c.value, c.places);
    quote.receiveAmount = amount(c.value, c.places, "MXN", "MX$");
    quote.destinationCurrencyISO3Code = "MXN";
    EXPECT_EQ(quote.formattedSendAmount(), c.expected);
    // The two flags act independently: the first prefixes the receive currency's symbol, the
    // second appends a space and the destination code.
    EXPECT_EQ(quote.formattedReceiveAmount(false, false), c.expected);
    EXPECT_EQ(quote.formattedReceiveAmount(true, false), std::string("MX$") + c.expected);
    EXPECT_EQ(quote.formattedReceiveAmount(false, true), std::string(c.expected) + " MXN");
    EXPECT_EQ(quote.formattedReceiveAmount(true, true), std::string("MX$") + c.expected + " MXN");
  }
}

TEST(Quote, RateAndFeeTexts) {
  platform::ScopedLocale locale("en_US");
  Quote quote = quoteOf(quoteJson());
  quote.sourceCurrencyIso3Code = "EUR";  // the rate line says "$1 USD" whatever the source
  // The rate always shows four fixed digits and is grouped. 17.25 becomes 17.2500, and 1234.56789
  // rounds to 1,234.5679.
  EXPECT_EQ(quote.exchangeRateText(), "$1 USD = $17.2500 MXN");
  quote.rate = 1234.56789;
  EXPECT_EQ(quote.exchangeRateText(), "$1 USD = $1,234.5679 MXN");

  quote.sourceCurrencyIso3Code = "USD";
  // The fee comes from the first adjustment: 299 at two places is 2.99. The flag wraps it in the
  // symbol and the source code.
  EXPECT_EQ(quote.feeText(false), "2.99");
  EXPECT_EQ(quote.feeText(true), "$2.99 USD");
  quote.adjustments.at(0).amount = amount(-299, 2);
  EXPECT_EQ(quote.feeText(false), "-2.99");
  // A negative fee keeps its minus sign after the symbol.
  EXPECT_EQ(quote.feeText(true), "$-2.99 USD");
  quote.adjustments.at(0).amount = amount(123456, 3);  // the fee's own places, grouped
  EXPECT_EQ(quote.feeText(false), "123.456");
  quote.adjustments.at(0).amount = amount(123456789, 2);
  EXPECT_EQ(quote.feeText(false), "1,234,567.89");
  quote.adjustments.clear();
  // With no adjustments the fee is 0.00, and the flag adds no symbol or code.
  EXPECT_EQ(quote.feeText(false), "0.00");
  EXPECT_EQ(quote.feeText(true), "0.00");

  // A second ScopedLocale switches to comma decimals for the rest of the test.
  platform::ScopedLocale comma("de_DE");
  quote.rate = 17.25;
  EXPECT_EQ(quote.exchangeRateText(), "$1 USD = $17,2500 MXN");
}

TEST(Quote, DeliveryTimeText) {
  testing::ConfigurationScope configuration;
  struct Case {
    const char* id;
    const char* expected;
  };
  const Case cases[] = {
      {"INSTANT", "a few seconds"},
      {"TEN_MINUTES", "10 minutes"},
      {"THIRTY_MINUTES", "30 minutes"},
      {"SAME_BUSINESS_DAY", "the same business day"},
      {"NEXT_BUSINESS_DAY", "1 business day"},
      {"TWO_BUSINESS_DAYS", "1 to 2 business days"},
      {"FIVE_BUSINESS_DAYS", "1 to 5 business days"},
      {"THIRTY_MINUTES_TO_TWO_BUSINESS_DAYS", "30 minutes to 2 business days"},
      {"instant", ""},
      {"TWO_DAYS", ""},
      {"", ""},
  };
  // Only exact upper-case ids have a text; any other id, lower-case variants included, gives an
  // empty string.
  Quote quote;
  for (const auto& c : cases) {
    quote.deliverySLA.id = c.id;
    EXPECT_EQ(quote.deliveryTimeText(), c.expected) << c.id;
  }
  // Setting the language flag switches the delivery texts to Spanish.
  configuration->setIsSpanish(true);
  quote.deliverySLA.id = "INSTANT";
  EXPECT_EQ(quote.deliveryTimeText(), "unos segundos");
}

TEST(Quote, DestinationCountryNameInTheSelectedLanguage) {
  testing::ConfigurationScope configuration;
  Quote quote;
  quote.destinationCountryISO3Code = "MEX";
  EXPECT_EQ(quote.destinationCountryName(), "Mexico");
  configuration->setIsSpanish(true);
  EXPECT_EQ(quote.destinationCountryName(), "México");
  // An unknown or differently cased code is returned unchanged, whatever the language.
  quote.destinationCountryISO3Code = "XXX";
  EXPECT_EQ(quote.destinationCountryName(), "XXX");
  quote.destinationCountryISO3Code = "mex";  // exact match only
  EXPECT_EQ(quote.destinationCountryName(), "mex");
}

TEST(Quote, ReceiptRows) {
  testing::ConfigurationScope configuration;
  platform::ScopedLocale locale("en_US");
  Quote quote = quoteOf(quoteJson());
  quote.sendAmount = amount(123456, 2);
  quote.adjustments.at(0).amount = amount(-299, 2);  // the receipt drops the sign
  // Rows come in a fixed order: country, method label, send, receive, rate, fee, total, then any
  // extra rows passed in. Send and receive amounts are ungrouped, while the fee and total use
  // grouping.
  const std::vector<TransferDetails> expected{
      {"Destination country", "Mexico"},
      {"Transfer type", "Bank deposit"},
      {"Send amount", "$1234.56 USD"},
      {"Receive amount", "$1725.00 MXN"},
      {"Exchange rate", "$1 USD = $17.2500 MXN"},
      {"Transfer fee", "$2.99 USD"},
      {"Total cost", "$102.99 USD"},
      {"Confirmation number", "C1"},
  };
  // The caller's extra rows are appended after the quote's own seven.
  EXPECT_EQ(quote.receiptRows({{"Confirmation number", "C1"}}), expected);

  // The total is read as hundredths whatever its currency says; no fee shows "0.00"; an unknown
  // country shows its code; a method without a label shows its code.
  for (int places : {0, 3}) {
    quote.totalCost = amount(10299, places);
    EXPECT_EQ(quote.receiptRows().at(6).value, "$102.99 USD") << places;
  }
  quote.totalCost = amount(123456789, 2);
  // The total uses thousands grouping, unlike the send and receive rows.
  EXPECT_EQ(quote.receiptRows().at(6).value, "$1,234,567.89 USD");
  quote.adjustments.clear();
  quote.destinationCountryISO3Code = "XXX";
  quote.transferMethod = "DRONE";
  const auto rows = quote.receiptRows();
  // Without extra rows the receipt has exactly seven rows. An empty adjustment list still yields a
  // fee row, here written with symbol and code.
  ASSERT_EQ(rows.size(), 7u);
  EXPECT_EQ(rows[0].value, "XXX");
  EXPECT_EQ(rows[1].value, "DRONE");
  EXPECT_EQ(rows[5].value, "$0.00 USD");

  configuration->setIsSpanish(true);
  // Row keys follow the language flag.
  EXPECT_EQ(quote.receiptRows().at(0).key, "País de destino");
}

TEST(QuoteType, TextsAndParsing) {
  // Raw values are the upper-case wire texts. Parsing accepts only exact matches and gives none
  // for other casing or an empty text.
  EXPECT_EQ(rawValue(Quote::QuoteType::sendAmount), "SEND_AMOUNT");
  EXPECT_EQ(rawValue(Quote::QuoteType::receiveAmount), "RECEIVE_AMOUNT");
  EXPECT_EQ(quoteTypeFromRawValue("RECEIVE_AMOUNT"), Quote::QuoteType::receiveAmount);
  EXPECT_EQ(quoteTypeFromRawValue("send_amount"), std::nullopt);
  EXPECT_EQ(quoteTypeFromRawValue(""), std::nullopt);
}

TEST(TransferDetails, EqualityAndHashGoByKeyAndValue) {
  const TransferDetails a{"Fee", "1"};
  EXPECT_EQ(a, (TransferDetails{"Fee", "1"}));
  EXPECT_EQ(std::hash<TransferDetails>{}(a), std::hash<TransferDetails>{}(TransferDetails{"Fee", "1"}));
  EXPECT_NE(a, (TransferDetails{"Fee", "2"}));
  EXPECT_NE(a, (TransferDetails{"Total", "1"}));
  // The hash depends on which text is the key and which is the value, so swapping them changes it.
  EXPECT_NE(std::hash<TransferDetails>{}(TransferDetails{"a", "b"}), std::hash<TransferDetails>{}(TransferDetails{"b", "a"}));
  auto decoded = platform::decodeJsonText<TransferDetails>(R"({"key": "Fee", "value": "1"})");
  ASSERT_TRUE(decoded);
  EXPECT_EQ(*decoded, a);
  // Decoding requires both key and value.
  EXPECT_FALSE(platform::decodeJsonText<TransferDetails>(R"({"key": "Fee"})"));
}

TEST(FormatDecimal, FixedDigitsGroupedInTheCurrentLocale) {
  struct Case {
    const char* locale;
    double value;
    int digits;
    const char* expected;
  };
  // Unlike the quote amount helpers, formatDecimal groups thousands: 1500 at zero digits is 1,500,
  // and de_DE writes 1.234,50.
  const Case cases[] = {
      {"en_US", 1234.5, 2, "1,234.50"}, {"en_US", 2.125, 2, "2.12"},  // half to even
      {"en_US", 2.135, 2, "2.14"},      {"en_US", -2.99, 2, "-2.99"},   {"en_US", 17.25, 4, "17.2500"},
      {"en_US", 1500, 0, "1,500"},      {"de_DE", 1234.5, 2, "1.234,50"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.locale) + " " + c.expected);
    platform::ScopedLocale locale(c.locale);
    EXPECT_EQ(formatDecimal(c.value, c.digits), c.expected);
  }
}

}  // namespace
}  // namespace tivaro
