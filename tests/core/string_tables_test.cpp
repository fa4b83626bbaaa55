// Checks the shipped string tables against what the module's code asks of them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "core/localization.hpp"
#include "platform/data/bundle.hpp"

namespace tivaro {
namespace {

StringTable shippedTable(const std::string& language) {
  const auto text = platform::Bundle::module()->data(language + ".lproj/Localizable.json");
  if (!text) {
    ADD_FAILURE() << "no table for " << language;
    return {};
  }
  auto table = parseStringTable(*text);
  EXPECT_TRUE(table) << language << " table is not a JSON object of texts";
  return table.value_or(StringTable{});
}

// How many arguments a template consumes: sequential placeholders ("%@", "%d"...) count one each,
// positional ones ("%2$@") up to their highest index. -1 for a stray percent sign.
int placeholderCount(const std::string& format) {
  int sequential = 0, positional = 0;
  static const std::regex placeholder(R"(%(%|(\d+)\$(@|l{0,2}[di])|(@|l{0,2}[di])))");
  std::string rest = std::regex_replace(format, placeholder, "");
  if (rest.find('%') != std::string::npos) return -1;
  for (std::sregex_iterator it(format.begin(), format.end(), placeholder), end; it != end; ++it) {
    if ((*it)[1] == "%") continue;
    if ((*it)[2].matched) {
      positional = std::max(positional, std::stoi((*it)[2]));
    } else {
      ++sequential;
    }
  }
  return std::max(sequential, positional);
}

// What the callers described for the module pass; every other key is looked up without arguments.
const std::map<std::string, int>& argumentsPassedByCallers() {
  static const std::map<std::string, int> counts = {
      {"tvk_add_a_new_delivery_method_iOS", 1},
      {"tvk_additional_information_bank_transfer", 2},
      {"tvk_additional_information_cash_pickup", 2},
      {"tvk_additional_information_deposit_via_debit_card", 2},
      {"tvk_additional_information_description", 1},
      {"tvk_additional_information_mobile_wallet", 3},
      {"tvk_bank_transfer_reference_message_ios", 9},
      {"tvk_call_support", 1},
      {"tvk_cash_pickup_PANY_reference_message_ios", 8},
      {"tvk_cash_pickup_reference_message_ios", 9},
      {"tvk_country_drop_down_options", 1},
      {"tvk_date_available_long_description", 1},
      {"tvk_debit_card_reference_message_iOS", 9},
      {"tvk_disclosures_line_two_iOS", 2},
      {"tvk_error_empty_dynamic_field", 1},
      {"tvk_error_maxlength_number", 2},
      {"tvk_error_minlength_number", 2},
      {"tvk_error_regex", 1},
      {"tvk_mobile_wallet_reference_message_iOS", 6},
      {"tvk_permanently_delete_card_ios", 2},
      {"tvk_permanently_delete_name_recipient", 1},
      {"tvk_recipient_no_saved_bank_accounts_ios", 1},
      {"tvk_recipient_no_saved_debit_cards_ios", 1},
      {"tvk_review_page_changed_rate_advice_iOS", 3},
      {"tvk_session_expired_seconds_iOS", 1},
      {"tvk_transfer_availability_date_iOS", 1},
      {"tvk_transfer_to", 1},
  };
  return counts;
}

class StringTables : public ::testing::Test {
 protected:
  StringTable en = shippedTable("en");
  StringTable es = shippedTable("es");
};

TEST_F(StringTables, HoldTheSameKeysWithPlaceholdersForWhatCallersPass) {
  ASSERT_GT(en.size(), 250u);
  for (const auto& [key, text] : en) EXPECT_TRUE(es.contains(key)) << key << " is missing in Spanish";
  for (const auto& [key, text] : es) EXPECT_TRUE(en.contains(key)) << key << " is missing in English";
  for (const auto* table : {&en, &es}) {
    for (const auto& [key, text] : *table) {
      const auto expected = argumentsPassedByCallers().find(key);
      EXPECT_EQ(placeholderCount(text), expected == argumentsPassedByCallers().end() ? 0 : expected->second)
          << key << ": " << text;
    }
  }
}

TEST_F(StringTables, KeepTheTextRulesTheScreensRelyOn) {
  for (const auto* table : {&en, &es}) {
    // The receipt looks the destination row up under one key and labels it with the other.
    EXPECT_EQ(table->at("tvk_destination_country"), table->at("tvk_recipient_new_destination_country"));
    // The countdown bolds the first occurrence of its number, so no digit may come before it.
    const std::string& countdown = table->at("tvk_session_expired_seconds_iOS");
    const auto before = countdown.substr(0, countdown.find("%@"));
    EXPECT_EQ(before.find_first_of("0123456789"), std::string::npos) << countdown;
    // The learn-more line splits the long text at the short one and makes the start a link.
    EXPECT_EQ(table->at("tvk_learn_more_about_delivery_methods").rfind(table->at("tvk_learn_more"), 0), 0u);
    // The review consent sentence links the first occurrence of each document title.
    EXPECT_EQ(table->at("tvk_privacy_you_agree").find(table->at("tvk_pdf_terms_of_use_title")), std::string::npos);
    EXPECT_EQ(table->at("tvk_privacy_you_agree").find(table->at("tvk_privacy_policy")), std::string::npos);
  }
}

std::vector<std::filesystem::path> moduleSources() {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(std::filesystem::path(TIVARO_SOURCE_DIR) / "src")) {
    const auto extension = entry.path().extension();
    if (entry.is_regular_file() && (extension == ".cpp" || extension == ".hpp")) files.push_back(entry.path());
  }
  return files;
}

std::string contents(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

// The number of elements of a braced list starting at `open`, or -1 when it is not a plain list.
int bracedListSize(const std::string& text, std::size_t open) {
  int depth = 0, commas = 0;
  bool empty = true;
  for (std::size_t i = open; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') {
      const auto close = text.find('"', i + 1);
      if (close == std::string::npos) return -1;
      i = close;
      empty = false;
    } else if (c == '{' || c == '(' || c == '[') {
      if (++depth > 1) empty = false;
    } else if (c == '}' || c == ')' || c == ']') {
      if (--depth == 0) return empty ? 0 : commas + 1;
    } else if (c == ',' && depth == 1) {
      ++commas;
    } else if (!std::isspace(static_cast<unsigned char>(c))) {
      empty = false;
    }
  }
  return -1;
}

// Grows with every screen: each key the module's code names is in both tables, and each call that
// spells out its arguments passes as many as the template takes.
TEST_F(StringTables, CoverEveryKeyTheModuleUses) {
  // The module's keys begin "tvk_", except the one delete control's.
  static const std::regex keyLiteral(R"re("(tvk_[A-Za-z0-9_]+|delete_recipient_account)")re");
  static const std::regex call(R"re(localizedString\(\s*"(tvk_[A-Za-z0-9_]+|delete_recipient_account)"\s*([,)]))re");
  std::set<std::string> used;
  int checkedCalls = 0;
  for (const auto& file : moduleSources()) {
    const std::string text = contents(file);
    for (std::sregex_iterator it(text.begin(), text.end(), keyLiteral), end; it != end; ++it) used.insert((*it)[1]);
    for (std::sregex_iterator it(text.begin(), text.end(), call), end; it != end; ++it) {
      const std::string key = (*it)[1];
      int passed = 0;
      if ((*it)[2] == ",") {
        const auto open = text.find_first_not_of(" \t\r\n", static_cast<std::size_t>(it->position(2) + 1));
        if (open == std::string::npos || text[open] != '{') continue;  // arguments built elsewhere
        passed = bracedListSize(text, open);
        if (passed < 0) continue;
      }
      ++checkedCalls;
      if (en.contains(key)) {
        EXPECT_EQ(placeholderCount(en.at(key)), passed) << key << " in " << file.filename();
      }
    }
  }
  EXPECT_GE(used.size(), 3u);
  EXPECT_GE(checkedCalls, 3);
  for (const auto& key : used) {
    EXPECT_TRUE(en.contains(key)) << key << " is not in the English table";
    EXPECT_TRUE(es.contains(key)) << key << " is not in the Spanish table";
  }
}

}  // namespace
}  // namespace tivaro
