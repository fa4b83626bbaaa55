/*
 * Tests of the pickup location page alone, fed a shared PickupLocationState with two required
 * dropdown rows, a fixed geometry and two callbacks. One records "fieldId=optionId" for each
 * reported choice, the other counts continue taps. Tests change the state directly, settle or
 * advance the host, and check what the page shows and when the callbacks run.
 */
#include "features/recipient_accounts/cash_pickup/pickup_location_page.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/configuration_scope.hpp"
#include "support/module_test_host.hpp"
#include "support/snapshots.hpp"
#include "support/screen_probes.hpp"
#include "ui/loading_views.hpp"

namespace tivaro {
namespace {

using namespace platform;

// An option with no leading value, the given id and the given display name.
OptionsSet option(const std::string& id, const std::string& name) { return OptionsSet{std::nullopt, id, name}; }

std::shared_ptr<PickupLocationFieldOption> row(const std::string& id, const std::string& name,
                                               std::vector<OptionsSet> options) {
  RecipientFields field;
  field.fieldId = id;
  field.name = name;
  field.isRequired = true;
  // Each row wraps one required field and its options.
  return std::make_shared<PickupLocationFieldOption>(field, std::move(options));
}

class PickupLocationPageTest : public ::testing::Test {
 protected:
  PickupLocationPageTest() {
    state->fields = {row("PAYER", "Pickup network", {option("ELEKTRA", "Elektra"), option("OXXO", "Oxxo")}),
                     row("PAYER_LOCATION", "Pickup location", {option("L1", "Centro"), option("L2", "Norte")})};
    host.show(std::make_shared<PickupLocationPage>(
        state, GeometryProxy{{390, 700}},
        [this](const std::string& fieldId, const OptionsSet& chosen) { calls.push_back(fieldId + "=" + chosen.id); },
        [this] { ++continues; }));
    host.settle();
  }

  // Opens the dropdown of the row at `index` and picks `name`; the dropdown reports it once its
  // sheet has closed (a quarter second).
  void choose(std::size_t index, const std::string& name) {
    // The tap target is the id of the row's picker field.
    const auto id = state->fields.get()[index]->picker.get()->fieldReadonlyData().id();
    ASSERT_TRUE(host.tap(byId(id)));
    ASSERT_TRUE(host.tap(byText(name)));
    host.advance(Duration(0.25));
  }
  bool spinnerShown() { return testing::spinnerShown(host); }

  testing::ConfigurationScope configuration;
  testing::ModuleTestHost host;
  std::shared_ptr<PickupLocationState> state = std::make_shared<PickupLocationState>();
  std::vector<std::string> calls;
  int continues = 0;
};

TEST_F(PickupLocationPageTest, AChoiceIsReportedAFifthOfASecondLaterForTheRowItWasMadeIn) {
  EXPECT_TRUE(host.exists(byText("Pickup network")));
  EXPECT_TRUE(host.exists(byText("Pickup location")));
  // The sheet closes after 0.25 s and the choice is reported 0.2 s later: at 0.19 s nothing has
  // come, at 0.2 s one call.
  choose(0, "Oxxo");
  host.advance(Duration(0.19));
  EXPECT_TRUE(calls.empty());
  host.advance(Duration(0.01));
  EXPECT_EQ(calls, std::vector<std::string>{"PAYER=OXXO"});

  // Two quick choices: two calls in order, each for its own row, even when the first row goes
  // before its call runs.
  calls.clear();
  choose(0, "Elektra");
  choose(1, "Norte");
  state->fields = {state->fields.get()[1]};
  // Both delayed calls run with the row each choice was made in, even though the first row has
  // left the state.
  host.advance(Duration(0.2));
  EXPECT_EQ(calls, (std::vector<std::string>{"PAYER=ELEKTRA", "PAYER_LOCATION=L2"}));
}

TEST_F(PickupLocationPageTest, ShowsTheOptionsTheStateHoldsNow) {
  auto first = state->fields.get()[0]->picker.get();
  // The options are changed on the picker itself, then the fields are republished so the page
  // redraws.
  first->fieldReadonlyData().setOptions(std::vector{option("FAMSA", "Famsa")});
  state->fields = state->fields.get();
  host.settle();
  ASSERT_TRUE(host.tap(byId(first->fieldReadonlyData().id())));
  EXPECT_TRUE(host.exists(byText("Famsa")));
  EXPECT_FALSE(host.exists(byText("Oxxo")));
}

TEST_F(PickupLocationPageTest, ContinueFollowsTheStateAndTheSpinnerTheLoadingFlag) {
  EXPECT_FALSE(spinnerShown());
  // While continue is disabled, a tap does not call the continue callback.
  host.tap(byId("continueButton"));
  EXPECT_EQ(continues, 0);
  state->isButtonEnabled = true;
  host.settle();
  EXPECT_TRUE(host.tap(byId("continueButton")));
  EXPECT_EQ(continues, 1);

  // Loading shows the spinner without hiding the rows.
  state->isLoading = true;
  host.settle();
  EXPECT_TRUE(spinnerShown());
  EXPECT_TRUE(host.exists(byText("Pickup location")));  // the rows stay
  state->isLoading = false;
  APIError error;
  error.message = "No pickup networks here";
  // Loading is cleared and an error set: the spinner goes and the error message is shown.
  state->error = APIFailure::failure(error);
  host.settle();
  EXPECT_FALSE(spinnerShown());
  EXPECT_TRUE(host.exists(byText("No pickup networks here")));
  EXPECT_FALSE(host.exists(byText("Try again")));  // read-only: no button
  testing::saveSnapshotsIfAsked(host, "pickup-location-page");
}

}  // namespace
}  // namespace tivaro
