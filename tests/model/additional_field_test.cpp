/*
 * Checks how an additional field and its dynamic value decode from and encode to JSON, and how the
 * field turns its value into text for display. Decoding picks the payload kind from the JSON type
 * of "value" and falls back to an empty string when no kind fits. Labels and presented values
 * depend on the language set through a configuration scope. Masking of account-like ids counts
 * characters rather than bytes. The last test checks that the last-four lookup over a field list
 * reads only the first payment account entry.
 */
#include "model/additional_field.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/configuration_scope.hpp"

namespace tivaro {
namespace {

using Payload = DynamicFieldValue::Payload;

// Builds a TEXT field with a string value and no display value; the name stays absent unless
// given, which lets the label tests see the fallback derived from the id.
AdditionalField textField(std::string id, std::string text, std::optional<std::string> name = std::nullopt) {
  return {"TEXT", std::move(id), std::move(name), DynamicFieldValue::string(std::move(text)), std::nullopt};
}

// Renders a payload as its kind plus its content, so one string comparison checks both; once
// string and integer are ruled out, std::get reads the payload as a phone number.
std::string describe(const Payload& payload) {
  if (const auto* text = std::get_if<std::string>(&payload)) return "string:" + *text;
  if (const auto* number = std::get_if<std::int64_t>(&payload)) return "int:" + std::to_string(*number);
  const auto& phone = std::get<PhoneNumber>(payload);
  return "phone:" + phone.countryIso3Code + "/" + std::to_string(phone.countryPhoneCode) + "/" + phone.number;
}

TEST(DynamicFieldValue, DecodesByTheJsonTypeAndNeverFailsOnAnOddValue) {
  struct Case {
    const char* value;
    const char* expected;
  };
  // Each case is placed as the raw "value" of a field. Values that fit no kind still decode, as an
  // empty string: booleans, null, fractional numbers, arrays, integers outside the signed 64-bit
  // range, and phone objects with a missing, text or null calling code. A whole-valued 2.0 becomes
  // integer 2, and unknown keys in a phone object are ignored.
  const Case cases[] = {
      {R"("12")", "string:12"},
      {R"(12)", "int:12"},
      {R"(-7)", "int:-7"},
      {R"(2.0)", "int:2"},
      {R"(9223372036854775807)", "int:9223372036854775807"},
      {R"({"countryIso3Code":"MEX","countryPhoneCode":52,"number":"5512345678","extra":1})", "phone:MEX/52/5512345678"},
      {R"(true)", "string:"},
      {R"(null)", "string:"},
      {R"(1.5)", "string:"},
      {R"([])", "string:"},
      {R"(["12"])", "string:"},
      {R"(9223372036854775808)", "string:"},   // 2^63
      {R"(-9223372036854775809)", "string:"},
      {R"({"number":"55"})", "string:"},
      {R"({"countryIso3Code":"MEX","countryPhoneCode":"52","number":"55"})", "string:"},
      {R"({"countryIso3Code":"MEX","countryPhoneCode":null,"number":"55"})", "string:"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    const auto field = platform::decodeJsonText<AdditionalField>(std::string(R"({"type":"TEXT","id":"X","value":)") +
                                                                 c.value + "}");
    // Decoding must succeed for every case, because an odd value falls back inside the value
    // instead of failing the field.
    ASSERT_TRUE(field) << field.error().message();
    EXPECT_EQ(describe(field->value.anyValue()), c.expected);
  }
}

TEST(AdditionalField, RequiredKeysAndOptionalOnes) {
  // A missing type, id or value, or a name of the wrong JSON type, rejects the whole field.
  for (const char* json : {R"({"type":"TEXT","id":"X"})", R"({"type":"TEXT","value":"v"})", R"({"id":"X","value":"v"})",
                           R"({"type":"TEXT","id":"X","value":"v","name":5})"}) {
    SCOPED_TRACE(json);
    EXPECT_FALSE(platform::decodeJsonText<AdditionalField>(json));
  }
  // An explicit null name decodes as absent, and encoding then omits both the name and the absent
  // display value, writing the keys in type, id, value order.
  const auto plain = platform::decodeJsonText<AdditionalField>(R"({"type":"TEXT","id":"X","value":"v","name":null})");
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->name, std::nullopt);
  EXPECT_EQ(plain->displayValue, std::nullopt);
  EXPECT_EQ(*platform::encodeJsonText(*plain), R"({"type":"TEXT","id":"X","value":"v"})");
}

TEST(AdditionalField, EncodesTheBareValue) {
  // Sets every optional so that the value is seen written bare between name and displayValue: a
  // string keeps its leading zeros, an integer stays a JSON number and a phone number becomes its
  // three-key object.
  const auto json = [](DynamicFieldValue value) {
    return *platform::encodeJsonText(AdditionalField{"T", "X", std::string("N"), std::move(value), std::string("D")});
  };
  EXPECT_EQ(json(DynamicFieldValue::string("0042")), R"({"type":"T","id":"X","name":"N","value":"0042","displayValue":"D"})");
  EXPECT_EQ(json(DynamicFieldValue::integer(42)), R"({"type":"T","id":"X","name":"N","value":42,"displayValue":"D"})");
  EXPECT_EQ(json(DynamicFieldValue::phoneNumber({"MEX", 52, "55"})),
            R"({"type":"T","id":"X","name":"N","value":{"countryIso3Code":"MEX","countryPhoneCode":52,"number":"55"},"displayValue":"D"})");
}

TEST(AdditionalField, ValueTexts) {
  EXPECT_EQ(textField("X", "abc").valueText(), "abc");
  // valueText gives a string as it is, an integer in decimal and a phone number as plus, calling
  // code, space and number, so 52 and "12" give "+52 12".
  EXPECT_EQ((AdditionalField{"T", "X", std::nullopt, DynamicFieldValue::integer(-7), std::nullopt}.valueText()), "-7");
  EXPECT_EQ((AdditionalField{"T", "X", std::nullopt, DynamicFieldValue::phoneNumber({"MEX", 52, "12"}), std::nullopt}
                 .valueText()),
            "+52 12");
}

TEST(AdditionalField, Labels) {
  testing::ConfigurationScope configuration;
  // Without a name, the id is shown with its underscores turned into spaces, and a given name is
  // kept verbatim. A known id such as PAYMENT_ACCOUNT_NUMBER takes its localised label even over a
  // given name, and CPF stays CPF in both languages.
  EXPECT_EQ(textField("ADDRESS_LINE_1", "").label(), "ADDRESS LINE 1");
  EXPECT_EQ(textField("ADDRESS_LINE_1", "", "Street_line").label(), "Street_line");
  EXPECT_EQ(textField("PAYMENT_ACCOUNT_NUMBER", "", "PAN").label(), "Card number");
  EXPECT_EQ(textField("CPF", "").label(), "CPF");
  configuration->setIsSpanish(true);
  EXPECT_EQ(textField("CPF", "").label(), "CPF");
  EXPECT_EQ(textField("CARD_BRAND", "").label(), "Marca de la tarjeta");
  EXPECT_EQ(textField("SECOND_LAST_NAME", "").label(), "Segundo apellido");
}

TEST(AdditionalField, PresentedValuesMaskAccountsByCharactersAndNameCountries) {
  testing::ConfigurationScope configuration;
  struct Case {
    const char* id;
    const char* text;
    const char* shown;
  };
  // IBAN, CCI, IFSC, PAYMENT_ACCOUNT_NUMBER and BANK_ACCOUNT_NUMBER are masked as "* " plus the
  // last four user-perceived characters, or the whole text when it is shorter: "123456789" shows
  // "* 6789" and "" shows "* ". An e with a combining accent and a two-code-point flag each count
  // as one character. The lowercase "iban" is not masked. ADDRESS_COUNTRY turns a known code into
  // its name and leaves an unknown code as typed.
  const Case cases[] = {
      {"IBAN", "123456789", "* 6789"},
      {"CCI", "123", "* 123"},
      {"IFSC", "", "* "},
      {"PAYMENT_ACCOUNT_NUMBER", "4111111111111111", "* 1111"},
      {"BANK_ACCOUNT_NUMBER", "Ñ€ü漢字ö", "* ü漢字ö"},           // characters, not bytes
      {"BANK_ACCOUNT_NUMBER", "0012e\u0301\U0001F1F2\U0001F1FD", "* 12e\u0301\U0001F1F2\U0001F1FD"},  // accent, flag
      {"BANK_ACCOUNT_TYPE", "123456789", "123456789"},
      {"iban", "123456789", "123456789"},
      {"ADDRESS_COUNTRY", "MEX", "Mexico"},
      {"ADDRESS_COUNTRY", "XXX", "XXX"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id + std::string(" ") + c.text);
    EXPECT_EQ(describe(textField(c.id, c.text).presentedValue()), std::string("string:") + c.shown);
  }
  // The country name follows the language at the time of the call, so the same code now presents
  // in Spanish.
  configuration->setIsSpanish(true);
  EXPECT_EQ(describe(textField("ADDRESS_COUNTRY", "MEX").presentedValue()), "string:México");
  // Integers and phone numbers are never masked; a value without its field is shown as it is.
  const AdditionalField iban{"T", "IBAN", std::nullopt, DynamicFieldValue::integer(123456789), std::nullopt};
  EXPECT_EQ(describe(iban.presentedValue()), "int:123456789");
  const AdditionalField phone{"T", "IBAN", std::nullopt, DynamicFieldValue::phoneNumber({"MEX", 52, "5512345678"}),
                              std::nullopt};
  EXPECT_EQ(describe(phone.presentedValue()), "phone:MEX/52/5512345678");
  // The static form takes the field by pointer; with none there is no id to mask by, so the text
  // passes through.
  EXPECT_EQ(describe(AdditionalField::presentedValue(DynamicFieldValue::string("123456789"), nullptr)), "string:123456789");
}

TEST(AdditionalField, AccountNumberLastFour) {
  const auto card = [](DynamicFieldValue value) {
    // The list holds a card brand and then two PAYMENT_ACCOUNT_NUMBER entries. The second would
    // give "9999", so each result shows that only the first matching entry is read.
    return std::vector<AdditionalField>{textField("CARD_BRAND", "Visa"),
                                        {"TEXT", "PAYMENT_ACCOUNT_NUMBER", std::nullopt, std::move(value), std::nullopt},
                                        textField("PAYMENT_ACCOUNT_NUMBER", "99999999")};
  };
  EXPECT_EQ(accountNumberLastFour(card(DynamicFieldValue::string("4111111111111234"))), "1234");
  EXPECT_EQ(accountNumberLastFour(card(DynamicFieldValue::string("1234"))), "1234");
  EXPECT_EQ(accountNumberLastFour(card(DynamicFieldValue::string("12"))), "12");
  // The last four characters, not bytes, are taken: "ñandú€" gives "ndú€". Shorter values come
  // back whole.
  EXPECT_EQ(accountNumberLastFour(card(DynamicFieldValue::string("ñandú€"))), "ndú€");
  // An integer first entry yields an empty result rather than falling through to the later string
  // entry.
  EXPECT_EQ(accountNumberLastFour(card(DynamicFieldValue::integer(41111234))), "");  // the first entry decides
  // With no account entry at all, the result is empty.
  EXPECT_EQ(accountNumberLastFour({textField("CARD_BRAND", "Visa")}), "");
}

}  // namespace
}  // namespace tivaro
