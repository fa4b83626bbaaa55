/*
 * Drives the cash pickup location screen inside the container. A region choice must be tracked
 * before the dependent payer dropdown is fetched with that region's id. After a trip to the review
 * screen and back, the rows, the choices and the enabled button must be unchanged and nothing is
 * fetched again. The fixture seeds two dropdowns, the second templated on the first, pushes the
 * cash step and keeps a raw pointer to the top view. rows() reads row ids from the view model, and
 * choose() taps a row and an option, then waits out the report delays.
 */
#include "features/recipient_accounts/cash_pickup/pickup_location_view.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "support/container_session.hpp"
#include "support/flow_fixtures.hpp"

namespace tivaro {
namespace {

using namespace platform;

class PickupLocationViewTest : public ::testing::Test, public testing::ContainerScreens {
 protected:
  PickupLocationViewTest() {
    show();
    // Two states: a single option would be chosen and reported without a tap.
    testing::seedCashPickupFlow(
        flow(), {testing::pickupDropdown("REGION", std::nullopt,
                                         std::vector{OptionsSet{std::nullopt, "JAL", "Jalisco"},
                                                     OptionsSet{std::nullopt, "NLE", "Nuevo León"}}),
                 testing::pickupDropdown("PAYER", "/payers?region={REGION}")});
    push(StateStep::cash());
    // Null when the top screen is not a PickupLocationView, which is why the test asserts on it
    // before anything else.
    view = top<PickupLocationView>();
  }

  std::vector<std::string> rows() {
    std::vector<std::string> out;
    for (const auto& row : view->viewModel()->state->fields.get()) out.push_back(row->id());
    return out;
  }
  // Opens the dropdown of row `index` and picks `name`; the dropdown reports once its sheet is gone
  // (a quarter second), the page a fifth of a second after that.
  void choose(std::size_t index, const std::string& name) {
    // The row's picker supplies the id that finds its tap target, so index must be within the rows
    // present now.
    const auto id = view->viewModel()->state->fields.get()[index]->picker.get()->fieldReadonlyData().id();
    ASSERT_TRUE(host().tap(byId(id)));
    ASSERT_TRUE(host().tap(byText(name)));
    // 0.45 seconds is the quarter second for the sheet plus the fifth of a second for the page, so
    // the choice has reached the page before this returns.
    host().advance(Duration(0.45));
  }

  PickupLocationView* view = nullptr;
};

TEST_F(PickupLocationViewTest, AChoiceIsTrackedBeforeItsDependentIsFetchedAndAReturnKeepsRowsAndChoices) {
  ASSERT_NE(view, nullptr);
  // Before any choice only the first dropdown is a row; the payer row appears once its options are
  // answered.
  EXPECT_EQ(rows(), std::vector<std::string>{"REGION"});

  std::optional<std::size_t> sentWhenTracked;
  testing::RecordingAnalyticsClient::Call selected;
  // Counting the requests sent at the moment the event is tracked proves whether tracking happened
  // before the dependent fetch.
  session.services.analyticsClient->onCall = [&](const testing::RecordingAnalyticsClient::Call& call) {
    if (call.text != "CashLocation - Option Selected") return;
    sentWhenTracked = requests().sent().size();
    selected = call;
  };
  const auto before = requests().sent().size();
  choose(0, "Jalisco");
  ASSERT_TRUE(sentWhenTracked.has_value());
  EXPECT_EQ(*sentWhenTracked, before);
  EXPECT_EQ(selected.properties["fieldId"], "REGION");
  EXPECT_EQ(selected.properties["selectedValueId"], "JAL");
  EXPECT_EQ(selected.properties["selectedValue"], "Jalisco");
  ASSERT_EQ(requests().sent().size(), before + 1);
  // The {REGION} placeholder is filled with the chosen option's id, JAL, not with its display
  // name.
  EXPECT_EQ(requests().sent().back().target, "/payers?region=JAL");
  requests().answer(HTTPMethod::GET, "/payers?region=JAL",
                    nlohmann::json::array({{{"id", "ELEKTRA"}, {"name", "Elektra"}}, {{"id", "OXXO"}, {"name", "Oxxo"}}}).dump());
  // A zero advance lets the answered request's result be delivered to the view model.
  host().advance(Duration::zero());
  ASSERT_EQ(rows().size(), 2u);
  choose(1, "Elektra");
  EXPECT_EQ(rows(), (std::vector<std::string>{"REGION", "PAYER"}));

  // Away to another screen and back: the same rows with the same choices, nothing fetched again.
  const auto sent = requests().sent().size();
  // Pushing review hides the pickup screen without destroying it, so the same view pointer is
  // expected back after the pop.
  root->router()->push(StateStep::review());
  host().advance(Duration::zero());
  ASSERT_EQ(host().topScreen().viewAs<PickupLocationView>(), nullptr);
  root->router()->pop();
  host().advance(Duration::zero());
  ASSERT_EQ(host().topScreen().viewAs<PickupLocationView>(), view);
  EXPECT_EQ(rows(), (std::vector<std::string>{"REGION", "PAYER"}));
  EXPECT_TRUE(host().exists(byText("Jalisco")));
  EXPECT_TRUE(host().exists(byText("Elektra")));
  EXPECT_TRUE(view->viewModel()->state->isButtonEnabled.get());
  // Only requests sent after the round trip are checked, and none of them may target payers.
  for (std::size_t i = sent; i < requests().sent().size(); ++i) {
    EXPECT_EQ(requests().sent()[i].target.find("/payers"), std::string::npos);
  }
}

}  // namespace
}  // namespace tivaro
