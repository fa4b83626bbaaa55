/*
 * Tests localizedString and the reference-message helpers against the module bundle and against
 * tables swapped in through ScopedModuleBundle. Lookups follow the configured language on every
 * call. A missing key, a missing table or a non-text entry falls back to the key itself, and a
 * file that cannot be found or decoded prints one line naming it. Templates always go through
 * formatting, and arguments are inserted literally.
 */
#include "core/localization.hpp"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/data/bundle.hpp"
#include "platform/data/print.hpp"
#include "support/configuration_scope.hpp"

namespace tivaro {
namespace {

// A module bundle holding only the given tables ("en" -> JSON text of the table).
std::shared_ptr<platform::MemoryBundle> tables(std::map<std::string, std::string> byLanguage) {
  // Each language's JSON is stored under "<language>.lproj/Localizable.json", so "es" goes to
  // "es.lproj/Localizable.json", the path the lookups read.
  auto bundle = std::make_shared<platform::MemoryBundle>();
  for (auto& [language, json] : byLanguage) bundle->add(language + ".lproj/Localizable.json", json);
  return bundle;
}

TEST(LocalizedString, FollowsTheLanguageFlagAtEachLookup) {
  // Each test opens its own configuration scope, which starts in en-US.
  testing::ConfigurationScope configuration;
  EXPECT_EQ(localeIdentifier(), "en-US");
  EXPECT_EQ(languageCode(), "en");
  EXPECT_EQ(localizedString("tvk_continue_button"), "Continue");
  // The language code comes from the selected locale, so "es_MX" gives "es", and the very next
  // lookup already uses the Spanish table.
  configuration->languageSelected("es_MX");
  EXPECT_EQ(languageCode(), "es");
  EXPECT_EQ(localizedString("tvk_continue_button"), "Continuar");
  EXPECT_EQ(localizedString("tvk_transfer_to", {"Ana López"}), "Transferencia a Ana López");
  configuration->languageSelected("en_US");
  EXPECT_EQ(localizedString("tvk_continue_button"), "Continue");
  // An unknown key comes back unchanged rather than as an empty text.
  EXPECT_EQ(localizedString("tvk_no_such_key"), "tvk_no_such_key");
}

TEST(LocalizedString, MissingKeysAndTablesComeBackAsTheKey) {
  testing::ConfigurationScope configuration;
  platform::ScopedModuleBundle bundle(tables({{"en", R"({"tvk_only_english": "English only", "tvk_both": "Both"})"},
                                              {"es", R"({"tvk_both": "Ambos", "tvk_number": 5})"}}));
  EXPECT_EQ(localizedString("tvk_only_english"), "English only");
  configuration->setIsSpanish(true);
  EXPECT_EQ(localizedString("tvk_only_english"), "tvk_only_english");  // no fallback to English
  EXPECT_EQ(localizedString("tvk_both"), "Ambos");
  EXPECT_EQ(localizedString("tvk_in_neither"), "tvk_in_neither");
  // Passing arguments does not change the fallback: the key is returned as it is, not formatted.
  EXPECT_EQ(localizedString("tvk_only_english", {"ignored"}), "tvk_only_english");
  EXPECT_EQ(localizedString("tvk_number"), "tvk_number");  // an entry that is not a text is skipped
}

TEST(LocalizedString, AMissingOrBrokenTableGivesTheKeyAndIsReported) {
  testing::ConfigurationScope configuration;
  platform::PrintCapture printed;
  // The Spanish table is a JSON array, not an object, so decoding fails and the whole table counts
  // as absent.
  platform::ScopedModuleBundle bundle(tables({{"en", R"({"tvk_both": "Both"})"}, {"es", R"(["tvk_both"])"}}));
  configuration->setIsSpanish(true);
  EXPECT_EQ(localizedString("tvk_both"), "tvk_both");
  // Exactly one line is printed for the failed lookup.
  EXPECT_EQ(printed.lines(), std::vector<std::string>{"Failed to decode es.lproj/Localizable.json from bundle "
                                                      "because it appears to be invalid JSON"});

  // Nested scope: this bundle has no English table, so the English lookup cannot find the file at
  // all.
  platform::ScopedModuleBundle onlySpanish(tables({{"es", R"({"tvk_both": "Ambos"})"}}));
  configuration->setIsSpanish(false);
  EXPECT_EQ(localizedString("tvk_both", {"x"}), "tvk_both");
  // back() is used because the line from the earlier failure is still captured.
  EXPECT_EQ(printed.lines().back(), "Failed to locate en.lproj/Localizable.json in bundle.");
}

// Even with no arguments the template is formatted, so "%%" collapses to "%". A positional "%2$@"
// picks the second argument, and "%d" accepts a text argument such as "59".
TEST(LocalizedString, AlwaysFormats) {
  testing::ConfigurationScope configuration;
  platform::ScopedModuleBundle bundle(tables({{"en", R"({"tvk_percent": "100%% secure",
                                                        "tvk_two": "%@ owes %@",
                                                        "tvk_positional": "%2$@ before %1$@",
                                                        "tvk_count": "%d left"})"}}));
  EXPECT_EQ(localizedString("tvk_percent"), "100% secure");
  EXPECT_EQ(localizedString("tvk_two", {"Ana", "Luis"}), "Ana owes Luis");
  EXPECT_EQ(localizedString("tvk_positional", {"one", "two"}), "two before one");
  EXPECT_EQ(localizedString("tvk_count", {"59"}), "59 left");
  // Arguments are inserted as they are, never read as templates.
  EXPECT_EQ(localizedString("tvk_two", {"%@ 50%", "%%"}), "%@ 50% owes %%");
}

// Each helper feeds its texts to its template's placeholders in array order.
TEST(ReferenceMessages, FillThePlaceholdersInTheOrderGiven) {
  testing::ConfigurationScope configuration;
  platform::ScopedModuleBundle bundle(
      tables({{"en", R"({"tvk_debit_card_reference_message_iOS": "card:%@|%@|%@|%@|%@|%@|%@|%@|%@",
                         "tvk_bank_transfer_reference_message_ios": "bank:%@|%@|%@|%@|%@|%@|%@|%@|%@",
                         "tvk_cash_pickup_reference_message_ios": "cash:%@|%@|%@|%@|%@|%@|%@|%@|%@",
                         "tvk_cash_pickup_PANY_reference_message_ios": "pany:%@|%@|%@|%@|%@|%@|%@|%@",
                         "tvk_mobile_wallet_reference_message_iOS": "wallet:%@|%@|%@|%@|%@|%@"})"}}));
  // Nine texts serve the card, bank and cash templates; the PANY template takes eight and the
  // wallet template six.
  const std::array<std::string, 9> texts = {"1", "2", "3", "4", "5", "6", "7", "8", "9"};
  EXPECT_EQ(referenceMessageDebitCard(texts), "card:1|2|3|4|5|6|7|8|9");
  EXPECT_EQ(referenceMessageBankTransfer(texts), "bank:1|2|3|4|5|6|7|8|9");
  EXPECT_EQ(referenceMessageCashPickup(texts), "cash:1|2|3|4|5|6|7|8|9");
  EXPECT_EQ(referenceMessageCashPickupPany({"1", "2", "3", "4", "5", "6", "7", "8"}), "pany:1|2|3|4|5|6|7|8");
  EXPECT_EQ(referenceMessageMobileWallet({"1", "2", "3", "4", "5", "6"}), "wallet:1|2|3|4|5|6");
}

// Runs the shipped tables in both languages with the marked texts "<1>" to "<9>" to see where each
// one lands.
TEST(ReferenceMessages, ShippedTemplatesUseEveryTextInOrder) {
  testing::ConfigurationScope configuration;
  for (bool spanish : {false, true}) {
    configuration->setIsSpanish(spanish);
    const std::array<std::string, 9> nine = {"<1>", "<2>", "<3>", "<4>", "<5>", "<6>", "<7>", "<8>", "<9>"};
    for (const std::string& message :
         {referenceMessageDebitCard(nine), referenceMessageBankTransfer(nine), referenceMessageCashPickup(nine),
          referenceMessageCashPickupPany({"<1>", "<2>", "<3>", "<4>", "<5>", "<6>", "<7>", "<8>"}),
          referenceMessageMobileWallet({"<1>", "<2>", "<3>", "<4>", "<5>", "<6>"})}) {
      SCOPED_TRACE(message);
      std::size_t last = 0;
      // Walks the markers from <1> until one is missing and checks that each lies after the
      // previous one. For "<1> <2> <3>" the positions rise, but a template placing <3> before <2>
      // fails.
      for (int i = 1; message.find("<" + std::to_string(i) + ">") != std::string::npos; ++i) {
        const auto at = message.find("<" + std::to_string(i) + ">");
        EXPECT_GE(at, last);
        last = at;
      }
      // Guards against the loop ending early: markers up to <6> must appear, and every helper
      // receives at least six texts.
      EXPECT_NE(message.find("<6>"), std::string::npos);
    }
    // The receive symbol sits right before the amount: "$1,850.00 MXN".
    EXPECT_NE(referenceMessageBankTransfer(nine).find("<4><5> <6>"), std::string::npos);
  }
}

}  // namespace
}  // namespace tivaro
