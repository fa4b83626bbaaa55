/*
 * Tests of the pickup location view model, which builds dependent dropdown rows: a row with static
 * options shows at once, and a row whose options come from a URL template naming other rows' ids
 * is fetched once those rows are chosen. useFields seeds the cash pickup flow with the given
 * fields, makes a new view model, settles and loads the fields. choose sets the picker's value as
 * the page would and then calls selectOption. Requests are answered by target, and each fetch logs
 * one event with the full URL.
 */
#include "features/recipient_accounts/cash_pickup/pickup_location_view_model.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/localization.hpp"
#include "support/container_session.hpp"
#include "support/flow_fixtures.hpp"
#include "support/recording_logger.hpp"

namespace tivaro {
namespace {

using namespace platform;
using testing::PostedEvent;

using testing::pickupDropdown;

// Host prefix that shows in the logged URL but not in the sent targets.
constexpr const char* kHost = testing::kPickupOptionsHost;

// The option name is the id plus " name", matching what list answers, so fetched options compare
// equal to these values.
OptionsSet pickupOption(const std::string& id) { return OptionsSet{std::nullopt, id, id + " name"}; }

// Answer body: a JSON array of {id, name} entries built the same way as pickupOption.
std::string list(std::vector<std::string> ids) {
  auto out = nlohmann::json::array();
  for (const auto& id : ids) out.push_back({{"id", id}, {"name", id + " name"}});
  return out.dump();
}

class PickupLocationViewModelTest : public ::testing::Test {
 protected:
  PickupLocationViewModelTest() {
    flow = Inject<TivaroFlowState>().wrappedValue();
    flow->lastStep = StateStep::cash();
  }

  // Each call makes a fresh view model, so cases in a loop do not share rows, though the session's
  // logged events keep accumulating.
  void useFields(std::vector<RecipientFields> fields) {
    testing::seedCashPickupFlow(*flow, std::move(fields));
    vm = std::make_shared<PickupLocationViewModel>();
    settle();
    vm->loadFields();
  }

  testing::ScriptedRequestable& requests() { return *session.services.requests; }
  void settle() { session.host.advance(Duration::zero()); }
  PickupLocationViewModel::State& state() { return *vm->state; }

  std::vector<std::string> rows() {
    std::vector<std::string> out;
    for (const auto& row : state().fields.get()) out.push_back(row->id());
    return out;
  }
  // The sender picks `valueId` in the row of `fieldId`, as the page reports it.
  void choose(const std::string& fieldId, const std::string& valueId) {
    for (const auto& row : state().fields.get()) {
      // The picker value is set first, as the page does before reporting, then selectOption runs
      // with the chosen id.
      if (row->id() == fieldId) row->picker.get()->setValue(pickupOption(valueId));
    }
    vm->selectOption(fieldId, valueId);
    settle();
  }
  std::vector<std::string> sent() {
    std::vector<std::string> out;
    for (const auto& r : requests().sent()) out.push_back(r.target);
    return out;
  }
  std::vector<PostedEvent> events() const { return session.services.logger->postedEvents(); }

