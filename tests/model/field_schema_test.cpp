/*
 * Checks the recipient field schema. It covers which fields a field set keeps for display and how
 * their dependencies are marked, and the JSON coding of sets and fields with their required and
 * optional keys. It also covers equality and hashing of the records and the character-wise search
 * helpers used by options and calling codes. displayedFieldSet works from the set's own fields, so
 * each case builds a set and compares the kept ids and their recomputed dependency flags. The
 * search tests hold a locale so that folding is predictable.
 */
#include <gtest/gtest.h>

#include <unordered_set>

#include "model/country_calling_code.hpp"
#include "model/filterable.hpp"
#include "model/get_recipient_fields.hpp"
#include "model/recipient_key_values.hpp"
#include "platform/text/locale.hpp"
#include "support/configuration_scope.hpp"

namespace tivaro {
namespace {

// Sets the id and the required flag, and the three optionals only when they are given; every other
// member keeps its default.
RecipientFields field(std::string id, bool required, std::optional<std::string> visibility = std::nullopt,
                      std::optional<std::string> optionsSource = std::nullopt, std::optional<bool> dependency = std::nullopt) {
  RecipientFields f;
  f.fieldId = std::move(id);
  f.isRequired = required;
  f.visibility = std::move(visibility);
  f.optionsSource = std::move(optionsSource);
  f.isDependency = dependency;
  return f;
}

// Flattens a set into pairs of id and dependency flag. It calls value() on both optionals, so it
// expects fields to be present and each flag filled, as they are in every displayedFieldSet result
// here.
std::vector<std::pair<std::string, bool>> idsAndDependency(const FieldSets& set) {
  std::vector<std::pair<std::string, bool>> out;
  for (const auto& f : set.fields.value()) out.emplace_back(f.fieldId, f.isDependency.value());
  return out;
}

TEST(DisplayedFieldSet, KeepsRequiredShownAndDependencyFields) {
  using Rows = std::vector<std::pair<std::string, bool>>;
  struct Case {
    const char* name;
    std::vector<RecipientFields> fields;
    Rows kept;
  };
  // A field is kept when it is required, when its visibility is exactly SHOW_AND_OPTIONAL, or when
  // its id appears as a case-sensitive substring of any field's optionsSource; the last rule marks
  // it as a dependency. PAYER survives because LOCATION's URL holds {PAYER}, and CITY survives
  // through {ADDRESS_CITY} while city does not. The incoming flag is ignored and set anew on each
  // kept field, and the original order is kept.
  const Case cases[] = {
      {"required hidden field kept, optional hidden dropped",
       {field("A", true, "HIDE_AND_REQUIRED"), field("B", false, "HIDE_AND_REQUIRED"), field("C", false, "HIDE_AND_OPTIONAL"),
        field("D", false)},
       {{"A", false}}},
      {"only the exact SHOW_AND_OPTIONAL text shows an optional field",
       {field("A", false, "SHOW_AND_OPTIONAL"), field("B", false, "show_and_optional"), field("C", false, "SHOW")},
       {{"A", false}}},
      {"a field named in another field's options URL is a dependency",
       {field("PAYER", false, "HIDE_AND_OPTIONAL"), field("LOCATION", true, std::nullopt, "https://x.test/loc?payer={PAYER}")},
       {{"PAYER", true}, {"LOCATION", false}}},
      {"the platform's dependency flag is recomputed",
       {field("A", false, "HIDE_AND_OPTIONAL", std::nullopt, true), field("B", true, std::nullopt, std::nullopt, true)},
       {{"B", false}}},
      {"containment is by substring and case-sensitive",
       {field("CITY", false), field("city", false), field("Z1", true, std::nullopt, "https://x.test/{ADDRESS_CITY}")},
       {{"CITY", true}, {"Z1", false}}},
      {"a field's own options URL counts", {field("SELF", false, std::nullopt, "https://x.test/{SELF}")}, {{"SELF", true}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The set's id and name pass through unchanged.
    const FieldSets set{"SET", std::string("Name"), c.fields};
    const FieldSets shown = set.displayedFieldSet();
    EXPECT_EQ(shown.fieldSetId, "SET");
    EXPECT_EQ(shown.fieldSetName, "Name");
    EXPECT_EQ(idsAndDependency(shown), c.kept);
  }
}

TEST(DisplayedFieldSet, AbsentAndEmptyFieldListsStayDistinct) {
  // An absent field list stays absent and an empty one stays empty; the empty one encodes as
  // "fields":[].
  EXPECT_EQ((FieldSets{"S", std::nullopt, std::nullopt}.displayedFieldSet().fields), std::nullopt);
  const auto empty = FieldSets{"S", std::nullopt, std::vector<RecipientFields>{}}.displayedFieldSet();
  ASSERT_TRUE(empty.fields);
  EXPECT_TRUE(empty.fields->empty());
  EXPECT_EQ(*platform::encodeJsonText(empty), R"({"fieldSetId":"S","fields":[]})");
}

TEST(FieldSets, EncodeAndDecodeRoundTrip) {
  // Every member is set, including options with and without a request id, a zero minLength and a
  // negative sortOrder, so the round trip covers each optional key.
  RecipientFields full = field("BANK", true, "SHOW_AND_OPTIONAL", "https://x.test/banks?c={COUNTRY}", false);
  full.fieldType = "DROPDOWN";
  full.options = std::vector<OptionsSet>{{std::string("r1"), "1", "Banco Uno"}, {std::nullopt, "2", "Banco Dos"}};
  full.minLength = 0;
  full.maxLength = 9007199254740993;  // beyond double precision
  full.regex = "^[0-9]+$";
  full.name = "Bank";
  full.hintText = "hint";
  full.placeholderText = "Choose";
  full.sortOrder = -1;
  // The three sets hold a filled list, an empty list and an absent list, which must come back
  // distinct.
  const std::vector<FieldSets> sets{{"RECIPIENT", std::string("Bank"), std::vector<RecipientFields>{full, field("X", false)}},
                                    {"EMPTY", std::nullopt, std::vector<RecipientFields>{}},
                                    {"NONE", std::nullopt, std::nullopt}};
  const auto json = platform::encodeJsonText(sets);
  ASSERT_TRUE(json);
  const auto decoded = platform::decodeJsonText<std::vector<FieldSets>>(*json);
  ASSERT_TRUE(decoded) << decoded.error().message();
  ASSERT_EQ(decoded->size(), 3u);
  EXPECT_EQ((*decoded)[0].fieldSetName, "Bank");
  EXPECT_EQ((*decoded)[0].fields, sets[0].fields);
  EXPECT_EQ((*decoded)[1].fields, std::vector<RecipientFields>{});
  EXPECT_EQ((*decoded)[2].fields, std::nullopt);
  // Re-encoding the decoded sets gives the same text, so key order and number writing are stable.
  EXPECT_EQ(*platform::encodeJsonText(*decoded), *json);
  // Absent optionals write no key.
  EXPECT_EQ(*platform::encodeJsonText(field("X", false)), R"({"fieldId":"X","isRequired":false})");
}

TEST(FieldSchema, RequiredKeysFailTheAnswer) {
  // Each of these answers fails as a whole. The causes are a missing or null fieldSets, a set
  // without fieldSetId, a field without fieldId, an isRequired that is missing, null or numeric,
  // and an option holding only an id.
  for (const char* json : {R"({})", R"({"fieldSets":null})", R"({"fieldSets":[{"fields":[]}]})",
                           R"({"fieldSets":[{"fieldSetId":"S","fields":[{"isRequired":true}]}]})",
                           R"({"fieldSets":[{"fieldSetId":"S","fields":[{"fieldId":"A"}]}]})",
                           R"({"fieldSets":[{"fieldSetId":"S","fields":[{"fieldId":"A","isRequired":null}]}]})",
                           R"({"fieldSets":[{"fieldSetId":"S","fields":[{"fieldId":"A","isRequired":1}]}]})",
                           R"({"fieldSets":[{"fieldSetId":"S","fields":[{"fieldId":"A","isRequired":true,"options":[{"id":"1"}]}]}]})"}) {
    SCOPED_TRACE(json);
    EXPECT_FALSE(platform::decodeJsonText<GetRecipientFields>(json));
  }
  // An empty fieldSets array is valid, and the requestId is still read.
  const auto empty = platform::decodeJsonText<GetRecipientFields>(R"({"fieldSets":[],"requestId":"r"})");
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->requestId, "r");
}

TEST(FieldSchema, RecordEqualityAndHashing) {
  const OptionsSet a{std::nullopt, "1", "A"};
  // OptionsSet equality includes the request id.
  EXPECT_NE(a, (OptionsSet{std::string("r"), "1", "A"}));  // the request id takes part
  EXPECT_EQ(a, (OptionsSet{std::nullopt, "1", "A"}));
  RecipientFields f = field("A", true);
  RecipientFields g = f;
  g.hintText = "";
  // RecipientFields tells an absent hint from an empty one, so the hash set keeps two distinct
  // fields.
  EXPECT_NE(f, g);  // absent and empty differ
  EXPECT_EQ(std::unordered_set<RecipientFields>({f, g, f}).size(), 2u);
  EXPECT_EQ(std::unordered_set<OptionsSet>({a, a}).size(), 1u);
}

TEST(Search, OptionsAndCallingCodesUseTheQueryAsGiven) {
  // Options fold their own text but not the query, so lowercase unaccented words match while
  // accented or uppercase queries fail. "sé pé" fails too, because the folded name holds "se pe".
  platform::ScopedLocale locale("es_MX");
  const OptionsSet option{std::nullopt, "1", "José Pérez"};
  EXPECT_TRUE(option.matches("jose"));
  EXPECT_TRUE(option.matches("perez"));
  EXPECT_TRUE(option.matches("sé pé") == false);
  EXPECT_FALSE(option.matches("José"));
  EXPECT_FALSE(option.matches("JOSE"));

  // A calling code matches on its folded name or on the text of its code, so "52" and "+5" both
  // match, while "MEX" and "méx" do not.
  const CountryCallingCode mexico{"México", "MEX", "+52"};
  EXPECT_TRUE(mexico.matches("méx") == false);
  EXPECT_TRUE(mexico.matches("mex"));
  EXPECT_FALSE(mexico.matches("MEX"));
  EXPECT_TRUE(mexico.matches("52"));  // digits of the calling code
  EXPECT_TRUE(mexico.matches("+5"));
  // Same calling code, different name: unequal records with one identity.
  const CountryCallingCode other{"Mexico", "MEX", "+52"};
  EXPECT_NE(mexico, other);
  EXPECT_EQ(mexico.identity(), other.identity());
  // Equality compares all fields, so the set keeps both records even though they share one
  // identity.
  EXPECT_EQ(std::unordered_set<CountryCallingCode>({mexico, other, mexico}).size(), 2u);
}

TEST(Search, PartsAreFoundAsRunsOfWholeCharactersAlsoInALongName) {
  struct Case {
    std::string text, part;
    bool found;
  };
  // Parts are searched as runs of whole characters after composition. An e followed by a combining
  // acute matches the precomposed "é", and a part never matches across the boundary between two
  // flags. Overlapping restarts are found, as "abababc" contains "ababc". An empty part is found
  // in any text, while a non-empty part is not found in empty text.
  const Case cases[] = {
      {"aaab", "aab", true},          {"abababc", "ababc", true}, {"ababab", "ababc", false},
      {"e\u0301a", "\u00e9a", true},  // compared composed
      {"\U0001F1F2\U0001F1FD\U0001F1FA\U0001F1F8", "\U0001F1FD\U0001F1FA", false},  // MX US flags hold no "XU" flag
      {"abc", "", true},              {"", "a", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text + " / " + c.part);
    EXPECT_EQ(containsCharacters(c.text, c.part), c.found);
  }

  // A platform option named by 16 KB of text: each filter call once took seconds.
  platform::ScopedLocale locale("es_MX");
  // The name is about 16 KB of repeated "José " followed by "Pérez". The option must still match a
  // folded multi-word query and reject the words out of order.
  std::string name;
  while (name.size() < 16 * 1024) name += "José ";
  name += "Pérez";
  const OptionsSet option{std::nullopt, "1", name};
  EXPECT_TRUE(option.matches("jose jose perez"));
  EXPECT_FALSE(option.matches("perez jose"));
  // hasCharacterPrefix compares against the raw name, so the accented prefix matches.
  EXPECT_TRUE(hasCharacterPrefix(name, "José José"));
}

TEST(RecipientKeyValues, Labels) {
  testing::ConfigurationScope configuration;
  // Without a name, the id is shown with spaces in place of underscores. A given name also has its
  // underscores replaced, but a known id such as PHONE_NUMBER takes its own label instead.
  EXPECT_EQ((RecipientKeyValues{"BANK_ACCOUNT_TYPE", std::nullopt, std::nullopt, std::nullopt}.label()), "BANK ACCOUNT TYPE");
  EXPECT_EQ((RecipientKeyValues{"BANK_ACCOUNT_TYPE", std::string("Account_type"), std::nullopt, std::nullopt}.label()),
            "Account type");
  EXPECT_EQ((RecipientKeyValues{"PHONE_NUMBER", std::string("Phone_x"), std::nullopt, std::nullopt}.label()), "Phone number");
  configuration->setIsSpanish(true);
  EXPECT_EQ((RecipientKeyValues{"FIRST_NAME", std::nullopt, std::nullopt, std::nullopt}.label()), "Nombre legal");
  // Unknown keys are ignored, and skip decodes into the fourth member.
  const auto decoded = platform::decodeJsonText<RecipientKeyValues>(R"({"id":"X","value":"v","skip":true})");
  ASSERT_TRUE(decoded);
  EXPECT_EQ(*decoded, (RecipientKeyValues{"X", std::nullopt, std::string("v"), true}));
}

}  // namespace
}  // namespace tivaro
