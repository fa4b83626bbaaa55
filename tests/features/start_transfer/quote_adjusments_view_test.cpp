/*
 * Tests QuoteAdjusmentsView, which shows a Quote as four label and value rows: delivery time, fee,
 * total paid and amount received. The fixture sets the en_US locale and a configuration scope,
 * then reads every text node in order. quote() builds a base quote in minor units with two decimal
 * places, for example a total of 10399 that shows as "$103.99 USD". Each case changes one field
 * and checks only the value at its position.
 */
#include "features/start_transfer/quote_adjusments_view.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/locale.hpp"
#include "snapshots.hpp"
#include "support/configuration_scope.hpp"
#include "support/module_test_host.hpp"

namespace tivaro {
namespace {

using namespace platform;

Quote quote() {
  Quote q;
  q.sourceCurrencyIso3Code = "USD";
  q.destinationCurrencyISO3Code = "MXN";
  q.sendAmount = Amount{10000, Currency{"US Dollar", "USD", "$", 2}};
  q.receiveAmount = Amount{175050, Currency{"Mexican Peso", "MXN", "MX$", 2}};
  q.adjustments = {Adjustment{"Fee", Amount{399, Currency{"US Dollar", "USD", "$", 2}}}};
  q.totalCost = Amount{10399, Currency{"US Dollar", "USD", "$", 2}};
  q.deliverySLA = DeliverySLA{"TEN_MINUTES", "Ten minutes"};
  return q;
}

class QuoteAdjusmentsViewTest : public ::testing::Test {
 protected:
  // The eight texts in reading order: label, value, label, value...
  std::vector<std::string> shownTexts(const Quote& q) {
    host.show(QuoteAdjusmentsView(q, 24));
    std::vector<std::string> texts;
    for (const auto& node : host.findAll(byKind(NodeKind::text))) texts.push_back(node.text());
    return texts;
  }

  testing::ConfigurationScope configuration;
  ScopedLocale locale{"en_US"};
  testing::ModuleTestHost host;
};

TEST_F(QuoteAdjusmentsViewTest, ShowsFourLabelledRowsInOrder) {
  // The first two labels carry superscript markers. A ten-minute SLA shows as "10 minutes", and
  // the received amount shows without a grouping comma.
  EXPECT_EQ(shownTexts(quote()), (std::vector<std::string>{"Should arrive within\u00B9", "10 minutes", "Fee\u00B2",
                                                           "$3.99 USD", "You pay", "$103.99 USD", "Recipient gets",
                                                           "MX$1750.50 MXN"}));
  const auto value = host.find(byText("$103.99 USD"));
  // A value allows up to five lines and uses the main text colour; labels use the secondary
  // colour.
  EXPECT_EQ(value.lineLimit(), 5);
  EXPECT_EQ(value.foreground(), ViewColor(ColorRole::text));
  EXPECT_EQ(host.find(byText("You pay")).foreground(), ViewColor(ColorRole::textSecondary));
}

// Per case, row indexes the value among the eight texts: 1 is delivery, 3 the fee, 5 the total and
// 7 the amount received.
TEST_F(QuoteAdjusmentsViewTest, FormatsEachValueItsOwnWay) {
  struct Case {
    const char* name;
    void (*change)(Quote&);
    std::size_t row;  // index of the value among the texts
    const char* expected;
  };
  const Case cases[] = {
      {"no adjustments: a bare fee", [](Quote& q) { q.adjustments.clear(); }, 3, "0.00"},
      {"total over the fixed hundred", [](Quote& q) { q.totalCost.value = 12345; }, 5, "$123.45 USD"},
      {"total grouped", [](Quote& q) { q.totalCost.value = 123456789; }, 5, "$1,234,567.89 USD"},
      {"total over a hundred even with other places",
       [](Quote& q) {
         // Even with a yen currency and no decimal places, the total still shows as dollars with
         // two places: 12345 shows as "$123.45 USD".
         q.totalCost = Amount{12345, Currency{"Yen", "JPY", "¥", 0}};
       },
       5, "$123.45 USD"},
      {"amount received never grouped", [](Quote& q) { q.receiveAmount.value = 123456789; }, 7, "MX$1234567.89 MXN"},
      {"amount received without decimals",
       [](Quote& q) {
         // The received amount uses its own symbol and places, with the code taken from the
         // quote's destination code.
         q.receiveAmount = Amount{5000, Currency{"Yen", "JPY", "¥", 0}};
         q.destinationCurrencyISO3Code = "JPY";
       },
       7, "¥5000 JPY"},
      {"unknown delivery time: empty value", [](Quote& q) { q.deliverySLA.id = "NEXT_MONTH"; }, 1, ""},
  };
  for (const auto& c : cases) {
    Quote q = quote();
    c.change(q);
    const auto texts = shownTexts(q);
    // Every variant still renders all eight texts, including an empty value for an unknown
    // delivery id.
    ASSERT_EQ(texts.size(), 8u) << c.name;
    EXPECT_EQ(texts[c.row], c.expected) << c.name;
    EXPECT_EQ(texts[0], "Should arrive within\u00B9") << c.name;
  }
}

TEST(QuoteAdjusmentsViewPicture, SavedInLightAndDark) {
  ScopedLocale locale{"en_US"};
  Quote q = quote();
  q.deliverySLA.id = "THIRTY_MINUTES_TO_TWO_BUSINESS_DAYS";  // a long value wraps on the right
  // Saves the view in light and dark appearance at a 320 by 360 size.
  testing::saveLightAndDark("quote-adjustments", [&] { return QuoteAdjusmentsView(q, 24); }, {320, 360});
}

}  // namespace
}  // namespace tivaro
