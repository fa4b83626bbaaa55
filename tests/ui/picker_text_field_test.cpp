/*
 * Tests that PickerTextField writes its binding and reports a row index only when the keyboard's
 * Done is pressed. PickerFixture shows the field with a binding over `chosen` and a callback that
 * appends to `reported`; moving the wheel only remembers a row, and ending editing any other way
 * commits nothing.
 */
#include "ui/picker_text_field.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/module_test_host.hpp"

namespace tivaro {
namespace {

using namespace platform;

struct PickerFixture {
  explicit PickerFixture(std::vector<std::string> rows) {
    // The binding and callback capture this, so the fixture must stay where it was built while the
    // field is shown.
    host.show(PickerTextField(Binding<std::string>([this] { return chosen; }, [this](const std::string& v) { chosen = v; }),
                              std::move(rows), [this](int index) { reported.push_back(index); })
                  .body()
                  .accessibilityIdentifier("picker"));
  }
  NodeHandle picker() { return host.find(byId("picker")); }

  testing::ModuleTestHost host;
  // A sentinel that tells "never written" apart from a write of the empty string.
  std::string chosen = "untouched";
  std::vector<int> reported;
};

TEST(PickerTextField, DoneCommitsTheRowLastSelected) {
  PickerFixture f({"Bank", "Cash", "Wallet"});
  ASSERT_TRUE(f.picker().focus());
  EXPECT_EQ(f.picker().field()->inputPicker->rows, (std::vector<std::string>{"Bank", "Cash", "Wallet"}));
  f.picker().selectWheelRow(2);
  // The last row selected wins: 2 then 1 commits index 1, "Cash".
  f.picker().selectWheelRow(1);
  EXPECT_EQ(f.chosen, "untouched");  // moving the wheel only remembers the row
  EXPECT_TRUE(f.picker().pressKeyboardDone());
  EXPECT_EQ(f.chosen, "Cash");
  EXPECT_EQ(f.reported, std::vector<int>{1});
  EXPECT_FALSE(f.picker().focused());
}

TEST(PickerTextField, CommitWithoutMovingTakesTheFirstRowAndAnEmptyListGivesEmptyText) {
  PickerFixture rows({"Bank", "Cash"});
  rows.picker().focus();
  // Done without any wheel move commits row 0.
  rows.picker().pressKeyboardDone();
  EXPECT_EQ(rows.chosen, "Bank");
  EXPECT_EQ(rows.reported, std::vector<int>{0});

  PickerFixture empty({});
  empty.picker().focus();
  empty.picker().pressKeyboardDone();
  EXPECT_EQ(empty.chosen, "");
  // With no rows, Done still reports index 0 and writes an empty string.
  EXPECT_EQ(empty.reported, std::vector<int>{0});
}

TEST(PickerTextField, EndingEditingOtherwiseCommitsNothing) {
  PickerFixture f({"Bank", "Cash"});
  f.picker().focus();
  f.picker().selectWheelRow(1);
  // Hiding the keyboard ends editing without Done, dropping the remembered row.
  f.host.hideKeyboard();
  EXPECT_FALSE(f.picker().focused());
  EXPECT_EQ(f.chosen, "untouched");
  EXPECT_TRUE(f.reported.empty());
}

}  // namespace
}  // namespace tivaro
