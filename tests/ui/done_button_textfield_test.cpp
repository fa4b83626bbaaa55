/*
 * Tests DoneButtonTextfield, a text field whose edits are checked against a length limit, a
 * pattern and an entry type before they are written to a Binding. The fixture's binding stores
 * each write in value and appends it to writes, so a test can see intermediate writes as well as
 * the final text. Host edit calls (type, paste, deleteBackward) return whether the field accepted
 * the edit. The field is rebuilt in a ComponentHarness, so changes to value or connectivity reach
 * it only after setNeedsRender.
 */
#include "ui/done_button_textfield.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/localization.hpp"
#include "platform/text/text.hpp"
#include "support/fake_reachability.hpp"
#include "support/module_test_host.hpp"
#include "ui/component_harness.hpp"

namespace tivaro {
namespace {

using namespace platform;
using Type = DoneButtonTextfield::TextFieldType;

// An en_US formatter with exactly two fraction digits, used by the currency and custom entry
// types, so values show as "1.23".
DecimalFormatter twoDigits() {
  DecimalFormatter f;
  f.locale = "en_US";
  f.minimumFractionDigits = 2;
  f.maximumFractionDigits = 2;
  return f;
}

class DoneButtonTextfieldTest : public ::testing::Test {
 protected:
  // Shows one field bound to `value`; every write to the binding is logged in `writes`.
  void show(Type type, std::optional<std::string> regex = std::nullopt) {
    // The build lambda rereads maxLength on every render, yet
    // TheCoordinatorKeepsTheConfigurationItWasMadeWith shows that the field keeps the first value.
    host.show(std::make_shared<testing::ComponentHarness>([this, type, regex] {
      return DoneButtonTextfield(binding, std::nullopt, KeyboardKind::asciiCapable, maxLength, regex, type, twoDigits(),
                                 connection.observer)
          .body()
          .accessibilityIdentifier("field");
    }));
  }
  std::string shown() { return host.find(byId("field")).text(); }

