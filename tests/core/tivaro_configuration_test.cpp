/*
 * Checks the configuration record: its default values, how the language and date-format setters
 * turn input text into stored values, and how the sender details write three fields at once. It
 * also checks that snapshots are fixed copies a reader can hold while writers publish new ones.
 * Each test that changes the record goes through testing::ConfigurationScope, whose `->` reaches
 * the same record that TivaroConfiguration::shared() returns, as the last test confirms. The
 * thread test relies on update() applying a whole change before any reader's snapshot() can see
 * it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "core/tivaro_configuration.hpp"
#include "platform/data/print.hpp"
#include "support/configuration_scope.hpp"

namespace tivaro {
namespace {

TEST(TivaroConfiguration, FreshRecordHasTheDefaults) {
  platform::PrintCapture fontNotices;  // its default appearance registers the fonts again
  TivaroConfiguration record;
  EXPECT_NE(record.appearance(), nullptr);
  // The field checks read through the snapshot handle. The final comparison with a default-built
  // ConfigurationSnapshot also catches a field that no line above names but whose initial value is
  // not its default.
  const auto s = record.snapshot();
  EXPECT_EQ(s->environment, TivaroEnvironment::production);
  EXPECT_FALSE(s->isSpanish);
  EXPECT_EQ(s->dateFormat, TivaroDateFormats::locale);
  EXPECT_EQ(s->tokenSenderId, std::nullopt);
  EXPECT_EQ(s->clientId, std::nullopt);
  EXPECT_FALSE(s->isKnownCustomer);
  EXPECT_EQ(s->rsp, std::nullopt);
  EXPECT_EQ(s->singleMethod, std::nullopt);
  EXPECT_EQ(s->token, "");
  EXPECT_EQ(s->senderId, "");
  EXPECT_EQ(s->kycStatus, "");
  EXPECT_FALSE(s->accountFunding);
  EXPECT_EQ(*s, ConfigurationSnapshot{});
}

// The table fixes the accepted spellings. Letter case and the underscore or hyphen separator vary
// freely. Leading or trailing spaces, a missing or different region, extra text, a missing
// separator and the empty string all give false.
TEST(TivaroConfiguration, LanguageSelectedSpanishOnlyForMexicanSpanish) {
  struct Case {
    const char* text;
    bool spanish;
  };
  const Case cases[] = {
      {"es_MX", true},   {"Es_mX", true},    {"ES-MX", true},  {"es-mx", true},
      {"es_mx", true},   {"es", false},      {"es_ES", false}, {"en_US", false},
      {"en-us", false},  {" es_MX", false},  {"es_MX ", false}, {"", false},
      {"es_MX_x", false}, {"esmx", false},
  };
  testing::ConfigurationScope config;
  for (const auto& c : cases) {
    // Setting the opposite of the expected result first makes a call that leaves the flag
    // untouched fail every row. For "es" the flag starts true and must become false.
    config->setIsSpanish(!c.spanish);  // the result must not depend on the previous value
    config->languageSelected(c.text);
    EXPECT_EQ(config->isSpanish(), c.spanish) << "'" << c.text << "'";
  }
}

// Only the four patterns, with exactly this case and spacing, pick a named format. Anything else,
// including "locale" itself and the empty string, falls back to TivaroDateFormats::locale.
TEST(TivaroConfiguration, DateFormatSelectedMatchesPatternsExactly) {
  struct Case {
    const char* text;
    TivaroDateFormats format;
  };
  const Case cases[] = {
      {"yyyy-MM-dd", TivaroDateFormats::yearMonthDay},
      {"dd/MM/yyyy", TivaroDateFormats::dayMonthYear},
      {"MM/dd/yyyy", TivaroDateFormats::monthDayYear},
      {"MMM dd, yyyy", TivaroDateFormats::fullDate},
      {"mmm dd, yyyy", TivaroDateFormats::locale},
      {"YYYY-MM-DD", TivaroDateFormats::locale},
      {" yyyy-MM-dd", TivaroDateFormats::locale},
      {"locale", TivaroDateFormats::locale},
      {"", TivaroDateFormats::locale},
  };
  testing::ConfigurationScope config;
  for (const auto& c : cases) {
    // Resetting to fullDate before each row shows that the fallback is an explicit write. For ""
    // the value must move from fullDate to locale rather than stay.
    config->setDateFormat(TivaroDateFormats::fullDate);
    config->dateFormatSelected(c.text);
    EXPECT_EQ(config->dateFormat(), c.format) << "'" << c.text << "'";
  }
}

// Every call writes all three values. A missing KYC status clears kycStatus to an empty string,
// and accountFunding is true only for "ACCOUNTFUNDING", so "PREFUNDING" gives false.
TEST(TivaroConfiguration, SenderDetailsWriteTheThreeSenderValues) {
  testing::ConfigurationScope config;
  config->applySenderDetails("S-1", std::string("APPROVED"), std::string("ACCOUNTFUNDING"));
  EXPECT_EQ(config->senderId(), "S-1");
  EXPECT_EQ(config->kycStatus(), "APPROVED");
  EXPECT_TRUE(config->accountFunding());

  config->applySenderDetails("S-2", std::nullopt, std::string("PREFUNDING"));
  EXPECT_EQ(config->senderId(), "S-2");
  EXPECT_EQ(config->kycStatus(), "");
  EXPECT_FALSE(config->accountFunding());

  config->applySenderDetails("S-3", std::string("PENDING"), std::string("ACCOUNTFUNDING"));
  // The second call, with no funding value, turns off the flag the first call turned on, so the
  // flag is not sticky.
  config->applySenderDetails("S-3", std::string("PENDING"), std::nullopt);
  EXPECT_FALSE(config->accountFunding());
}

TEST(TivaroConfiguration, HeldSnapshotStaysAsItWasAfterAWrite) {
  testing::ConfigurationScope config;
  // This snapshot must keep its old values after the setters run. That means each setter publishes
  // a new snapshot rather than editing the one already handed out.
  const auto before = config->snapshot();
  config->setEnvironment(TivaroEnvironment::sandbox);
  config->setToken("abc");
  EXPECT_EQ(before->environment, TivaroEnvironment::production);
  EXPECT_EQ(before->token, "");
  EXPECT_EQ(config->environment(), TivaroEnvironment::sandbox);
  EXPECT_EQ(config->token(), "abc");
}

// Readers on other threads always see the fields of one update together.
TEST(TivaroConfiguration, ReadersOnOtherThreadsSeeWholeUpdates) {
  // Three readers loop over snapshots while the main thread makes 2000 updates. For i = 42 an
  // update writes token and senderId as "42" and isSpanish as false, because the length 2 is even.
  // A reader that sees the two strings differ, or the flag disagree with the length, counts a torn
  // read.
  testing::ConfigurationScope config;
  std::atomic<bool> done{false};
  std::atomic<int> torn{0};
  std::vector<std::thread> readers;
  for (int r = 0; r < 3; ++r) {
    readers.emplace_back([&] {
      while (!done.load()) {
        auto s = config->snapshot();
        if (s->token != s->senderId || s->isSpanish != (s->token.size() % 2 == 1)) ++torn;
      }
    });
  }
  for (int i = 0; i < 2000; ++i) {
    config->update([i](ConfigurationSnapshot& s) {
      s.token = std::to_string(i);
      s.senderId = s.token;
      s.isSpanish = s.token.size() % 2 == 1;
    });
  }
  // This is set only after every update has returned, so the value checked below comes from the
  // last update, i = 1999.
  done = true;
  for (auto& t : readers) t.join();
  EXPECT_EQ(torn.load(), 0);
  EXPECT_EQ(config->token(), "1999");
}

// A write through the static shared() must show through the scope's record, and both must be one
// object at one address.
TEST(TivaroConfiguration, SharedIsOneRecord) {
  testing::ConfigurationScope config;
  TivaroConfiguration::shared().setKycStatus("X");
  EXPECT_EQ(&TivaroConfiguration::shared(), &*config);
  EXPECT_EQ(config->kycStatus(), "X");
}

}  // namespace
}  // namespace tivaro
