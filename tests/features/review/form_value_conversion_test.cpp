/*
 * Checks how the review turns filled form values into the two shapes it sends: the additional
 * fields and the request fields. A list of text, phone, dropdown and currency values goes through
 * both functions in list order. Values that are empty or of a kind that is not sent are dropped.
 * The test also pins which text forms `callingCodeNumber` accepts as a calling code. The small
 * builders differ only in the parts the conversion reads, so each expected line traces back to one
 * input.
 */
#include "features/review/form_value_conversion.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "forms/values/country_calling_code_value.hpp"
#include "forms/values/currency_amount_value.hpp"
#include "forms/values/field_value.hpp"
#include "forms/values/string_value.hpp"
#include "support/configuration_scope.hpp"

namespace tivaro {
namespace {

// Only the id, the label and the optional text type, passed seventh, vary between fields. Every
// other optional part stays empty, so no other field setting can change a result.
Field conversionField(std::string id, std::string label, std::optional<std::string> textType) {
  return Field(std::move(id), std::move(label), true, "", std::nullopt, std::nullopt, std::move(textType),
               std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt);
}

// The field's label becomes the id plus " label", for example "STREET label". The request fields
// still carry an empty name for these values, so the label does not flow into the name.
std::shared_ptr<AnyValue> conversionText(std::string id, std::optional<std::string> textType, std::string value) {
  return std::make_shared<StringValue>(conversionField(id, id + " label", std::move(textType)), false, std::move(value),
                                       ValidationResult::none(), StringValue::StringValueType::dynamic, 0, 0, "");
}

std::shared_ptr<AnyValue> phone(std::string id, std::optional<std::string> textType,
                                std::optional<CountryCallingCode> code, std::string number) {
  // The calling code may be absent to model a phone with no country chosen. The number may be
  // empty to model an unfilled phone, which the conversion drops.
  return std::make_shared<FieldValue<CountryCallingCodeValue>>(
      conversionField(id, id + " label", std::move(textType)), false,
      std::make_shared<CountryCallingCodeValue>(std::move(code), 10, 6, std::move(number)));
}

std::shared_ptr<AnyValue> dropdown(std::string id, std::string label, std::optional<std::string> textType,
                                   std::optional<OptionsSet> choice) {
  // A null choice models a picker with nothing picked. Such a value is left out of both results.
  return std::make_shared<PickerFieldValue<OptionsSet>>(conversionField(id, std::move(label), std::move(textType)), false,
                                                        std::move(choice));
}

// One line per field, every part of it, so a table of expectations reads like the wire value.
std::string describe(const AdditionalField& f) {
  std::string value;
  // A phone prints as iso3, then calling code, then number. A phone with no country prints with an
  // empty code and a zero, as in "phone(,0,5551234)".
  if (const auto* p = std::get_if<PhoneNumber>(&f.value.value)) {
    value = "phone(" + p->countryIso3Code + "," + std::to_string(p->countryPhoneCode) + "," + p->number + ")";
  } else if (const auto* n = std::get_if<std::int64_t>(&f.value.value)) {
    value = "int(" + std::to_string(*n) + ")";
  } else {
    // Any alternative other than phone or integer is read as a string. `std::get` throws
    // `bad_variant_access` if the variant holds some other type.
    value = "'" + std::get<std::string>(f.value.value) + "'";
  }
  // A missing name or display value prints as "-". Fields without them still give one comparable
  // line.
  return f.type + " " + f.id + " name=" + f.name.value_or("-") + " value=" + value +
         " display=" + f.displayValue.value_or("-");
}

// Whitespace-only text is kept, while the empty text, the empty phone number, the null choice and
// the currency amount are dropped. A value without a text type takes a default type: TEXT,
// DROPDOWN or, for that phone, PHONE_NUMBER.
TEST(FormValueConversion, OneFormToAdditionalAndRequestFieldsInOrderWithEmptyValuesLeftOut) {
  testing::ConfigurationScope configuration;
  const std::vector<std::shared_ptr<AnyValue>> form = {
      conversionText("STREET", "ADDRESS", "  "),
      conversionText("CITY", std::nullopt, ""),
      phone("PHONE_NUMBER", std::nullopt, std::nullopt, "5551234"),
      phone("ALT_PHONE", "PHONE", CountryCallingCode{"Mexico", "MEX", "+52"}, "5512345678"),
      phone("WORK_PHONE", std::nullopt, CountryCallingCode{"Mexico", "MEX", "52"}, ""),
      dropdown("ID_TYPE", "Identification", std::nullopt, OptionsSet{std::nullopt, "PASSPORT", "Passport"}),
      dropdown("RELATIONSHIP", "Relationship", std::nullopt, std::nullopt),
      dropdown("PURPOSE", "Purpose", "SELECT", OptionsSet{std::nullopt, "GIFT", "Gift"}),
      conversionText("NOTE", std::nullopt, "Rent"),
      std::make_shared<FieldValue<CurrencyAmountValue>>(
          conversionField("AMOUNT", "Amount", std::nullopt), false,
          std::make_shared<CurrencyAmountValue>(std::nullopt, "10", "")),  // not a kind that is sent
  };

  std::vector<std::string> additional;
  for (const auto& f : additionalFieldsFromFormValues(form)) additional.push_back(describe(f));
  EXPECT_EQ(additional, (std::vector<std::string>{
                            "ADDRESS STREET name=- value='  ' display=-",
                            "PHONE_NUMBER PHONE_NUMBER name=- value=phone(,0,5551234) display=-",
                            "PHONE ALT_PHONE name=- value=phone(MEX,52,5512345678) display=-",
                            "DROPDOWN ID_TYPE name=Identification value='PASSPORT' display=Passport",
                            "SELECT PURPOSE name=Purpose value='GIFT' display=Gift",
                            "TEXT NOTE name=- value='Rent' display=-",
                        }));

  // Request fields put the calling code in front of the number. "+52" becomes "+52 5512345678",
  // and a missing country becomes "+0 5551234". The display text is the id with underscores turned
  // to spaces, except ID_TYPE. Only dropdowns carry their label as the name.
  EXPECT_EQ(requestFieldsFromFormValues(form),
            (std::vector<Tivaro::RequestField>{
                {"STREET", "", "ADDRESS", "  ", "STREET"},
                {"PHONE_NUMBER", "", "PHONE_NUMBER", "+0 5551234", "PHONE NUMBER"},
                {"ALT_PHONE", "", "PHONE", "+52 5512345678", "ALT PHONE"},
                {"ID_TYPE", "Identification", "DROPDOWN", "PASSPORT", "ID type"},  // the module's caption
                {"PURPOSE", "Purpose", "SELECT", "GIFT", "Purpose"},
                {"NOTE", "", "TEXT", "Rent", "NOTE"},
            }));

  // Nothing filled: empty lists, never nothing.
  const std::vector<std::shared_ptr<AnyValue>> unfilled = {conversionText("CITY", "TEXT", ""), form[4], form[6]};
  // Reuses the empty-number phone and the unpicked dropdown from the form. Together with an empty
  // TEXT value, none of them produces an entry.
  EXPECT_TRUE(additionalFieldsFromFormValues(unfilled).empty());
  EXPECT_TRUE(requestFieldsFromFormValues(unfilled).empty());
  // An empty form gives an empty list, not a failure.
  EXPECT_TRUE(requestFieldsFromFormValues({}).empty());
}

TEST(FormValueConversion, ACallingCodeIsAWholeDecimalNumberWithAnOptionalSign) {
  struct Case {
    const char* text;
    std::int64_t number;
  };
  // At most one leading sign is accepted, followed only by digits. "+-5", a leading space, "52a"
  // and "1-684" all give 0. A value beyond the int64 range, such as twenty nines, also gives 0
  // rather than wrapping.
  for (const Case c : {Case{"52", 52}, Case{"+52", 52}, Case{"-7", -7}, Case{"52a", 0}, Case{"", 0}, Case{"+", 0},
                       Case{"+-5", 0}, Case{" 52", 0}, Case{"1-684", 0}, Case{"99999999999999999999", 0}}) {
    EXPECT_EQ(callingCodeNumber(c.text), c.number) << c.text;
  }
}

}  // namespace
}  // namespace tivaro
