// The records between the platform's schema and the forms: field descriptions, cash-pickup
// choices and typed amounts.
#include <gtest/gtest.h>

#include "model/cash_pickup_fields.hpp"
#include "model/digits_to_amount_text.hpp"
#include "model/field.hpp"

namespace tivaro {
namespace {

TEST(Field, TheInterfaceReadsEverythingAndChangesOnlyOptions) {
  // The arguments are, in order, id, label, required flag, placeholder, info, group, text type,
  // min and max length, options, options source, order and visibility. An empty string and nullopt
  // stay apart: info reads "" while minLength reads none.
  Field field("BANK", "Bank", true, "Choose", std::string(), std::string("Details"), std::string("DROPDOWN"), std::nullopt,
              99, std::vector<OptionsSet>{{std::nullopt, "1", "Uno"}}, std::string(), 3, std::string("SHOW_AND_OPTIONAL"));
  // Every getter reads the field through the FieldReadonlyData reference, yet mutableOptions and
  // setOptions still change the field's own options.
  FieldReadonlyData& data = field;
  EXPECT_EQ(data.id(), "BANK");
  EXPECT_EQ(data.label(), "Bank");
  EXPECT_TRUE(data.required());
  EXPECT_EQ(data.placeholder(), "Choose");
  EXPECT_EQ(data.info(), "");
  EXPECT_EQ(data.group(), "Details");
  EXPECT_EQ(data.textType(), "DROPDOWN");
  EXPECT_EQ(data.minLength(), std::nullopt);
  EXPECT_EQ(data.maxLength(), 99);
  EXPECT_EQ(data.optionsSource(), "");
  EXPECT_EQ(data.order(), 3);
  EXPECT_EQ(data.visibility(), "SHOW_AND_OPTIONAL");
  data.mutableOptions()->push_back({std::nullopt, "2", "Dos"});
  EXPECT_EQ(field.options()->size(), 2u);
  data.setOptions(std::nullopt);
  EXPECT_EQ(field.options(), std::nullopt);
  // The copy keeps its own order, so setOrder on the original leaves the copy at 3.
  const Field copy = field;
  field.setOrder(4);
  EXPECT_EQ(copy.order(), 3);
}

TEST(CashPickupFields, CodingRules) {
  // A full entry with a selected option decodes, and a second encode and decode gives the same
  // text.
  const auto entry = platform::decodeJsonText<CashPickupFields>(
      R"({"id":"PAYER","label":"Payer","isRequired":true,"valueName":"Banco","selectedOption":
          {"fieldId":"PAYER","type":"DROPDOWN","value":"p1","displayName":"Banco","sortOrder":2}})");
  ASSERT_TRUE(entry) << entry.error().message();
  EXPECT_EQ(entry->selectedOption->sortOrder, 2);
  const auto json = platform::encodeJsonText(*entry);
  EXPECT_EQ(*platform::encodeJsonText(*platform::decodeJsonText<CashPickupFields>(*json)), *json);

  // A missing selectedOption and a null one both decode to none and encode without the key.
  for (const char* valid : {R"({"id":"P","label":"L","isRequired":false,"valueName":""})",
                            R"({"id":"P","label":"L","isRequired":false,"valueName":"","selectedOption":null})"}) {
    const auto decoded = platform::decodeJsonText<CashPickupFields>(valid);
    ASSERT_TRUE(decoded) << valid;
    EXPECT_EQ(decoded->selectedOption.has_value(), false);
    EXPECT_EQ(*platform::encodeJsonText(*decoded), R"({"id":"P","label":"L","isRequired":false,"valueName":""})");
  }
  // Both valueName and the selected option's sortOrder are required.
  for (const char* invalid : {R"({"id":"P","label":"L","isRequired":false})",
                              R"({"id":"P","label":"L","isRequired":false,"valueName":"","selectedOption":
                                  {"fieldId":"P","type":"DROPDOWN","value":"","displayName":""}})"}) {
    EXPECT_FALSE(platform::decodeJsonText<CashPickupFields>(invalid)) << invalid;
  }
}

TEST(DigitsToAmountText, DigitsAreMinorUnitsOfTheFormattersFractionDigits) {
  platform::DecimalFormatter formatter;
  formatter.locale = "en_US";
  formatter.minimumFractionDigits = 2;
  formatter.maximumFractionDigits = 2;
  struct Case {
    const char* typed;
    const char* shown;
  };
  // Digits are read as minor units at the formatter's two fraction digits: "$1,230" keeps 1230 and
  // shows 12.30, and "5" becomes 0.05. No digits, or only zeros, give an empty text. The two
  // Arabic-Indic digits are dropped, leaving 3, which shows as 0.03.
  const Case cases[] = {
      {"", ""},           {"0", ""},           {"000", ""},      {"abc", ""},        {"5", "0.05"},
      {"12a34", "12.34"}, {"$1,230", "12.30"}, {"1234567", "12,345.67"}, {"١٢3", "0.03"},  // only 0-9 count
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(digitsToAmountText(c.typed, formatter), c.shown);
  }
  // With zero fraction digits each digit counts as a whole unit, so 1500 is shown with a grouping
  // separator.
  formatter.minimumFractionDigits = 0;
  formatter.maximumFractionDigits = 0;
  EXPECT_EQ(digitsToAmountText("1500", formatter), "1,500");
}

}  // namespace
}  // namespace tivaro
