#include "model/quote.hpp"

#include <gtest/gtest.h>

#include "platform/locale.hpp"

namespace tivaro {
namespace {

TEST(FormatDecimal, FixedDigitsGroupedInTheCurrentLocale) {
  struct Case {
    const char* locale;
    double value;
    int digits;
    const char* expected;
  };
  const Case cases[] = {
      {"en_US", 1234.5, 2, "1,234.50"},
      {"en_US", 2.125, 2, "2.12"},  // half to even
      {"en_US", 2.135, 2, "2.14"},
      {"en_US", -2.99, 2, "-2.99"},
      {"en_US", 17.25, 4, "17.2500"},
      {"en_US", 1500, 0, "1,500"},
      {"de_DE", 1234.5, 2, "1.234,50"},
      {"es_MX", 1234.5, 2, "1,234.50"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.locale) + " " + std::to_string(c.value));
    platform::ScopedLocale locale(c.locale);
    EXPECT_EQ(formatDecimal(c.value, c.digits), c.expected);
  }
}

}  // namespace
}  // namespace tivaro
