/*
 * Checks the currency amount field's starting text, its input filtering and its delayed
 * formatting, by showing it in a module host under a fixed locale and driving typing, deletion,
 * paste, focus and simulated time. The fixture rebuilds the field from current each time identity
 * changes, and every callback the field gets appends to one log: fill with its text, focus or
 * blur, and wait or done. Tests compare that log to exact sequences, so the order of events is
 * part of what they check. Raising identity before show gives each case a fresh field instead of
 * reusing one.
 */
#include "forms/fields/tvk_currency_field.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/async/published.hpp"
#include "platform/text/locale.hpp"
#include "support/configuration_scope.hpp"
#include "support/module_test_host.hpp"
#include "ui/component_harness.hpp"

namespace tivaro {
namespace {

using namespace platform;
using Log = std::vector<std::string>;

// The field's identifier, used to find its input.
constexpr const char* kField = "amountField";

// Minor units with a peso currency of the given places; 12345 with 2 places is expected to show as
// 123.45.
Amount amountOf(double minorUnits, std::int64_t places) {
  return Amount{minorUnits, Currency{"Mexican Peso", "MXN", "$", places}};
}

class CurrencyFieldTest : public ::testing::Test {
 protected:
  // A screen with one field; a new `identity` builds the field afresh with `amount`.
  void show(Amount amount) {
    // Stored before show because the builder reads current on every rebuild, not once.
    current = std::move(amount);
    host.show(std::make_shared<testing::ComponentHarness>(
        [this] {
          return Embed<TVKCurrencyField>(
                     Binding<bool>([this] { return loading; }, [this](const bool& v) { loading = v; }), current,
                     "You send", Country{std::nullopt, "Mexico", "MEX"},
                     [this](const std::string& text) { log.push_back("fill " + text); },
                     [this](bool focused) { log.push_back(focused ? "focus" : "blur"); },
                     [this](bool on) { log.push_back(on ? "wait" : "done"); }, kField)
              .identity(identity.get());
        },
        identity));
  }
  std::string text() { return host.find(byId(kField)).text(); }
  Log fills() const {
    Log out;
    for (const auto& entry : log) {
      if (entry.starts_with("fill")) out.push_back(entry);
    }
    return out;
  }
  long count(const std::string& entry) const { return std::count(log.begin(), log.end(), entry); }

