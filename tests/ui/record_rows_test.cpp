/*
 * Checks the rows rowView builds for each record type that satisfies ListRowProvider. Country rows
 * show a 32 by 24 flag and the name in a centred horizontal stack that takes taps over its whole
 * shape; transfer types show a label in the selected language followed by a spacer; option rows
 * show their name; calling code rows show a 21 by 16 flag, the name, a spacer and the code.
 */
#include "ui/record_rows.hpp"

#include <gtest/gtest.h>

#include "platform/ui/node_data.hpp"
#include "support/configuration_scope.hpp"
#include "support/module_test_host.hpp"

namespace tivaro {
namespace {

using namespace platform;

// Fails the build if any of the four record types stops satisfying the concept.
static_assert(ListRowProvider<Country> && ListRowProvider<TransferType> && ListRowProvider<OptionsSet> &&
              ListRowProvider<CountryCallingCode>);

TEST(RecordRows, CountryRowShowsTheNameAndTheFlagAndTakesTapsOnTheWholeRow) {
  testing::ModuleTestHost host;
  // Adds an image named by the country code to the recording, so the flag image can be found under
  // "MEX".
  host.recording().images->add("MEX");
  host.show(rowView(Country{std::nullopt, "México", "MEX"}));
  const auto row = host.find(byKind(NodeKind::hstack));
  // Reads the stack's layout properties straight from its node data.
  const auto& stack = *row.data().propsAs<detail::StackProps>();
  EXPECT_EQ(stack.vAlignment, VAlign::center);
  EXPECT_EQ(stack.spacing, 16);
  // A rectangular content shape lets taps anywhere in the row hit it, not only on the text or
  // flag.
  EXPECT_EQ(row.modifier<detail::ContentShapeMod>()->shape, ShapeSpec::rectangle());
  EXPECT_EQ(row.modifier<detail::PaddingMod>()->insets, (EdgeInsets{8, 0, 8, 0}));
  EXPECT_TRUE(host.exists(byText("México")));
  const auto flag = host.find(byKind(NodeKind::image));
  EXPECT_EQ(flag.imageName(), "MEX");
  EXPECT_EQ(flag.modifier<detail::FrameMod>()->frame.width, 32);
  EXPECT_EQ(flag.modifier<detail::FrameMod>()->frame.height, 24);
}

TEST(RecordRows, MethodRowShowsTheLabelInTheSelectedLanguageAtTheLeadingEdge) {
  testing::ConfigurationScope configuration;
  testing::ModuleTestHost host;
  host.show(rowView(TransferType("CASH_PICKUP")));
  EXPECT_TRUE(host.exists(byText("Cash pickup")));
  // The single spacer pushes the label to the leading edge.
  EXPECT_EQ(host.count(byKind(NodeKind::spacer)), 1u);

  // Switches the language; the next show builds the Spanish label.
  configuration->setIsSpanish(true);
  host.show(rowView(TransferType("CASH_PICKUP")));
  EXPECT_TRUE(host.exists(byText("Retiro en efectivo")));

  host.show(rowView(TransferType("bank_account")));  // undefined: an empty label
  EXPECT_TRUE(host.exists(byText("")));
}

TEST(RecordRows, OptionRowShowsTheName) {
  testing::ModuleTestHost host;
  host.show(rowView(OptionsSet{std::nullopt, "BANK_01", "Banco Azteca"}));
  // The stack's text gathers its texts; here only the name is present.
  EXPECT_EQ(host.find(byKind(NodeKind::hstack)).text(), "Banco Azteca");
}

TEST(RecordRows, CallingCodeRowShowsFlagNameSpacerAndCode) {
  testing::ModuleTestHost host;
  host.recording().images->add("MEX");
  host.show(rowView(CountryCallingCode{"México", "MEX", "52"}));
  const auto flag = host.find(byKind(NodeKind::image));
  EXPECT_EQ(flag.imageName(), "MEX");
  EXPECT_EQ(flag.modifier<detail::FrameMod>()->frame.width, 21);
  EXPECT_EQ(flag.modifier<detail::FrameMod>()->frame.height, 16);
  // The name and the code are joined with a space.
  EXPECT_EQ(host.find(byKind(NodeKind::hstack)).text(), "México 52");
  EXPECT_EQ(host.count(byKind(NodeKind::spacer)), 1u);
}

}  // namespace
}  // namespace tivaro