  testing::ContainerSession session;
  std::shared_ptr<TivaroFlowState> flow;
  std::shared_ptr<PickupLocationViewModel> vm;
};

TEST_F(PickupLocationViewModelTest, AChoiceFetchesItsFirstDependentAndANewChoiceDropsEveryDependent) {
  useFields({pickupDropdown("PAYER", std::nullopt, std::vector{pickupOption("P1"), pickupOption("P2")}),
             pickupDropdown("LOC", "/loc?payer={PAYER}"), pickupDropdown("DESK", "/desk?payer={PAYER}&loc={LOC}")});
  // Only the row with static options is shown; LOC and DESK wait for their template ids.
  EXPECT_EQ(rows(), std::vector<std::string>{"PAYER"});
  EXPECT_FALSE(state().isButtonEnabled.get());

  choose("PAYER", "P1");
  EXPECT_TRUE(state().isLoading.get());
  // The {PAYER} placeholder is replaced by the chosen id P1.
  EXPECT_EQ(sent(), std::vector<std::string>{"/loc?payer=P1"});
  requests().answer(HTTPMethod::GET, "/loc?payer=P1", list({"L1"}));
  settle();
  EXPECT_EQ(rows(), (std::vector<std::string>{"PAYER", "LOC"}));
  EXPECT_FALSE(state().isLoading.get());
  choose("LOC", "L1");
  requests().answer(HTTPMethod::GET, "/desk?payer=P1&loc=L1", list({"D1", "D2"}));
  settle();
  EXPECT_EQ(rows(), (std::vector<std::string>{"PAYER", "LOC", "DESK"}));
  // DESK is shown but not yet chosen, so continue stays disabled.
  EXPECT_FALSE(state().isButtonEnabled.get());
  choose("DESK", "D2");  // nothing depends on it: no request, continue allowed
  EXPECT_EQ(requests().sent().size(), 2u);
  EXPECT_FALSE(state().isLoading.get());
  EXPECT_TRUE(state().isButtonEnabled.get());

  vm->continueWithSelection();
  ASSERT_TRUE(flow->cashPickupFields.has_value());
  // One saved field per row, in row order.
  ASSERT_EQ(flow->cashPickupFields->size(), 3u);
  const auto& desk = (*flow->cashPickupFields)[2];
  EXPECT_EQ(desk.id, "DESK");
  EXPECT_EQ(desk.label, "DESK name");
  EXPECT_TRUE(desk.isRequired);
  EXPECT_EQ(desk.valueName, "D2 name");
  ASSERT_TRUE(desk.selectedOption.has_value());
  EXPECT_EQ(desk.selectedOption->fieldId, "DESK");
  EXPECT_EQ(desk.selectedOption->type, "DROPDOWN");
  EXPECT_EQ(desk.selectedOption->value, "D2");
  EXPECT_EQ(desk.selectedOption->displayName, "D2 name");
  // Sort orders follow the row index: 0, 1, 2.
  for (std::int64_t i = 0; i < 3; ++i) EXPECT_EQ((*flow->cashPickupFields)[i].selectedOption->sortOrder, i);
  EXPECT_EQ(vm->nextStep.get(), StateStep::review());

  // Another payer: both rows that name it go, only the first of them is fetched again.
  choose("PAYER", "P2");
  EXPECT_EQ(rows(), std::vector<std::string>{"PAYER"});
  EXPECT_FALSE(state().isButtonEnabled.get());
  EXPECT_EQ(sent().back(), "/loc?payer=P2");
  // Only the LOC fetch is pending; DESK waits for LOC to be chosen again.
  EXPECT_EQ(requests().pendingCount(), 1u);
  // LOC keeps its old choice L1 in optionSources even though its row was dropped, while PAYER
  // moves to P2.
  EXPECT_EQ(vm->optionSources, (std::map<std::string, std::string>{{"LOC", "L1"}, {"PAYER", "P2"}}));
}

TEST_F(PickupLocationViewModelTest, AnEmptyListIsAnErrorOnlyForThePayerAndItsLocation) {
  struct Case {
    const char* fieldId;
    const char* errorKey;  // nullptr: a row without options, no error
  };
  // An empty answer is an error for PAYER and PAYER_LOCATION, each with its own localized key, but
  // PAYER_CITY simply gets a row with no options.
  for (const Case& c : {Case{"PAYER", "tvk_payer_error"}, Case{"PAYER_LOCATION", "tvk_payer_location_error"},
                        Case{"PAYER_CITY", nullptr}}) {
    SCOPED_TRACE(c.fieldId);
    // The event count is taken first because events from earlier cases stay in the session.
    const auto before = events().size();
    useFields({pickupDropdown("REGION", std::nullopt, std::vector{pickupOption("R1")}),
               pickupDropdown(c.fieldId, "/list?region={REGION}")});
    choose("REGION", "R1");
    requests().answer(HTTPMethod::GET, "/list?region=R1", "[]");
    settle();
    // The success is logged before the list is looked at.
    ASSERT_EQ(events().size(), before + 1);
    EXPECT_EQ(events().back(), (PostedEvent{"GET /dynamic", std::string("url=") + kHost + "/list?region=R1", "Unavailable"}));
    EXPECT_FALSE(state().isLoading.get());
    if (c.errorKey) {
      ASSERT_TRUE(state().error.get().has_value());
      EXPECT_EQ(state().error.get()->error.message, localizedString(c.errorKey));
      // On error the empty row is not added.
      EXPECT_EQ(rows(), std::vector<std::string>{"REGION"});
    } else {
      EXPECT_FALSE(state().error.get().has_value());
      EXPECT_EQ(rows(), (std::vector<std::string>{"REGION", c.fieldId}));
      EXPECT_TRUE(state().fields.get().back()->picker.get()->fieldReadonlyData().options()->empty());
    }
  }
}

TEST_F(PickupLocationViewModelTest, AFailedFetchShowsItsErrorAndDisablesContinue) {
  useFields({pickupDropdown("REGION", std::nullopt, std::vector{pickupOption("R1"), pickupOption("R2")}),
             pickupDropdown("CITY", "/cities?region={REGION}")});
  choose("REGION", "R1");
  requests().fail(HTTPMethod::GET, "/cities?region=R1",
                  APIFailure::failure(APIError{"Options down", std::nullopt, std::nullopt, "E1"}, "rq-4"));
  settle();
  EXPECT_EQ(state().error.get()->error.message, "Options down");
  EXPECT_FALSE(state().isLoading.get());
  EXPECT_FALSE(state().isButtonEnabled.get());
  // A failed fetch adds no row for CITY.
  EXPECT_EQ(rows(), std::vector<std::string>{"REGION"});

  choose("REGION", "R2");
  requests().fail(HTTPMethod::GET, "/cities?region=R2",
                  APIFailure::failure(APIError{"No answer", std::nullopt, std::nullopt, "E2"}));
  settle();
  // Both failures are logged in order; the second had no request id and logs an empty one.
  EXPECT_EQ(events(), (std::vector<PostedEvent>{{"GET /dynamic", "Options down", "rq-4"}, {"GET /dynamic", "No answer", ""}}));
}

TEST_F(PickupLocationViewModelTest, ANewerChoiceDropsTheFetchStillRunning) {
  useFields({pickupDropdown("REGION", std::nullopt, std::vector{pickupOption("R1"), pickupOption("R2")}),
             pickupDropdown("CITY", "/cities?region={REGION}")});
  choose("REGION", "R1");
  choose("REGION", "R2");
  // The R2 answer comes first; the R1 answer comes after and is dropped.
  requests().answer(HTTPMethod::GET, "/cities?region=R2", list({"C2"}));
  requests().answer(HTTPMethod::GET, "/cities?region=R1", list({"C1"}));  // too late: dropped
  settle();
  EXPECT_EQ(rows(), (std::vector<std::string>{"REGION", "CITY"}));
  EXPECT_EQ(state().fields.get().back()->picker.get()->fieldReadonlyData().options(), std::vector{pickupOption("C2")});
  // The dropped answer is not logged, so only one event exists.
  EXPECT_EQ(events().size(), 1u);
}

TEST_F(PickupLocationViewModelTest, ChosenIdsArePercentEncodedIntoTheURL) {
  useFields({pickupDropdown("REGION", std::nullopt, std::vector{pickupOption("R&x=1 2"), pickupOption("JAL")}),
             pickupDropdown("CITY", "/cities?region={REGION}&keep={OTHER}")});
  choose("REGION", "R&x=1 2");
  // "&", "=" and the space are encoded as %26, %3D and %20; the unrelated {OTHER} placeholder is
  // left unchanged.
  const std::string url = "/cities?region=R%26x%3D1%202&keep={OTHER}";
  EXPECT_EQ(sent(), std::vector<std::string>{url});
  requests().answer(HTTPMethod::GET, url, list({"C1"}));
  settle();
  EXPECT_EQ(events().back().details, "url=" + std::string(kHost) + url);

  choose("REGION", "JAL");  // an ordinary id stays as it is
  EXPECT_EQ(sent().back(), "/cities?region=JAL&keep={OTHER}");
}

TEST_F(PickupLocationViewModelTest, RowsAreBuiltOnceAndNeverWithoutAFieldSet) {
  useFields({pickupDropdown("REGION", std::nullopt, std::vector{pickupOption("R1")}), pickupDropdown("CITY", "/c?r={REGION}"),
             pickupDropdown("EMPTY", std::nullopt, std::vector<OptionsSet>{})});
  // EMPTY has neither a URL nor options, so it never gets a row, and CITY waits for REGION.
  EXPECT_EQ(rows(), std::vector<std::string>{"REGION"});
  choose("REGION", "R1");
  requests().answer(HTTPMethod::GET, "/c?r=R1", list({"C1"}));
  settle();
  // A second loadFields keeps the rows already built instead of rebuilding them.
  vm->loadFields();  // a return from the next step keeps the rows
  EXPECT_EQ(rows(), (std::vector<std::string>{"REGION", "CITY"}));

  // Without the transfer's cash pickup fields a new view model builds no rows, keeps continue
  // disabled, and selectOption starts no loading.
  flow->transferCashPickupFields.reset();
  vm = std::make_shared<PickupLocationViewModel>();
  vm->loadFields();
  EXPECT_TRUE(rows().empty());
  vm->updateContinueEnabled();
  EXPECT_FALSE(state().isButtonEnabled.get());
  vm->selectOption("REGION", "R1");
  EXPECT_FALSE(state().isLoading.get());
}

}  // namespace
}  // namespace tivaro
