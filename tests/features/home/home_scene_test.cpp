/*
 * Drives the home interactor, presenter and view model together over a scripted container session.
 * Fetches are issued on the interactor, answered or failed through the session's request stub, and
 * read back from the view model and the logger. The tests pin how transfers split into pending and
 * history lists with menu badges, and which failures are logged and which are shown. They also pin
 * which request id a corridor load logs and when the holiday notice is raised. Each step advances
 * the host by zero time so queued work on both sides of a request runs before the next check.
 */
#include "features/home/home_view_interactor.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "features/home/home_view_model.hpp"
#include "features/home/home_view_presenter.hpp"
#include "support/container_session.hpp"
#include "platform/text/date_format.hpp"
#include "services/flag_manager.hpp"

namespace tivaro {
namespace {

using nlohmann::json;
using platform::Duration;
using testing::PostedEvent;

constexpr const char* kCorridorsPath = "/v1/corridors";
constexpr const char* kTransfersPath = "/v1/transfers";

// Numbers transfers from T-1 in input order and omits the status key for an absent status; the
// pagination block reports every transfer in one page.
json transfersJson(const std::vector<std::optional<std::string>>& statuses) {
  json list = json::array();
  int n = 0;
  for (const auto& status : statuses) {
    json transfer{{"transferId", "T-" + std::to_string(++n)}};
    if (status) transfer["status"] = *status;
    list.push_back(transfer);
  }
  return json{{"transfers", list},
              {"pagination", {{"offset", 0}, {"limit", 50}, {"count", list.size()}, {"total", list.size()}}}};
}

// Only the country name and transfer method vary; the currency and ISO code are the same for every
// corridor.
json corridorJson(const std::string& country, const std::string& method) {
  const json currency{{"name", "Peso"}, {"iso3Code", "MXN"}, {"symbol", "$"}, {"decimalPlaces", 2}};
  return json{{"destinationCountry", {{"name", country}, {"iso3Code", "MEX"}}},
              {"sourceCurrency", json::array({currency})},
              {"destinationCurrency", json::array({currency})},
              {"transferMethod", method}};
}

// The error's message is always "Nope"; the code and request id vary so tests can pick the display
// rule and the logged request id.
APIFailure failureWith(std::optional<std::string> code, std::optional<std::string> request = "rq-f") {
  return APIFailure::failure(APIError{"Nope", std::nullopt, std::nullopt, std::move(code)}, std::move(request));
}

// Gives an empty vector for both an absent list and an empty one, so tests that must tell them
// apart check has_value first.
std::vector<std::string> ids(const std::optional<std::vector<std::shared_ptr<Transfer>>>& list) {
  std::vector<std::string> out;
  if (list) {
    for (const auto& t : *list) out.push_back(t->transferId);
  }
  return out;
}

// The home scene wired as its configurator wires it, over scripted platform answers.
class HomeSceneTest : public ::testing::Test {
 protected:
  // Wires the chain the configurator builds: the interactor reports to the presenter, which writes
  // into the view model the tests read.
  HomeSceneTest() {
    interactor->presenter = presenter;
    presenter->viewModel = state;
  }

  // Returns nullopt both for a menu item without a badge and for a menu missing from the list.
  std::optional<int> badge(HomeMenu menu) const {
    for (const auto& item : state->menuItems.get()) {
      if (item.id == menu) return item.badgeCount;
    }
    return std::nullopt;
  }
  // Runs one transfers load end to end: issue the fetch, let it post, answer with request id
  // "rq-t", then let the answer reach the view model.
  void answerTransfers(const json& body) {
    interactor->fetchTransfers();
    session.host.advance(Duration::zero());
    session.services.requests->answer(HTTPMethod::GET, kTransfersPath, body.dump(), "rq-t");
    session.host.advance(Duration::zero());
  }
  std::vector<PostedEvent> events() const { return session.services.logger->postedEvents(); }

