/*
 * Checks the public enums' conversions. Integer raw values map to the environment, provider and
 * transfer-method cases and back, and out-of-range integers give no value. Providers and methods
 * render as fixed upper-case texts. Date-format strings convert only on an exact, case-sensitive
 * match. Each table row is checked in both directions wherever the row holds a case.
 */
#include <gtest/gtest.h>

#include <unordered_set>

#include "tivaro/rsp.hpp"
#include "tivaro/tivaro_date_formats.hpp"
#include "tivaro/tivaro_environment.hpp"
#include "tivaro/transfer_method.hpp"

namespace tivaro {
namespace {

TEST(PublicEnums, IntegerRawValueConstructorsRejectOutOfRange) {
  struct Case {
    int raw;
    std::optional<TivaroEnvironment> environment;
    std::optional<RSP> rsp;
    std::optional<TransferMethod> method;
  };
  // The rows run from -1 to 4, plus one value far out of range. The environment accepts only 0 and
  // 1, while the other two enums accept 0 through 3. So rows 2 and 3 give nullopt for the
  // environment alone.
  const Case cases[] = {
      {-1, std::nullopt, std::nullopt, std::nullopt},
      {0, TivaroEnvironment::production, RSP::visa, TransferMethod::bankAccount},
      {1, TivaroEnvironment::sandbox, RSP::mastercard, TransferMethod::cashPickup},
      {2, std::nullopt, RSP::moneygram, TransferMethod::pushToCard},
      {3, std::nullopt, RSP::convera, TransferMethod::mobileWallet},
      {4, std::nullopt, std::nullopt, std::nullopt},
      {1 << 30, std::nullopt, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(environmentFromRawValue(c.raw), c.environment) << c.raw;
    EXPECT_EQ(rspFromRawValue(c.raw), c.rsp) << c.raw;
    EXPECT_EQ(transferMethodFromRawValue(c.raw), c.method) << c.raw;
    // Round trip: rawValue of the expected case must give back the row's integer, so both
    // directions agree.
    if (c.rsp) { EXPECT_EQ(rawValue(*c.rsp), c.raw); }
    if (c.method) { EXPECT_EQ(rawValue(*c.method), c.raw); }
    if (c.environment) { EXPECT_EQ(rawValue(*c.environment), c.raw); }
  }
}

TEST(PublicEnums, ProviderAndMethodTexts) {
  EXPECT_EQ(rspText(RSP::visa), "VISA");
  EXPECT_EQ(rspText(RSP::mastercard), "MASTERCARD");
  EXPECT_EQ(rspText(RSP::moneygram), "MONEYGRAM");
  EXPECT_EQ(rspText(RSP::convera), "CONVERA");
  EXPECT_EQ(transferMethodText(TransferMethod::bankAccount), "BANK_ACCOUNT");
  EXPECT_EQ(transferMethodText(TransferMethod::cashPickup), "CASH_PICKUP");
  EXPECT_EQ(transferMethodText(TransferMethod::pushToCard), "PUSH_TO_CARD");
  EXPECT_EQ(transferMethodText(TransferMethod::mobileWallet), "MOBILE_WALLET");
  // The duplicate insertion collapses and the set holds 2. This shows that RSP can be hashed and
  // is compared by case.
  std::unordered_set<RSP> providers{RSP::visa, RSP::visa, RSP::convera};
  EXPECT_EQ(providers.size(), 2u);
}

TEST(PublicEnums, DateFormatRawValuesRoundTripAndMatchExactly) {
  struct Case {
    const char* raw;
    std::optional<TivaroDateFormats> format;
  };
  // Rows that differ from a valid raw value only in letter case must give nullopt. This shows that
  // matching is exact and not case-folded.
  const Case cases[] = {
      {"yyyy-MM-dd", TivaroDateFormats::yearMonthDay},
      {"dd/MM/yyyy", TivaroDateFormats::dayMonthYear},
      {"MM/dd/yyyy", TivaroDateFormats::monthDayYear},
      {"MMM dd, yyyy", TivaroDateFormats::fullDate},
      {"locale", TivaroDateFormats::locale},
      {"Locale", std::nullopt},
      {"mm/dd/yyyy", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(dateFormatFromRawValue(c.raw), c.format) << c.raw;
    if (c.format) { EXPECT_EQ(rawValue(*c.format), c.raw); }
  }
}

}  // namespace
}  // namespace tivaro
