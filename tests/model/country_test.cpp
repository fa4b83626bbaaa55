/*
 * Checks countries and currencies: equality, hashing and JSON, and localised names looked up from
 * per-language JSON lists in the module bundle. It also checks search matching. Names follow the
 * language set at each call, except the source defaults, which are fixed at first use and so are
 * tested in a child process. Matching folds case and accents with the current locale; countries
 * test a prefix of the name, while currencies test a substring of the name or code.
 */
#include "model/country.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <unordered_set>

#include "model/corridor.hpp"
#include "model/currency.hpp"
#include "platform/data/bundle.hpp"
#include "platform/data/print.hpp"
#include "platform/text/locale.hpp"
#include "support/configuration_scope.hpp"

namespace tivaro {
namespace {

// Equality and hashing use only iso3Code, so two Mexicos with different names and request ids
// collapse into one set entry.
TEST(Country, EqualityAndHashingGoByCodeAlone) {
  const Country plain{std::nullopt, "Mexico", "MEX"};
  const Country accented{std::string("r1"), "México", "MEX"};
  EXPECT_EQ(plain, accented);
  EXPECT_NE(plain, (Country{std::nullopt, "Mexico", "MEXX"}));
  EXPECT_EQ(std::unordered_set<Country>({plain, accented}).size(), 1u);
}

// Unlike countries, currencies compare every field; the encoding writes the four keys in this
// order.
TEST(Currency, EqualityCoversAllFourFields) {
  const Currency dollar{"US Dollar", "USD", "$", 2};
  EXPECT_EQ(dollar, (Currency{"US Dollar", "USD", "$", 2}));
  EXPECT_NE(dollar, (Currency{"US Dollar", "USD", "US$", 2}));
  EXPECT_NE(dollar, (Currency{"US Dollar", "USD", "$", 0}));
  EXPECT_EQ(*platform::encodeJsonText(dollar), R"({"name":"US Dollar","iso3Code":"USD","symbol":"$","decimalPlaces":2})");
}

TEST(Country, LocalizedFollowsTheLanguageSelectedAtEachCall) {
  testing::ConfigurationScope configuration;
  EXPECT_EQ(Country::localized("MEX").name, "Mexico");
  EXPECT_EQ(countryName("USA"), "United States of America");
  configuration->setIsSpanish(true);
  EXPECT_EQ(Country::localized("MEX").name, "México");
  EXPECT_EQ(countryName("USA"), "Estados Unidos");
  configuration->setIsSpanish(false);
  EXPECT_EQ(Country::localized("BRA").name, "Brazil");

  // A code the list lacks: the empty name (a country name lookup gives the code back).
  const Country unknown = Country::localized("XXX");
  EXPECT_EQ(unknown.name, "");
  EXPECT_EQ(unknown.iso3Code, "XXX");
  EXPECT_EQ(unknown.requestId, std::nullopt);
  EXPECT_EQ(countryName("XXX"), "XXX");
  EXPECT_EQ(countryName(""), "");
  // countryMatching compares codes exactly, so the lowercase "mex" finds nothing.
  EXPECT_EQ(countryMatching("mex", *localizedCountries()), std::nullopt);  // exact codes only
}

TEST(Country, ListsComeFromTheInstalledBundle) {
  testing::ConfigurationScope configuration;
  platform::PrintCapture printed;
  // An in-memory bundle holding only the English list stands in for the module's resources during
  // this scope, so the Spanish lookup below finds no file.
  auto bundle = std::make_shared<platform::MemoryBundle>();
  bundle->add("Countries_en.json", R"([{"name":"Atlantis","iso3Code":"ATL","requestId":"res"},{"name":"Twice","iso3Code":"ATL"}])");
  platform::ScopedModuleBundle scoped(bundle);
  const Country first = Country::localized("ATL");
  EXPECT_EQ(first.name, "Atlantis");  // the first of two with the same code
  EXPECT_EQ(first.requestId, "res");  // as the resource held it
  // A missing list is reported once per read and leaves names to fall back to their codes.
  configuration->setIsSpanish(true);
  EXPECT_EQ(countryName("ATL"), "ATL");
  // The printed message names the resource without its .json extension.
  EXPECT_EQ(printed.lines(), std::vector<std::string>{"Failed to locate Countries_es in bundle."});
}

// Runs in a child process, so that it makes the first use of both defaults.
void useDefaultsInSpanishThenSwitchToEnglish() {
  testing::ConfigurationScope configuration;
  configuration->setIsSpanish(true);
  // Both are references to objects built at first use, and reading them while Spanish is selected
  // fixes their names.
  const Country& country = Country::defaultSourceCountry();
  const Currency& currency = Currency::defaultSourceCurrency();
  configuration->setIsSpanish(false);
  // After the switch back to English, the names are still Spanish and the country reference is the
  // same object, so the default is built once and never refreshed.
  const bool kept = Country::defaultSourceCountry().name == "Estados Unidos" &&
                    Currency::defaultSourceCurrency().name == "Dólar estadounidense" &&
                    &country == &Country::defaultSourceCountry();
  const bool values = country.iso3Code == "USA" && currency == Currency{"Dólar estadounidense", "USD", "$", 2};
  // The verdict leaves the child through its exit code, which EXPECT_EXIT requires to be 0.
  std::exit(kept && values ? 0 : 1);
}

TEST(Country, FixedSourceDefaultsKeepTheLanguageOfTheirFirstUse) {
  EXPECT_EXIT(useDefaultsInSpanishThenSwitchToEnglish(), ::testing::ExitedWithCode(0), "");
}

TEST(Search, CountryNamesArePrefixTestedFoldedWithBrasilForBrazil) {
  platform::ScopedLocale locale("en_US");
  struct Case {
    const char* name;
    const char* query;
    bool matches;
  };
  // The name is folded but the query is used as given, so "BRA" fails, "méx" fails against
  // "México" and "mex" matches. "Brazil" also answers "bras" and "brasil", but "Brasil" does not
  // answer "braz". Only prefixes count, so "zil" and "states" fail. An empty query matches, and
  // "sao tome" matches "São Tomé & Príncipe".
  const Case cases[] = {
      {"Brazil", "bra", true},    {"Brazil", "braz", true},  {"Brazil", "bras", true},
      {"Brazil", "brasil", true}, {"Brazil", "zil", false},  {"Brazil", "BRA", false},
      {"Brasil", "bras", true},   {"Brasil", "braz", false}, {"Brasil", "zil", false},
      {"Mexico", "", true},       {"México", "mex", true},   {"México", "méx", false},
      {"São Tomé & Príncipe", "sao tome", true}, {"United States", "states", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " / " + c.query);
    EXPECT_EQ((Country{std::nullopt, c.name, "XXX"}.matches(c.query)), c.matches);
  }
}

TEST(Search, CurrenciesMatchByFoldedNameOrCodeAnywhere) {
  platform::ScopedLocale locale("en_US");
  const Currency dollar{"US Dollar", "USD", "$", 2};
  EXPECT_TRUE(dollar.matches("dol"));
  EXPECT_TRUE(dollar.matches("sd"));  // from the code
  EXPECT_TRUE(dollar.matches("usd"));
  EXPECT_FALSE(dollar.matches("USD"));  // the query is used as given
  EXPECT_TRUE((Currency{"Peso colombiano", "COP", "$", 2}.matches("colombiano")));
  EXPECT_TRUE((Currency{"Złoty", "PLN", "zł", 2}.matches("zł")));  // "ł" has no decomposition
  // The folded name "dolar" does not contain the unfolded query "dól".
  EXPECT_FALSE((Currency{"Dólar", "USD", "$", 2}.matches("dól")));
}

TEST(Search, FoldingLowercasesWithTheCurrentLocale) {
  const Country iran{std::nullopt, "IRAN", "IRN"};
  {
    platform::ScopedLocale locale("en_US");
    EXPECT_TRUE(iran.matches("iran"));
  }
  {
    platform::ScopedLocale locale("tr_TR");  // Turkish lower-cases "I" to dotless "ı"
    // Under the Turkish locale "IRAN" folds to "ıran", so the dotted query no longer matches.
    EXPECT_FALSE(iran.matches("iran"));
    EXPECT_TRUE(iran.matches("ıran"));
  }
}

// An empty source currency list is valid, and the absent requestId decodes as none.
TEST(Corridor, DecodesWithEmptyCurrencyLists) {
  const auto corridor = platform::decodeJsonText<Corridor>(R"({
    "destinationCountry": {"name": "Philippines", "iso3Code": "PHL"},
    "sourceCurrency": [], "destinationCurrency": [{"name":"Peso","iso3Code":"PHP","symbol":"₱","decimalPlaces":2}],
    "transferMethod": "MOBILE_WALLET"})");
  ASSERT_TRUE(corridor) << corridor.error().message();
  EXPECT_EQ(corridor->destinationCountry.iso3Code, "PHL");
  EXPECT_TRUE(corridor->sourceCurrency.empty());
  EXPECT_EQ(corridor->destinationCurrency.at(0).symbol, "₱");
  EXPECT_EQ(corridor->transferMethod, "MOBILE_WALLET");
  EXPECT_EQ(corridor->requestId, std::nullopt);
}

}  // namespace
}  // namespace tivaro