  testing::ContainerSession session;
  std::shared_ptr<HomeViewModel> state = std::make_shared<HomeViewModel>();
  std::shared_ptr<HomeViewPresenter> presenter = std::make_shared<HomeViewPresenter>();
  std::shared_ptr<HomeViewInteractor> interactor = std::make_shared<HomeViewInteractor>();
};

TEST_F(HomeSceneTest, TransfersSplitIntoPendingAndHistoryWithBothBadges) {
  // Before any load: the three rows without badges, captioned in the language of creation.
  EXPECT_EQ(state->menuItems.get(), (std::vector<HomeMenuItem>{{HomeMenu::pendingTransfer, "Pending transfers", {}},
                                                               {HomeMenu::transferHistory, "Transfer history", {}},
                                                               {HomeMenu::paymentMethods, "Payment methods", {}}}));
  EXPECT_FALSE(state->pendingTransfers.get().has_value());

  // Only the exact statuses "Pending" and "Initiated" count as pending. "Complete", a missing
  // status and lowercase "pending" go to history, giving badges 2 and 3.
  answerTransfers(transfersJson({"Pending", "Complete", std::nullopt, "Initiated", "pending"}));
  EXPECT_EQ(ids(state->pendingTransfers.get()), (std::vector<std::string>{"T-1", "T-4"}));
  EXPECT_EQ(ids(state->historicalTransfers.get()), (std::vector<std::string>{"T-2", "T-3", "T-5"}));
  EXPECT_EQ(badge(HomeMenu::pendingTransfer), 2);
  EXPECT_EQ(badge(HomeMenu::transferHistory), 3);
  EXPECT_EQ(badge(HomeMenu::paymentMethods), std::nullopt);
  // A successful load logs one event with an empty description and the response's request id.
  EXPECT_EQ(events(), (std::vector<PostedEvent>{{"GET /transfers", "", "rq-t"}}));

  // A later load replaces both lists and both badges; empty lists are lists, zero is a badge.
  answerTransfers(transfersJson({}));
  ASSERT_TRUE(state->pendingTransfers.get().has_value());
  ASSERT_TRUE(state->historicalTransfers.get().has_value());
  EXPECT_TRUE(state->pendingTransfers.get()->empty());
  EXPECT_TRUE(state->historicalTransfers.get()->empty());
  EXPECT_EQ(badge(HomeMenu::pendingTransfer), 0);
  EXPECT_EQ(badge(HomeMenu::transferHistory), 0);
  EXPECT_EQ(badge(HomeMenu::paymentMethods), std::nullopt);

  // Captions keep the language the view model was made in.
  session.config->languageSelected("es_MX");
  answerTransfers(transfersJson({"Pending"}));
  EXPECT_EQ(state->menuItems.get().front().name, "Pending transfers");
}

TEST_F(HomeSceneTest, FailuresAreLoggedOnceAndShownByTheirRule) {
  struct Case {
    const char* name;
    const char* path;
    EventOperation operation;
    std::optional<std::string> code;
    std::optional<std::string> request;
    bool shown;
  };
  // Transfers failures are shown only for the NotEmptyValidator code, and corridor failures for
  // any code. Every failure is logged once with the operation's wire name, the failure's
  // description and its request id, or an empty string when it has none.
  const std::vector<Case> cases = {
      {"transfers, NotEmptyValidator", kTransfersPath, EventOperation::getTransfers, "NotEmptyValidator", "rq-1", true},
      {"transfers, another code", kTransfersPath, EventOperation::getTransfers, "E500", "rq-2", false},
      {"transfers, no code, no request id", kTransfersPath, EventOperation::getTransfers, std::nullopt, std::nullopt,
       false},
      {"corridors, any code", kCorridorsPath, EventOperation::getCorridors, "E500", "rq-3", true},
      {"corridors, NotEmptyValidator", kCorridorsPath, EventOperation::getCorridors, "NotEmptyValidator", "rq-4", true},
  };
  // Loads one pending transfer first so each case can check that a failed load leaves the lists
  // untouched.
  answerTransfers(transfersJson({"Pending"}));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the log and the stored failure so each case sees only its own event and display
    // decision.
    session.services.logger->clear();
    state->failure() = std::nullopt;
    const bool corridors = std::string(c.path) == kCorridorsPath;
    corridors ? interactor->fetchCorridors() : interactor->fetchTransfers();
    session.host.advance(Duration::zero());
    const APIFailure failure = failureWith(c.code, c.request);
    session.services.requests->fail(HTTPMethod::GET, c.path, failure);
    session.host.advance(Duration::zero());
    EXPECT_EQ(events(), (std::vector<PostedEvent>{{std::string(wireName(c.operation)), failure.localizedDescription(),
                                                   c.request.value_or("")}}));
    EXPECT_EQ(state->error.get(), c.shown ? std::optional<APIFailure>(failure) : std::nullopt);
    // The lists stay as they were.
    EXPECT_EQ(ids(state->pendingTransfers.get()), std::vector<std::string>{"T-1"});
  }
}

TEST_F(HomeSceneTest, CorridorsAreKeptWithTheFirstOnesRequestId) {
  interactor->fetchCorridors();
  session.host.advance(Duration::zero());
  // A list keeps its elements' own request ids.
  json first = corridorJson("Mexico", "CASH_PICKUP");
  first["requestId"] = "rq-c";
  // The response carries its own request id "rq-list", but the logged event takes "rq-c" from the
  // first element. The bank-account corridor is still kept, giving two corridors.
  session.services.requests->answer(HTTPMethod::GET, kCorridorsPath,
                                    json::array({first, corridorJson("Mexico", "BANK_ACCOUNT")}).dump(), "rq-list");
  session.host.advance(Duration::zero());
  ASSERT_TRUE(interactor->possibleCorridors().has_value());
  EXPECT_EQ(interactor->possibleCorridors()->size(), 2u);
  EXPECT_EQ(events(), (std::vector<PostedEvent>{{"GET /corridors", "", "rq-c"}}));

  // An empty list: a success without request id, and an empty list kept.
  session.services.logger->clear();
  interactor->fetchCorridors();
  session.host.advance(Duration::zero());
  // Answered without a request id and with no first element, the event logs "Unavailable"; the
  // empty list is still stored and no error is shown.
  session.services.requests->answer(HTTPMethod::GET, kCorridorsPath, "[]");
  session.host.advance(Duration::zero());
  ASSERT_TRUE(interactor->possibleCorridors().has_value());
  EXPECT_TRUE(interactor->possibleCorridors()->empty());
  EXPECT_EQ(events(), (std::vector<PostedEvent>{{"GET /corridors", "", "Unavailable"}}));
  EXPECT_EQ(state->error.get(), std::nullopt);
}

TEST_F(HomeSceneTest, TheHolidayNoticeFollowsTheFlagAndEveryCorridorLoad) {
  // Injected sources fix now, zone, locale and the holiday list, so the notice's lines depend only
  // on the loaded corridors.
  HolidayNoticeSources sources{
      .now = [] { return *platform::parseDate("12-20-2024 10:00", "MM-dd-yyyy HH:mm", {.locale = "en_US_POSIX", .timeZone = "UTC"}); },
      .timeZone = [] { return std::string("UTC"); },
      .locale = [] { return std::string("en_US"); },
      .holidays = [] {
        return std::vector<Holidays>{
            {"Mexico", "Christmas Day", *platform::parseDate("12-25-2024", "MM-dd-yyyy", {.locale = "en_US_POSIX", .timeZone = "UTC"})}};
      }};
  const json cashPickup = json::array({corridorJson("Mexico", "CASH_PICKUP")});
  const json bankOnly = json::array({corridorJson("Mexico", "BANK_ACCOUNT")});
  // Builds a new interactor per scenario with these sources and an empty environment; it writes
  // through the fixture's presenter into the shared view model.
  auto scene = [&] {
    auto interactor = std::make_shared<HomeViewInteractor>(ViewModelEnvironment{}, sources);
    interactor->presenter = presenter;
    return interactor;
  };
  auto load = [&](HomeViewInteractor& interactor, const json& corridors) {
    interactor.fetchCorridors();
    session.host.advance(Duration::zero());
    session.services.requests->answer(HTTPMethod::GET, kCorridorsPath, corridors.dump());
    session.host.advance(Duration::zero());
  };

  struct Gate {
    const char* name;
    bool running;
    std::optional<bool> flag;
  };
  // Each gate keeps the notice down even after two cash-pickup loads: the flag is false, the flag
  // is missing from the client's values, or the client is not running while the flag is true.
  for (const Gate& gate : {Gate{"flag off", true, false}, Gate{"flag unknown to the client", true, std::nullopt},
                           Gate{"no running client", false, true}}) {
    SCOPED_TRACE(gate.name);
    session.services.flags->running = gate.running;
    session.services.flags->values.clear();
    // The flag entry exists only when the gate gives a value, which is how the unknown-flag case
    // is built.
    if (gate.flag) session.services.flags->values[std::string(kHolidayBannerFlag)] = *gate.flag;
    auto interactor = scene();
    load(*interactor, cashPickup);
    load(*interactor, cashPickup);
    EXPECT_FALSE(state->holidayStrings.get().has_value());
    EXPECT_FALSE(state->showHolidayAlert.get());
  }

  session.services.flags->running = true;
  session.services.flags->values[std::string(kHolidayBannerFlag)] = true;
  auto interactor = scene();
  // No cash-pickup corridor: the notice still rises, without lines.
  load(*interactor, bankOnly);
  // An empty list rather than the nullopt the gates above leave.
  EXPECT_EQ(state->holidayStrings.get(), std::vector<std::string>{});
  EXPECT_TRUE(state->showHolidayAlert.get());
  // Dismissed, then raised again by the next load, with the lines of its corridors.
  state->showHolidayAlert = false;
  load(*interactor, cashPickup);
  EXPECT_EQ(state->holidayStrings.get(), std::vector<std::string>{"Christmas Day, Dec 25, 2024: Mexico"});
  EXPECT_TRUE(state->showHolidayAlert.get());
  // A failed load leaves the lines as they are.
  state->showHolidayAlert = false;
  // A failed load does not recompute the lines, and the dismissed alert stays down.
  interactor->fetchCorridors();
  session.host.advance(Duration::zero());
  session.services.requests->fail(HTTPMethod::GET, kCorridorsPath, failureWith("E500"));
  session.host.advance(Duration::zero());
  EXPECT_EQ(state->holidayStrings.get(), std::vector<std::string>{"Christmas Day, Dec 25, 2024: Mexico"});
  EXPECT_FALSE(state->showHolidayAlert.get());
}

}  // namespace
}  // namespace tivaro