  testing::ConfigurationScope configuration;
  // A fixed default so the separators are known; a case may nest its own ScopedLocale.
  ScopedLocale locale{"en_US"};
  testing::ModuleTestHost host;
  // Given to the field as its identity and to the harness as the only observed publisher, so
  // bumping it rebuilds the field.
  Published<int> identity{0};
  Amount current;
  // Reached through a Binding built in show rather than a Published, so changing it does not
  // rebuild the field.
  bool loading = false;
  Log log;
};

// Zero shows -, the same as the placeholder; the separator follows the locale and no grouping is
// added: 123456789 with 2 places shows 1234567.89. Building the field logs nothing.
TEST_F(CurrencyFieldTest, StartsFromTheAmountInTheLocalesFormat) {
  struct Case {
    const char* locale;
    double minor;
    std::int64_t places;
    const char* text;
  };
  for (const auto& c : {Case{"en_US", 0, 2, "-"}, Case{"en_US", 12345, 2, "123.45"}, Case{"de_DE", 12345, 2, "123,45"},
                        Case{"en_US", 500, 0, "500"}, Case{"en_US", 123456789, 2, "1234567.89"}}) {
    SCOPED_TRACE(c.text);
    ScopedLocale scoped(c.locale);
    // Bumped first so each case gets a new field under its own locale.
    identity = identity.get() + 1;
    show(amountOf(c.minor, c.places));
    EXPECT_EQ(text(), c.text);  // the text itself, not the placeholder
  }
  EXPECT_EQ(host.find(byId(kField)).placeholder(), "-");
  EXPECT_EQ(host.find(byId(kField)).keyboard(), KeyboardKind::decimalPad);
  EXPECT_TRUE(log.empty());
}

TEST_F(CurrencyFieldTest, TypingIsBoundedAndFormattedAfterTheWait) {
  struct Case {
    std::int64_t places;
    const char* typed;
    std::size_t deletes;
    const char* whileTyping;
    const char* formatted;
    Log fills;
  };
  // Typing keeps at most 8 whole digits and the currency's places, so 12,345 stops at 12,34; after
  // the wait the text is padded with a dot separator. Text with two separators, a lone separator,
  // or nothing left after deleting is neither formatted nor reported, yet every case logs one
  // done.
  const Case cases[] = {
      {2, "123456789", 0, "12345678", "12345678.00", {"fill 12345678"}},  // a ninth digit is cut
      {2, "12,345", 0, "12,34", "12.34", {"fill 12.34"}},
      {2, "12345678,123", 0, "12345678,12", "12345678.12", {"fill 12345678.12"}},  // 11 with a separator
      {2, ".5", 0, ".5", "0.50", {"fill .5"}},
      {0, "12.5", 0, "12.", "12", {"fill 12."}},
      {2, "1.2.3", 0, "1.2.3", "1.2.3", {}},
      {2, ".", 0, ".", ".", {}},
      {2, "5", 1, "", "", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    log.clear();
    identity = identity.get() + 1;
    show(amountOf(0, c.places));  // "-": the first character replaces it
    ASSERT_TRUE(host.type(byId(kField), c.typed));
    if (c.deletes > 0) {
      ASSERT_TRUE(host.deleteBackward(byId(kField), c.deletes));
    }
    EXPECT_EQ(text(), c.whileTyping);
    EXPECT_EQ(count("done"), 0);
    // 2.5 s is past the wait; the next test shows 2.0 s after an edit is not.
    host.advance(Duration(2.5));
    EXPECT_EQ(text(), c.formatted);
    EXPECT_EQ(fills(), c.fills);
    EXPECT_EQ(log.back(), "done");
    EXPECT_EQ(count("done"), 1);
  }
}

// Edits at 0 s and 2 s leave the text unformatted at 4 s and formatted at 4.5 s, 2.5 s after the
// last edit, so each edit restarts the wait.
TEST_F(CurrencyFieldTest, EveryEditRestartsTheWaitAndLosingFocusFormatsAtOnce) {
  show(amountOf(0, 2));
  ASSERT_TRUE(host.type(byId(kField), "1"));
  host.advance(Duration(2.0));
  ASSERT_TRUE(host.type(byId(kField), "2"));
  host.advance(Duration(2.0));
  EXPECT_EQ(text(), "12");
  EXPECT_EQ(count("wait"), 2);
  host.advance(Duration(0.5));
  EXPECT_EQ(text(), "12.00");
  EXPECT_EQ(fills(), Log{"fill 12"});

  // Done on the keyboard, and any other loss of focus, format before the wait is over; the wait
  // then ends without a second run.
  for (const bool done : {true, false}) {
    SCOPED_TRACE(done ? "done" : "blur");
    log.clear();
    ASSERT_TRUE(host.type(byId(kField), "3"));
    if (done) {
      ASSERT_TRUE(host.pressKeyboardDone());
    } else {
      host.find(byId(kField)).blur();
    }
    EXPECT_FALSE(host.find(byId(kField)).focused());
    EXPECT_EQ(text(), "12.00");  // the "3" was one decimal too many
    Log expected{"wait", "wait", "blur", "fill 12.00", "done"};
    if (!done) expected.insert(expected.begin(), "focus");  // Done left the field unfocused
    EXPECT_EQ(log, expected);
    // The wait still pending from the typed 3 ends with no second fill or done.
    host.advance(Duration(5));
    EXPECT_EQ(count("done"), 1);
  }
}

// When loading is on as the wait ends, nothing is formatted or reported and no done is logged; a
// later blur with loading off formats and reports.
TEST_F(CurrencyFieldTest, ARunWhileLoadingIsSkippedEntirely) {
  show(amountOf(0, 2));
  ASSERT_TRUE(host.type(byId(kField), "9"));
  loading = true;
  host.advance(Duration(2.5));
  EXPECT_EQ(text(), "9");
  EXPECT_EQ(log, (Log{"focus", "wait"}));
  loading = false;
  host.find(byId(kField)).blur();
  EXPECT_EQ(text(), "9.00");
  EXPECT_EQ(fills(), Log{"fill 9"});
  EXPECT_EQ(log.back(), "done");
}

// Focus then blur on 100.00 reports 100.00 each time though nothing changed; a typed 9 would be a
// third decimal and is removed, yet it still logs wait twice and a fill follows.
TEST_F(CurrencyFieldTest, AnUnchangedFormatLeavesTheNextEditFiltered) {
  show(amountOf(10000, 2));
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(host.find(byId(kField)).focus());
    host.find(byId(kField)).blur();
    EXPECT_EQ(text(), "100.00");
  }
  EXPECT_EQ(fills(), (Log{"fill 100.00", "fill 100.00"}));
  log.clear();
  ASSERT_TRUE(host.type(byId(kField), "9"));
  EXPECT_EQ(text(), "100.00");  // a third decimal is removed
  EXPECT_EQ(count("wait"), 2);  // and the edit restarts the wait
  host.advance(Duration(2.5));
  EXPECT_EQ(fills(), Log{"fill 100.00"});
}

TEST_F(CurrencyFieldTest, TheZeroMarkerGivesWayToTypingAndSignsAreNeverReported) {
  show(amountOf(0, 2));
  EXPECT_EQ(text(), "-");
  ASSERT_TRUE(host.type(byId(kField), "5"));
  EXPECT_EQ(text(), "5");
  host.advance(Duration(2.5));
  EXPECT_EQ(text(), "5.00");
  EXPECT_EQ(fills(), Log{"fill 5"});

  // A sign that reaches the text some other way is formatted but not reported.
  log.clear();
  ASSERT_TRUE(host.deleteBackward(byId(kField), 4));
  ASSERT_TRUE(host.paste(byId(kField), "-7"));
  host.advance(Duration(2.5));
  EXPECT_EQ(text(), "-7.00");
  EXPECT_EQ(fills(), Log{});
  EXPECT_EQ(log.back(), "done");
}

// The wait started by the old field fires after identity rebuilds it, reporting the old text 5
// while the new field keeps showing 200.00.
TEST_F(CurrencyFieldTest, APendingWaitOutlivesTheFieldAndStillReportsItsText) {
  show(amountOf(0, 2));
  ASSERT_TRUE(host.type(byId(kField), "5"));
  // Rebuilt with a new amount: the new field shows it; the old wait formats the old text.
  current = amountOf(20000, 2);
  identity = identity.get() + 1;
  // A zero advance lets the rebuild happen without reaching the end of the wait.
  host.advance(Duration::zero());
  EXPECT_EQ(text(), "200.00");
  host.advance(Duration(2.5));
  EXPECT_EQ(fills(), Log{"fill 5"});
  EXPECT_EQ(log.back(), "done");
  EXPECT_EQ(text(), "200.00");

  // Gone altogether with a wait pending: it still runs, on its own state.
  log.clear();
  ASSERT_TRUE(host.type(byId(kField), "1"));
  // With the screen replaced the wait still runs; the typed 1 was a third decimal and was dropped,
  // so it reports 200.00.
  host.show(EmptyView());
  host.advance(Duration(2.5));
  EXPECT_EQ(fills(), Log{"fill 200.00"});
  EXPECT_EQ(count("done"), 1);
}

}  // namespace
}  // namespace tivaro