  testing::ModuleTestHost host;
  testing::FakeConnection connection;
  int maxLength = 5;
  std::string value;
  std::vector<std::string> writes;
  Binding<std::string> binding{[this] { return value; },
                               [this](const std::string& v) {
                                 value = v;
                                 writes.push_back(v);
                               }};
};

TEST_F(DoneButtonTextfieldTest, TheLimitCountsCharactersAndRefusesWholeEdits) {
  show(Type::plain);
  // Worked count: "ab", one emoji that is two UTF-16 units, and "cd" make five characters in six
  // units, and the limit of five counts characters, so this is accepted and "e" is refused.
  EXPECT_TRUE(host.type(byId("field"), "ab\xF0\x9F\x98\x80" "cd"));  // five characters, six UTF-16 units
  EXPECT_FALSE(host.type(byId("field"), "e"));
  EXPECT_EQ(shown(), "ab\xF0\x9F\x98\x80" "cd");
  EXPECT_EQ(value, "ab\xF0\x9F\x98\x80" "cd");

  // Deleting two characters leaves three, so pasting three more would make six. The whole paste is
  // refused rather than cut down to fit.
  EXPECT_TRUE(host.deleteBackward(byId("field"), 2));
  EXPECT_FALSE(host.paste(byId("field"), "xyz"));  // three plus three: refused, not cut to fit
  EXPECT_EQ(shown(), "ab\xF0\x9F\x98\x80");
  EXPECT_TRUE(host.paste(byId("field"), "xy"));
  EXPECT_EQ(value, "ab\xF0\x9F\x98\x80xy");
}

// A maxLength of 0 acts as a limit of 1000 characters, not as no limit.
TEST_F(DoneButtonTextfieldTest, ZeroMeansAThousandCharacters) {
  maxLength = 0;
  show(Type::plain);
  EXPECT_TRUE(host.paste(byId("field"), std::string(1000, 'a')));
  EXPECT_EQ(characterCount(shown()), 1000u);
  EXPECT_FALSE(host.type(byId("field"), "b"));
  EXPECT_EQ(value.size(), 1000u);
}

TEST_F(DoneButtonTextfieldTest, TheFieldShowsTheBoundTextCutToTheLimitWhileTheBindingKeepsIt) {
  value = "ab";
  show(Type::plain);
  EXPECT_EQ(shown(), "ab");  // a prefilled value shows when the field is made

  // Outside changes are shown cut to five characters, but the binding is not rewritten and keeps
  // all eight.
  value = "abcdefgh";
  host.setNeedsRender();
  EXPECT_EQ(shown(), "abcde");
  EXPECT_EQ(value, "abcdefgh");

  value = "";  // a change from outside, as a clear icon makes
  host.setNeedsRender();
  EXPECT_EQ(shown(), "");
  EXPECT_TRUE(host.type(byId("field"), "xy"));
  EXPECT_EQ(shown(), "xy");
  EXPECT_EQ(value, "xy");
}

// With this pattern each keystroke is first written as typed and then written again upper-cased.
TEST_F(DoneButtonTextfieldTest, OnlyTheTwoCapitalsPatternActsWhileTyping) {
  maxLength = 2;
  show(Type::plain, "^[A-Z]{2}$");
  host.type(byId("field"), "gb");
  EXPECT_EQ(shown(), "GB");
  // The binding takes what was typed, then what is shown.
  EXPECT_EQ(writes, (std::vector<std::string>{"g", "G", "Gb", "GB"}));
  EXPECT_FALSE(host.type(byId("field"), "x"));
  EXPECT_EQ(shown(), "GB");

  testing::ModuleTestHost other;
  std::string digitsOnly;
  other.show(DoneButtonTextfield(Binding<std::string>([&] { return digitsOnly; },
                                                      [&](const std::string& v) { digitsOnly = v; }),
                                 std::nullopt, KeyboardKind::asciiCapable, 5, "^[0-9]*$", Type::plain, twoDigits(),
                                 connection.observer)
                 .body()
                 .accessibilityIdentifier("digits"));
  // A different pattern does not filter typing: letters pass a digits-only pattern.
  EXPECT_TRUE(other.type(byId("digits"), "ab"));
  EXPECT_EQ(digitsOnly, "ab");
}

// Digits enter from the right through the two fraction digits: 1 gives 0.01, 2 gives 0.12 and 3
// gives 1.23. Each type call reports false because the field writes its own text instead.
TEST_F(DoneButtonTextfieldTest, CurrencyEntryShiftsDigitsThroughTheFractionAndEmptiesAtZero) {
  maxLength = 10;
  show(Type::currency);
  std::vector<std::string> steps;
  for (const char* digit : {"1", "2", "3"}) {
    EXPECT_FALSE(host.type(byId("field"), digit));  // the field rewrites itself and refuses the edit
    steps.push_back(shown());
    EXPECT_EQ(value, shown());
  }
  EXPECT_EQ(steps, (std::vector<std::string>{"0.01", "0.12", "1.23"}));

  steps.clear();
  for (int i = 0; i < 3; ++i) {
    host.deleteBackward(byId("field"));
    steps.push_back(shown());
    EXPECT_EQ(value, shown());
  }
  // Deleting reverses the shift, and at zero the field becomes empty rather than showing "0.00".
  EXPECT_EQ(steps, (std::vector<std::string>{"0.12", "0.01", ""}));
}

TEST_F(DoneButtonTextfieldTest, CustomEntryKeepsOneSeparatorAndTheFormattersFractionDigits) {
  maxLength = 10;
  show(Type::custom);
  host.type(byId("field"), "1.23");
  EXPECT_EQ(shown(), "1.23");
  writes.clear();
  EXPECT_FALSE(host.type(byId("field"), "4"));
  EXPECT_EQ(shown(), "1.23");
  // The typed "1.234" is written and then rewritten as "1.23", because the formatter allows at
  // most two fraction digits.
  EXPECT_EQ(writes, (std::vector<std::string>{"1.234", "1.23"}));

  host.deleteBackward(byId("field"));
  EXPECT_FALSE(host.type(byId("field"), "."));  // a second separator
  EXPECT_EQ(shown(), "1.2");
  EXPECT_EQ(value, "1.2");

  host.deleteBackward(byId("field"), 3);
  host.type(byId("field"), "12.");
  // A trailing separator is kept while typing, so "12." stays as typed.
  EXPECT_EQ(shown(), "12.");
}

TEST_F(DoneButtonTextfieldTest, OfflineEditingCannotBeginAndTheFieldFollowsConnectivityOnRender) {
  show(Type::plain);
  connection.goOffline();
  // Starting to edit is refused as soon as the observer reports offline, while the disabled mark
  // appears only after a render.
  EXPECT_FALSE(host.focus(byId("field")));  // refused at once, before any render
  host.setNeedsRender();
  EXPECT_TRUE(host.find(byId("field")).disabled());

  connection.goOnline();
  EXPECT_FALSE(host.type(byId("field"), "a"));  // still disabled until the screen renders again
  host.setNeedsRender();
  EXPECT_TRUE(host.type(byId("field"), "a"));
}

TEST_F(DoneButtonTextfieldTest, TheCoordinatorKeepsTheConfigurationItWasMadeWith) {
  maxLength = 3;
  show(Type::plain);
  maxLength = 10;
  host.setNeedsRender();
  // The render after the change to 10 does not lift the limit of 3, so "abcd" is cut to "abc".
  host.type(byId("field"), "abcd");
  EXPECT_EQ(shown(), "abc");
}

TEST_F(DoneButtonTextfieldTest, DoneAndReturnEndEditing) {
  show(Type::plain);
  const PlatformTextField& field = *host.find(byId("field")).field();
  // The keyboard accessory's Done title comes from the localized string table, and autocorrection
  // is off.
  EXPECT_EQ(field.accessoryDone->title, localizedString("tvk_done_button"));
  EXPECT_EQ(field.returnKey, ReturnKey::done);
  EXPECT_FALSE(field.autocorrection);
  EXPECT_EQ(host.find(byId("field")).keyboard(), KeyboardKind::asciiCapable);

  host.type(byId("field"), "a");
  EXPECT_TRUE(host.pressKeyboardDone());
  EXPECT_FALSE(host.focusedField());
  host.focus(byId("field"));
  // Both the accessory Done and the return key end editing, leaving no field focused.
  EXPECT_TRUE(host.submit(byId("field")));
  EXPECT_FALSE(host.focusedField());
}

}  // namespace
}  // namespace tivaro
