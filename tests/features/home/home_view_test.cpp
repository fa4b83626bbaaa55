/*
 * Drives the full home screen inside the module's root container on a test host, finding controls
 * by id or text and tapping them as a person would. Loads are answered or failed through the
 * session's request stub. Taps are checked through the analytics calls they track and the steps
 * pushed on the root router. The tests cover which menu rows and dividers show, the event and step
 * each control produces, and the navigation bar set on appearing. They also cover taps silenced
 * while the sender id is empty, the error banner's retry, and the holiday notice.
 */
#include "features/home/home_view.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/interface_style.hpp"
#include "support/container_session.hpp"
#include "support/snapshots.hpp"
#include "ui/color_role.hpp"
#include "ui/module_view_environment.hpp"

namespace tivaro {
namespace {

using nlohmann::json;
using namespace platform;

constexpr const char* kHomeCorridorsPath = "/v1/corridors";
constexpr const char* kHomeTransfersPath = "/v1/transfers";

// Unlike the scene test's helper, every transfer here has a status; ids run from T-1 in order.
json homeTransfersJson(const std::vector<std::string>& statuses) {
  json list = json::array();
  int n = 0;
  for (const auto& status : statuses) list.push_back({{"transferId", "T-" + std::to_string(++n)}, {"status", status}});
  return json{{"transfers", list},
              {"pagination", {{"offset", 0}, {"limit", 50}, {"count", list.size()}, {"total", list.size()}}}};
}

// The banner shows this message verbatim, so tests find the banner by this exact text. Only the
// code varies, e.g. NotEmptyValidator to hide the retry.
APIFailure homeFailureWith(std::optional<std::string> code) {
  return APIFailure::failure(APIError{"Service unavailable (AB12CD34) (9.0)", std::nullopt, std::nullopt, std::move(code)},
                             "rq-f");
}

// The menu rows a person can see and tap, each with its badge text.
std::vector<std::string> visibleRows(platform::TestHost& host) {
  std::vector<std::string> out;
  for (const char* id : {"pendingTransfersButton", "transferHistoryButton", "paymentMethodsButton"}) {
    if (!host.exists(byId(id))) continue;
    auto row = host.find(byId(id));
    if (row.hidden() || !row.hittable()) continue;
    const auto texts = row.findAll(byKind(NodeKind::text));
    // The second text node, when present, is the badge: "pendingTransfersButton 2" has one, while
    // the payment methods row has a single text and gets no suffix.
    out.push_back(std::string(id) + (texts.size() > 1 ? " " + texts[1].text() : ""));
  }
  return out;
}

// The module's root container showing the home screen, over scripted platform answers.
class HomeViewTest : public ::testing::Test, public testing::ContainerScreens {
 protected:
  // An ASSERT here ends only this helper, so a test goes on after a failed launch; the host dump
  // shows what was on screen instead of home.
  void launch(testing::FirstLoadAnswers answers = {}) {
    show(answers);
    ASSERT_NE(home(), nullptr) << host().dump();
  }
  // Answers the home screen's two loads (transfers: absent leaves that request unanswered).
  void answerHome(std::optional<json> transfers, json corridors = json::array()) {
    // Corridors are answered before transfers, and a single zero advance then delivers both.
    requests().answer(HTTPMethod::GET, kHomeCorridorsPath, corridors.dump());
    if (transfers) requests().answer(HTTPMethod::GET, kHomeTransfersPath, transfers->dump());
    host().advance(Duration::zero());
  }

