/*
 * Checks how Misc::appendFormValue turns a server RecipientFields record into a typed form value,
 * and checks the label and display-text helpers that work on those values. Each test fills a
 * server record, builds it into a new list through build, and then uses dynamic_cast to learn
 * which concrete value the factory made and what it copied over. An empty list means the factory
 * added nothing. The label test switches the language on a scoped configuration before it reads
 * any label.
 */
#include "forms/form_factory.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "forms/values/country_calling_code_value.hpp"
#include "forms/values/field_value.hpp"
#include "forms/values/string_value.hpp"
#include "core/localization.hpp"
#include "support/configuration_scope.hpp"

namespace tivaro {
namespace {

// Only the id and the type are set; every other server attribute keeps its default.
RecipientFields serverField(std::optional<std::string> type, std::string id = "CITY") {
  RecipientFields field;
  field.fieldId = std::move(id);
  field.fieldType = std::move(type);
  return field;
}

// Each call uses order 3 and group "ADDRESS" and appends to a new list, so the list's size is
// exactly what the factory added.
std::vector<std::shared_ptr<AnyValue>> build(const RecipientFields& field,
                                             const std::optional<Country>& country = std::nullopt) {
  std::vector<std::shared_ptr<AnyValue>> form;
  Misc::appendFormValue(3, field, "ADDRESS", form, country);
  return form;
}

TEST(FormFactoryTest, TextFieldCarriesTheDescriptionAndDefaultBounds) {
  auto field = serverField("TEXT");
  field.name = "City";
  field.isRequired = true;
  field.hintText = "not carried";
  // Neither the hint nor the options source reaches the built value; both come out as empty
  // strings below.
  field.optionsSource = "https://example.test/options";
  const auto form = build(field);
  ASSERT_EQ(form.size(), 1u);
  const auto* value = dynamic_cast<const StringValue*>(form[0].get());
  ASSERT_NE(value, nullptr);
  // With no server bounds, the factory falls back to a minimum of 0, a maximum of 99 and no
  // pattern.
  EXPECT_EQ(value->minLength(), 0);
  EXPECT_EQ(value->maxLength(), 99);
  EXPECT_EQ(value->regex(), "");
  EXPECT_EQ(value->value(), "");
  EXPECT_FALSE(value->disabled());
  EXPECT_EQ(value->valueType(), StringValue::StringValueType::dynamic);
  const auto& data = value->fieldReadonlyData();
  EXPECT_EQ(data.id(), "CITY");
  EXPECT_EQ(data.label(), "City");
  EXPECT_TRUE(data.required());
  EXPECT_EQ(data.info(), std::optional<std::string>(""));
  EXPECT_EQ(data.optionsSource(), std::optional<std::string>(""));
  EXPECT_EQ(data.visibility(), std::optional<std::string>(""));
  // The group and the order come from build's arguments, not from the server record.
  EXPECT_EQ(data.group(), std::optional<std::string>("ADDRESS"));
  EXPECT_EQ(data.order(), std::optional<std::int64_t>(3));
  EXPECT_EQ(data.textType(), std::optional<std::string>("TEXT"));

  // Building the same record again, now with bounds, shows that the server's minimum, maximum and
  // pattern pass through unchanged.
  field.minLength = 2;
  field.maxLength = 40;
  field.regex = "^[a-z]+$";
  const auto bounded = build(field);
  const auto* withBounds = dynamic_cast<const StringValue*>(bounded[0].get());
  EXPECT_EQ(withBounds->minLength(), 2);
  EXPECT_EQ(withBounds->maxLength(), 40);
  EXPECT_EQ(withBounds->regex(), "^[a-z]+$");
}

TEST(FormFactoryTest, PhoneFieldTakesTheServerBoundsOrDefaults) {
  auto field = serverField("PHONE_NUMBER", "PHONE");
  // The first row passes server bounds of 8 and 12; the second leaves them out and expects the
  // same 0 and 99 defaults that text fields get.
  for (auto [min, max, expectMin, expectMax] :
       std::vector<std::tuple<std::optional<std::int64_t>, std::optional<std::int64_t>, std::int64_t, std::int64_t>>{
           {8, 12, 8, 12}, {std::nullopt, std::nullopt, 0, 99}}) {
    field.minLength = min;
    field.maxLength = max;
    const auto form = build(field);
    ASSERT_EQ(form.size(), 1u);
    // A phone field is built as FieldValue<CountryCallingCodeValue>, and its accessors are spelled
    // minLenght and maxLenght.
    const auto* phone = dynamic_cast<const FieldValue<CountryCallingCodeValue>*>(form[0].get());
    ASSERT_NE(phone, nullptr);
    EXPECT_EQ(phone->value()->minLenght(), expectMin);
    EXPECT_EQ(phone->value()->maxLenght(), expectMax);
    EXPECT_FALSE(phone->value()->countryCallingCode());
    EXPECT_EQ(phone->value()->phoneNumber(), "");
  }
}

TEST(FormFactoryTest, UnknownOrMissingTypesAppendNothing) {
  // Type matching is exact and case sensitive, "DATE" has no builder, and a missing type is
  // skipped. The streamed text names the case that failed.
  for (const auto& type : std::vector<std::optional<std::string>>{"text", "Dropdown", "DATE", std::nullopt}) {
    EXPECT_TRUE(build(serverField(type)).empty()) << type.value_or("<absent>");
  }
}

TEST(FormFactoryTest, DropdownPreselectsTheCountryOption) {
  auto field = serverField("DROPDOWN", "ADDRESS_COUNTRY");
  field.options = std::vector<OptionsSet>{{std::nullopt, "MEX", "Mexico"}, {std::nullopt, "USA", "United States"}};
  const Country usa{std::nullopt, "United States", "USA"};
  // form.at(0) throws if nothing was appended, and the cast result is used without a null check.
  auto selected = [&](const std::optional<Country>& country) {
    const auto form = build(field, country);
    const auto* dropdown = dynamic_cast<const PickerFieldValue<OptionsSet>*>(form.at(0).get());
    return dropdown->value();
  };
  // A country that matches an option preselects it, while no country, or one that matches no
  // option such as Peru, leaves the dropdown empty.
  ASSERT_TRUE(selected(usa));
  EXPECT_EQ(selected(usa)->id, "USA");
  EXPECT_FALSE(selected(std::nullopt));
  EXPECT_FALSE(selected(Country{std::nullopt, "Peru", "PER"}));
}

TEST(FieldLabelTest, NameFieldsAreLocalisedAndOthersKeepTheServerLabel) {
  testing::ConfigurationScope configuration;
  auto labelOf = [](const char* id) {
    auto field = serverField("TEXT", id);
    field.name = "Server label";
    // at(0) throws if the record was not built, so every id used here must produce a text value.
    return localizedLabel(build(field).at(0)->fieldReadonlyData());
  };
  const std::vector<std::pair<const char*, const char*>> nameFields = {
      {"FIRST_NAME", "tvk_personal_information_legal_first_name"},
      {"LAST_NAME", "tvk_personal_information_legal_last_name"},
      {"SECOND_LAST_NAME", "tvk_personal_information_legal_legal_second_last_name"},
      {"MIDDLE_NAME", "tvk_personal_information_legal_middle_name"},
  };
  // Comparing against localizedString checks all four keys in both languages; the lines after it
  // pin the actual English and Spanish text for one key.
  for (bool spanish : {false, true}) {
    configuration->setIsSpanish(spanish);
    for (const auto& [id, key] : nameFields) EXPECT_EQ(labelOf(id), localizedString(key)) << id;
  }
  configuration->setIsSpanish(false);
  EXPECT_EQ(labelOf("FIRST_NAME"), "Legal first name");
  configuration->setIsSpanish(true);
  EXPECT_EQ(labelOf("FIRST_NAME"), "Nombre legal");
  // The id match is case sensitive, so a lower-case id keeps the server's label.
  EXPECT_EQ(labelOf("first_name"), "Server label");
  // A record with no name yields an empty label.
  EXPECT_EQ(localizedLabel(build(serverField("TEXT")).at(0)->fieldReadonlyData()), "");
}

TEST(DisplayTextTest, PhonesTextsAndIntegers) {
  testing::ConfigurationScope configuration;
  AdditionalField phone{"PHONE_NUMBER", "PHONE", std::nullopt,
                        DynamicFieldValue::phoneNumber(PhoneNumber{"MEX", 52, "5512345678"}), std::nullopt};
  AdditionalField account{"TEXT", "PAYMENT_ACCOUNT_NUMBER", std::nullopt,
                          DynamicFieldValue::string("4111111111111111"), std::nullopt};
  AdditionalField count{"NUMBER", "COUNT", std::nullopt, DynamicFieldValue::integer(7), std::nullopt};
  // Phones show as "(+calling code) number", and a payment account number is masked to "* "
  // followed by its last four digits: 4111111111111111 gives "* 1111". An integer value has no
  // display text.
  EXPECT_EQ(Misc::fieldDisplayText(phone), "(+52) 5512345678");
  EXPECT_EQ(Misc::fieldDisplayText(account), "* 1111");
  EXPECT_EQ(Misc::fieldDisplayText(count), "");
  // phoneNumberText returns text only for phone fields, and returns "" for other fields and for
  // null.
  EXPECT_EQ(Misc::phoneNumberText(&phone), "(+52) 5512345678");
  EXPECT_EQ(Misc::phoneNumberText(&account), "");
  EXPECT_EQ(Misc::phoneNumberText(nullptr), "");
}

}  // namespace
}  // namespace tivaro