  // launch asserts that this is non-null right after showing the container.
  HomeView* home() { return top<HomeView>(); }
  // Keeps only home's two load targets, in send order, so a count of two means nothing was loaded
  // again.
  std::vector<std::string> homeRequests() const {
    std::vector<std::string> out;
    for (const auto& r : session.services.requests->sent()) {
      if (r.target == kHomeCorridorsPath || r.target == kHomeTransfersPath) out.push_back(r.target);
    }
    return out;
  }
};

TEST_F(HomeViewTest, MenuRowsFollowTheLoadedListsAndAccountFunding) {
  struct Case {
    const char* name;
    std::optional<json> transfers;
    bool accountFunding;
    std::vector<std::string> rows;
    std::size_t dividers;
  };
  // With both lists absent, the menu is hidden and no row shows, even with account funding. An
  // empty pending list hides its row, while an empty history still shows with badge 0. Payment
  // methods shows only with account funding, and there is one divider fewer than there are rows.
  const std::vector<Case> cases = {
      {"both lists absent", std::nullopt, true, {}, 0},
      {"pending empty", homeTransfersJson({"Complete"}), false, {"transferHistoryButton 1"}, 0},
      {"history empty", homeTransfersJson({"Pending", "Initiated"}), false,
       {"pendingTransfersButton 2", "transferHistoryButton 0"}, 1},
      {"account funding", homeTransfersJson({"Pending", "Failed"}), true,
       {"pendingTransfersButton 1", "transferHistoryButton 1", "paymentMethodsButton"}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh session per case, so account funding is set before the first home loads are
    // answered.
    testing::ContainerSession fresh;
    auto container = fresh.showContainer();
    fresh.answerFirstLoad();
    fresh.config->setAccountFunding(c.accountFunding);
    fresh.services.requests->answer(HTTPMethod::GET, kHomeCorridorsPath, "[]");
    if (c.transfers) fresh.services.requests->answer(HTTPMethod::GET, kHomeTransfersPath, c.transfers->dump());
    fresh.host.advance(Duration::zero());
    EXPECT_EQ(visibleRows(fresh.host), c.rows);
    EXPECT_EQ(fresh.host.find(byId("homeMenu")).hidden(), !c.transfers.has_value());
    EXPECT_EQ(fresh.host.find(byId("homeMenu")).findAll(byKind(NodeKind::divider)).size(), c.dividers);
    // The rest of the screen shows at once.
    EXPECT_TRUE(fresh.host.find(byId("startATransferButton")).hittable());
    EXPECT_TRUE(fresh.host.find(byId("recipientsButton")).hittable());
    EXPECT_EQ(fresh.host.find(byId("homeVersion")).text(), "v" + Tivaro::sdkVersion());
  }
}

TEST_F(HomeViewTest, EachControlReportsAndPushesItsStep) {
  launch();
  session.config->setAccountFunding(true);
  // Pending, Complete and Refunded split into one pending and two history transfers, which the
  // payload checks below expect.
  answerHome(homeTransfersJson({"Pending", "Complete", "Refunded"}));

  struct Case {
    const char* id;
    const char* event;
    StateStep::Kind step;
  };
  const std::vector<Case> cases = {
      {"recipientsButton", "Home - Recipients Tapped", StateStep::Kind::recipientList},
      {"pendingTransfersButton", "Home - PendingTransfers Tapped", StateStep::Kind::pendintTransferList},
      {"transferHistoryButton", "Home - TransferHistory Tapped", StateStep::Kind::transferHistory},
      {"paymentMethodsButton", "Home - PaymentMethods Tapped", StateStep::Kind::senderAccountList},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    session.services.analyticsClient->calls.clear();
    ASSERT_TRUE(host().tap(byId(c.id)));
    host().advance(Duration::zero());
    ASSERT_FALSE(tracked().empty());
    EXPECT_EQ(tracked().front(), c.event);  // then the pushed screen's own events
    // Each case pops its step afterwards, so exactly one step is on the stack.
    ASSERT_EQ(root->router()->stepsStack().size(), 1u);
    const StateStep step = root->router()->stepsStack().back();
    EXPECT_EQ(step.kind(), c.step);
    // Recipients pushes its step with the flag false and payment methods with it true; each list
    // step carries the transfers of its own list.
    switch (c.step) {
      case StateStep::Kind::recipientList: EXPECT_FALSE(step.payloadFlag()); break;
      case StateStep::Kind::senderAccountList: EXPECT_TRUE(step.payloadFlag()); break;
      case StateStep::Kind::pendintTransferList:
        ASSERT_EQ(step.payloadTransfers().size(), 1u);
        EXPECT_EQ(step.payloadTransfers()[0]->transferId, "T-1");
        break;
      case StateStep::Kind::transferHistory: EXPECT_EQ(step.payloadTransfers().size(), 2u); break;
      default: break;
    }
    root->router()->pop();
    host().advance(Duration::zero());
  }

  // Start: the flow state of an earlier, half-finished transfer is cleared before the push.
  RecipientData recipient;
  recipient.recipientId = "R1";
  root->flowState()->recipient = recipient;
  root->flowState()->quote = Quote{};
  std::optional<bool> clearedAtPush;
  // Records, at the moment a step appears, whether the recipient and quote set above are already
  // gone.
  auto watchPush = root->router()->navPath.sink([&](const auto&) {
    if (!root->router()->stepsStack().empty()) {
      clearedAtPush = !root->flowState()->recipient && !root->flowState()->quote;
    }
  });
  session.services.analyticsClient->calls.clear();
  ASSERT_TRUE(host().tap(byId("startATransferButton")));
  host().advance(Duration::zero());
  ASSERT_FALSE(tracked().empty());
  EXPECT_EQ(tracked().front(), "Home - StartTransfer Tapped");
  EXPECT_EQ(root->router()->stepsStack(), std::vector<StateStep>{StateStep::startTransfer()});
  EXPECT_EQ(clearedAtPush, true);

  // Back on home: the same scene, nothing loaded again, viewed again.
  const HomeView* before = nullptr;
  root->router()->pop();
  host().advance(Duration::zero());
  before = home();
  // Pushing and popping another step returns to the same HomeView object, and the request log
  // still holds only the first two loads.
  root->router()->push(StateStep::cash());
  host().advance(Duration::zero());
  root->router()->pop();
  host().advance(Duration::zero());
  EXPECT_EQ(home(), before);
  EXPECT_EQ(homeRequests(), (std::vector<std::string>{kHomeCorridorsPath, kHomeTransfersPath}));
  EXPECT_EQ(tracked().back(), "Home - Viewed");
}

TEST_F(HomeViewTest, AppearingSetsATransparentBarOnTheForegroundOfTheCurrentStyle) {
  // For each style, the bar appearance is reset before the first load, so the values checked come
  // from home appearing.
  for (const auto style : {platform::InterfaceStyle::light, platform::InterfaceStyle::dark}) {
    platform::ScopedInterfaceStyle scoped(style);
    testing::ContainerSession fresh;
    auto container = fresh.showContainer();
    fresh.host.application().setNavigationBarAppearance({});
    fresh.answerFirstLoad();
    const auto& bar = fresh.host.application().navigationBarAppearance();
    EXPECT_TRUE(bar.transparentBackground);
    // The expected background is the foreground role resolved in the application's current scheme,
    // so it differs between light and dark.
    const auto foreground = resolveColorRole(platform::ViewColor(ColorRole::foreground),
                                             fresh.host.application().colorScheme());
    ASSERT_TRUE(foreground.has_value());
    EXPECT_EQ(bar.backgroundColor, platform::ViewColor(*foreground));
    EXPECT_EQ(bar.shadowColor, platform::ViewColor::clear());
  }
}

TEST_F(HomeViewTest, AnUnknownSenderSilencesTheScreenUntilTheSenderIdIsSet) {
  // An empty sender id makes each of these controls refuse the tap; nothing is tracked and no step
  // is pushed.
  launch({.senderId = ""});
  answerHome(homeTransfersJson({"Pending", "Complete"}));
  session.services.analyticsClient->calls.clear();
  for (const char* id : {"startATransferButton", "recipientsButton", "pendingTransfersButton", "transferHistoryButton"}) {
    EXPECT_FALSE(host().tap(byId(id))) << id;
  }
  host().advance(Duration::zero());
  EXPECT_TRUE(tracked().empty());
  EXPECT_TRUE(root->router()->stepsStack().empty());
  // The container's back button is not part of the screen.
  EXPECT_TRUE(host().find(byId("rootBackButton")).hittable());

  // Setting the id re-enables the controls without a reload.
  session.config->setSenderId("S-1");
  host().advance(Duration::zero());
  ASSERT_TRUE(host().tap(byId("transferHistoryButton")));
  host().advance(Duration::zero());
  ASSERT_FALSE(tracked().empty());
  EXPECT_EQ(tracked().front(), "Home - TransferHistory Tapped");
  EXPECT_EQ(homeRequests().size(), 2u);  // no reload
}

TEST_F(HomeViewTest, TheBannersRetryReportsAndLoadsAgainOnlyOnline) {
  launch();
  requests().fail(HTTPMethod::GET, kHomeCorridorsPath, homeFailureWith("E503"));
  requests().fail(HTTPMethod::GET, kHomeTransfersPath, homeFailureWith("E503"));
  host().advance(Duration::zero());
  EXPECT_TRUE(host().exists(byText("Service unavailable (AB12CD34) (9.0)")));
  ASSERT_TRUE(host().exists(byText("Try again")));

  // Offline: the banner shows the network error; a retry does nothing.
  session.connection.goOffline();
  host().advance(Duration::zero());
  session.services.analyticsClient->calls.clear();
  ASSERT_TRUE(host().tap(byText("Try again")));
  // Even a full second after the tap, no event is tracked and no load is issued.
  host().advance(Duration(1));
  EXPECT_TRUE(tracked().empty());
  EXPECT_EQ(homeRequests().size(), 2u);

  // Online again with a failure: the event 0.2 s after the tap, then corridors and transfers.
  session.connection.goOnline();
  host().advance(Duration::zero());
  // Puts the failure back in the view model so the retry reports this failure's message.
  home()->viewModel()->error = homeFailureWith("E503");
  host().advance(Duration::zero());
  ASSERT_TRUE(host().tap(byText("Try again")));
  // At 0.19 s nothing is tracked yet; the next 0.01 s reaches the 0.2 s mark, by which the event
  // and both reloads have happened.
  host().advance(Duration(0.19));
  EXPECT_TRUE(tracked().empty());
  host().advance(Duration(0.01));
  ASSERT_EQ(session.services.analyticsClient->tracked().size(), 1u);
  EXPECT_EQ(session.services.analyticsClient->tracked()[0].text, "Home - Error Tapped");
  EXPECT_EQ(session.services.analyticsClient->tracked()[0].properties,
            (AnalyticsProperties{{"error", "Service unavailable (AB12CD34) (9.0)"}}));
  EXPECT_EQ(homeRequests(), (std::vector<std::string>{kHomeCorridorsPath, kHomeTransfersPath, kHomeCorridorsPath, kHomeTransfersPath}));
  // Answers the two retried loads.
  answerHome(homeTransfersJson({"Pending"}));
}

TEST_F(HomeViewTest, AnEmptyListValidationFailureShowsWithoutRetry) {
  launch();
  requests().answer(HTTPMethod::GET, kHomeCorridorsPath, "[]");
  // With the NotEmptyValidator code, the banner shows the message but offers no Try again, unlike
  // the E503 case above.
  requests().fail(HTTPMethod::GET, kHomeTransfersPath, homeFailureWith("NotEmptyValidator"));
  host().advance(Duration::zero());
  EXPECT_TRUE(host().exists(byText("Service unavailable (AB12CD34) (9.0)")));
  EXPECT_FALSE(host().exists(byText("Try again")));
}

TEST_F(HomeViewTest, TheHolidayNoticeShowsItsLinesAndIsDismissed) {
  launch();
  answerHome(homeTransfersJson({"Pending"}));
  auto& vm = *home()->viewModel();
  // Sets the view model directly instead of loading, so only the view's rendering is under test.
  vm.holidayStrings = std::vector<std::string>{"Christmas Day, Dec 25, 2024: Mexico"};
  vm.showHolidayAlert = true;
  host().advance(Duration::zero());
  EXPECT_TRUE(host().exists(byText("Possible delays ahead")));
  EXPECT_TRUE(host().exists(byText("Christmas Day, Dec 25, 2024: Mexico")));
  // Writes snapshots of the notice only when the run asks for them.
  testing::saveSnapshotsIfAsked(host(), "home");
  // Tapping dismiss writes false back into showHolidayAlert, which hides the notice.
  ASSERT_TRUE(host().tap(byId("holidayDismissButton")));
  host().advance(Duration::zero());
  EXPECT_FALSE(vm.showHolidayAlert.get());
  EXPECT_FALSE(host().exists(byText("Possible delays ahead")));

  // Without lines: title, message and the button only.
  vm.holidayStrings = std::nullopt;
  vm.showHolidayAlert = true;
  host().advance(Duration::zero());
  EXPECT_TRUE(host().exists(byText("Public holidays in these countries may delay cash pickups:")));
  EXPECT_TRUE(host().exists(byId("holidayDismissButton")));
}

}  // namespace
}  // namespace tivaro
