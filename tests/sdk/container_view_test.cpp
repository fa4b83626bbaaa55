#include "sdk/container_view.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/localization.hpp"
#include "core/tivaro_configuration.hpp"
#include "features/home/details_of_transfer_view.hpp"
#include "features/recipients/recipient_list_view.hpp"
#include "platform/ui/interface_style.hpp"
#include "support/container_session.hpp"
#include "ui/color_role.hpp"
#include "ui/loading_views.hpp"

namespace tivaro {
namespace {

using platform::byId;
using platform::byText;
using platform::Duration;
using testing::FirstLoadAnswers;

constexpr const char* kHomeFlag = "home-screen-v-2-sdk";

APIFailure containerServerFailure() {
  return APIFailure::failure(APIError{"Server down (REF1) (1.0)", std::nullopt, std::nullopt, "E500"}, "rq-9");
}

class ContainerViewTest : public ::testing::Test {
 protected:
  // The transfer-details screen of a launch for one transfer.
  bool showsDetails() { return host().topScreen().viewAs<DetailsOfTransferView>() != nullptr; }
  // The root screen that shows: "home", "recipientList" or "startTransfer".
  bool shows(const std::string& name) { return host().exists(screenQuery(name)); }
  static platform::Query screenQuery(const std::string& name) {
    if (name == "home") return byId("homeScreen");
    if (name == "recipientList") return byId("recipientListView");
    return byId("startTransferScreen");
  }
  bool termsShown() { return host().exists(byId("termsAndConditions")); }
  // Ticks the terms sheet's checkbox and continues.
  bool acceptTerms() { return host().tap(byId("termsCheckbox")) && host().tap(byId("termsAcceptButton")); }
  // The loading view shows (and no root screen).
  bool isLoading() {
    bool spinner = false;
    for (const auto& node : host().findAll(platform::byKind(platform::NodeKind::view))) {
      if (node.viewAs<LoadingSpinnerView>()) spinner = true;
    }
    return spinner && !shows("home") && !shows("recipientList") && !shows("startTransfer");
  }
  std::vector<std::string> tracked() const {
    std::vector<std::string> names;
    for (const auto& call : session.services.analyticsClient->tracked()) names.push_back(call.text);
    return names;
  }
  platform::TestHost& host() { return session.host; }
  // The first load's requests (the home root sends its own beside them).
  std::size_t firstLoadSent() const {
    std::size_t n = 0;
    for (const auto& r : session.services.requests->sent()) {
      n += r.target == testing::kTermsPath || r.target == testing::kRecipientsPath ||
           r.target == testing::kSenderDetailsPath;
    }
    return n;
  }
  std::size_t firstLoadPending() const {
    const auto& requests = *session.services.requests;
    return requests.pendingCount(testing::kTermsPath) + requests.pendingCount(testing::kRecipientsPath) +
           requests.pendingCount(testing::kSenderDetailsPath);
  }
  std::size_t homeLoadsSent() const { return session.services.requests->sent().size() - firstLoadSent(); }

  testing::ContainerSession session;
};

TEST_F(ContainerViewTest, LoadsThenShowsTheStackAndSetsUpThePlatformOnce) {
  host().application().setIdleTimerDisabled(true);
  auto root = session.makeContainer();
  // The analytics client is configured on the next main-queue turn, not during creation.
  EXPECT_TRUE(session.services.analyticsClient->configurations.empty());
  host().setRootDismissHandler([] {});
  host().show(root);
  host().advance(Duration::zero());
  EXPECT_EQ(session.services.analyticsClient->configurations.size(), 1u);
  EXPECT_FALSE(host().application().idleTimerDisabled());

  // Loading: the three requests are out and no root screen shows.
  EXPECT_TRUE(root->viewModel()->isLoadingFirstView.get());
  EXPECT_EQ(session.services.requests->pendingCount(), 3u);
  EXPECT_FALSE(shows("home"));

  // The navigation bar look was set when the container was first shown.
  const auto& bar = host().application().navigationBarAppearance();
  EXPECT_TRUE(bar.transparentBackground);
  EXPECT_EQ(bar.backgroundColor, platform::ViewColor(ColorRole::foreground));
  EXPECT_EQ(bar.shadowColor, platform::ViewColor::clear());
  EXPECT_EQ(bar.titleColor, platform::ViewColor(ColorRole::text));
  ASSERT_TRUE(bar.titleFont.has_value());
  EXPECT_EQ(bar.titleFont->size, 18);
  EXPECT_EQ(bar.largeTitleFont, bar.titleFont);
  EXPECT_TRUE(host().application().exclusiveTouch());

  session.answerFirstLoad();
  EXPECT_TRUE(shows("home"));
  EXPECT_EQ(host().topScreen().titleDisplayMode, platform::TitleDisplayMode::inlineTitle);
  EXPECT_EQ(tracked(), std::vector<std::string>{"Home - Viewed"});
  EXPECT_EQ(session.launched, 0);  // onLaunch is kept, never called
}

TEST_F(ContainerViewTest, TransferDetailsModeShowsOnlyTheDetailsAndIgnoresTheCloseRequest) {
  auto root = session.showContainer("T-9");
  EXPECT_TRUE(showsDetails());
  EXPECT_TRUE(session.services.requests->isPending(HTTPMethod::GET, "/v1/transfers/T-9"));
  // The first load runs in this mode too.
  EXPECT_EQ(session.services.requests->pendingCount(), 4u);
  session.answerFirstLoad({.accepted = false, .recipients = 0});
  EXPECT_TRUE(showsDetails());
  EXPECT_FALSE(termsShown());
  EXPECT_EQ(host().navigationDepth(), 0u);

  root->requestClose();
  host().advance(Duration::zero());
  EXPECT_TRUE(root->forceClose());
  EXPECT_EQ(session.dismissed, 0);
  EXPECT_EQ(session.rootDismissals, 0);
  EXPECT_TRUE(showsDetails());
}

TEST_F(ContainerViewTest, FirstScreenRule) {
  struct Case {
    const char* name;
    FirstLoadAnswers answers;
    std::optional<bool> flag;  // the flag's value on the flag service; absent: no value
    const char* root;
  };
  const std::vector<Case> cases = {
      {"no recipients, known sender, flag off", {.recipients = 0}, false, "startTransfer"},
      {"no recipients, known sender, flag on", {.recipients = 0}, true, "startTransfer"},
      {"no recipients, empty sender id", {.recipients = 0, .senderId = ""}, false, "recipientList"},
      {"flag client not started", {.recipients = 2, .customerId = std::nullopt}, false, "home"},
      {"flag off", {.recipients = 2}, false, "recipientList"},
      {"flag on", {.recipients = 2}, true, "home"},
      {"flag without a value", {.recipients = 2}, std::nullopt, "home"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::ContainerSession fresh;
    if (c.flag) fresh.services.flags->values[kHomeFlag] = *c.flag;
    auto root = fresh.showContainer();
    fresh.answerFirstLoad(c.answers);
    EXPECT_TRUE(fresh.host.exists(screenQuery(c.root))) << fresh.host.dump();
    // The root screens record their own step when they appear.
    if (std::string(c.root) == "startTransfer") {
      EXPECT_EQ(root->flowState()->lastStep, StateStep::startTransfer());
    }
    if (std::string(c.root) == "recipientList") {
      EXPECT_EQ(root->flowState()->lastStep, StateStep::recipientList(false));
      EXPECT_FALSE(root->flowState()->lastStep.payloadFlag());
      const auto* list = fresh.host.topScreen().viewAs<RecipientListView>();
      ASSERT_NE(list, nullptr);
      EXPECT_TRUE(list->viewModel()->isHomeScreen.get());
      EXPECT_FALSE(list->viewModel()->isWhoAreYouSendingTo.get());
    }
  }
}

TEST_F(ContainerViewTest, TheRootFollowsLiveValuesWhenTheContentIsRebuilt) {
  auto root = session.showContainer();
  session.answerFirstLoad({.recipients = 2});
  ASSERT_TRUE(shows("home"));
  session.services.flags->values[kHomeFlag] = false;
  root->viewModel()->isEmptyRecipientList = false;  // any change rebuilds the content
  host().advance(Duration::zero());
  EXPECT_TRUE(shows("recipientList"));
  // The root list's viewed event comes from the container and from the list itself.
  EXPECT_EQ(tracked(), (std::vector<std::string>{"Home - Viewed", "RecipientList - Viewed", "RecipientList - Viewed"}));
}

TEST_F(ContainerViewTest, AppearanceActionRunsOnceAcrossModeSwitchesAndViewedEventsOnEveryAppearance) {
  auto root = session.showContainer();
  session.answerFirstLoad({.accepted = false});
  ASSERT_EQ(firstLoadSent(), 3u);
  ASSERT_EQ(homeLoadsSent(), 2u);

  // A mode switch (terms acceptance: loading, then main) neither loads again nor redoes the bar
  // (the home screen sets its own look, which has no title font).
  host().application().setNavigationBarAppearance({});
  ASSERT_TRUE(acceptTerms());
  EXPECT_TRUE(isLoading());
  session.services.requests->answer(HTTPMethod::POST, testing::kTermsPath, R"({"acceptedPolicies": []})");
  host().advance(Duration::zero());
  EXPECT_TRUE(shows("home"));
  EXPECT_EQ(firstLoadSent(), 4u);
  EXPECT_EQ(homeLoadsSent(), 2u);  // the home scene is kept
  EXPECT_FALSE(host().application().navigationBarAppearance().titleFont.has_value());

  // Nor does the container coming back after the host covered it.
  host().push(platform::Text("host screen"), true);
  host().advance(Duration::zero());
  ASSERT_FALSE(shows("home"));
  host().pop(true);
  host().advance(Duration::zero());
  EXPECT_EQ(session.services.requests->sent().size(), 6u);
  EXPECT_FALSE(host().application().navigationBarAppearance().titleFont.has_value());
  session.services.analyticsClient->calls.clear();

  // Every appearance of a root reports its viewed event (here: back from a pushed screen).
  root->router()->push(StateStep::cash());
  host().advance(Duration::zero());
  root->router()->pop();
  host().advance(Duration::zero());
  // The pushed screen reports its own viewed event; the root reports once more when it is back.
  const auto events = tracked();
  EXPECT_EQ(std::count(events.begin(), events.end(), "Home - Viewed"), 1);
  EXPECT_EQ(events.back(), "Home - Viewed");
}

TEST_F(ContainerViewTest, ARouterResetRebuildsTheStackAndLoadsAgain) {
  auto root = session.showContainer();
  session.answerFirstLoad({.recipients = 2});
  root->router()->push(StateStep::cash());
  host().advance(Duration::zero());
  ASSERT_EQ(host().navigationDepth(), 1u);

  root->router()->reset();
  host().advance(Duration::zero());
  EXPECT_TRUE(isLoading());
  EXPECT_EQ(firstLoadPending(), 3u);
  session.answerFirstLoad({.recipients = 2});
  EXPECT_TRUE(shows("home"));
  EXPECT_EQ(host().navigationDepth(), 0u);
}

TEST_F(ContainerViewTest, BackClosesTheModuleOnce) {
  auto root = session.showContainer();
  session.answerFirstLoad({.recipients = 2});
  session.services.analyticsClient->calls.clear();

  ASSERT_TRUE(host().tap(byId("rootBackButton")));
  EXPECT_TRUE(root->forceClose());
  EXPECT_EQ(session.dismissed, 1);
  EXPECT_EQ(session.rootDismissals, 1);
  EXPECT_EQ(session.services.analyticsClient->operations(), (std::vector<std::string>{"track", "flush", "reset"}));
  EXPECT_EQ(tracked(), std::vector<std::string>{"Home - Back Tapped"});

  // A second raise does nothing.
  root->requestClose();
  host().advance(Duration::zero());
  ASSERT_TRUE(host().tap(byId("rootBackButton")));
  EXPECT_EQ(session.dismissed, 1);
  EXPECT_EQ(session.rootDismissals, 1);
  EXPECT_EQ(session.services.analyticsClient->operations().size(), 4u);  // only the second back event
}

TEST_F(ContainerViewTest, ACloseAskedForWhileLoadingTakesEffectWhenTheStackShows) {
  auto root = session.showContainer();
  root->requestClose();
  host().advance(Duration::zero());
  EXPECT_EQ(session.dismissed, 0);
  session.answerFirstLoad();
  EXPECT_EQ(session.dismissed, 1);
  EXPECT_EQ(session.rootDismissals, 1);
}

TEST_F(ContainerViewTest, TermsOverlayAndAcceptance) {
  auto root = session.showContainer();
  session.answerFirstLoad({.accepted = false});
  ASSERT_TRUE(termsShown());
  EXPECT_TRUE(shows("home"));  // the stack stays under the overlay
  // The overlay's dimming layer takes the taps meant for the screen under it.
  EXPECT_FALSE(host().tap(byId("rootBackButton")));
  EXPECT_FALSE(root->forceClose());
  EXPECT_EQ(session.dismissed, 0);

  // A failed acceptance shows the sheet again, unticked (the failure is no first-load failure).
  ASSERT_TRUE(acceptTerms());
  EXPECT_TRUE(isLoading());
  session.services.requests->fail(HTTPMethod::POST, testing::kTermsPath, containerServerFailure());
  host().advance(Duration::zero());
  EXPECT_TRUE(termsShown());
  EXPECT_FALSE(host().exists(byText("Server down (REF1) (1.0)")));
  host().tap(byId("termsAcceptButton"));  // unticked again: continue does nothing
  EXPECT_FALSE(isLoading());

  ASSERT_TRUE(acceptTerms());
  session.services.requests->answer(HTTPMethod::POST, testing::kTermsPath, R"({"acceptedPolicies": []})");
  host().advance(Duration::zero());
  EXPECT_FALSE(termsShown());
  EXPECT_TRUE(shows("home"));
  EXPECT_TRUE(host().find(byId("rootBackButton")).hittable());
}

TEST_F(ContainerViewTest, FirstLoadFailureShowsABannerWhoseRetryLoadsAgain) {
  auto root = session.showContainer();
  session.services.requests->answer(HTTPMethod::GET, testing::kTermsPath, FirstLoadAnswers{}.termsJson());
  session.services.requests->fail(HTTPMethod::GET, testing::kRecipientsPath, containerServerFailure());
  host().advance(Duration::zero());
  // The model's behaviour is kept (main mode, home root, no terms sheet); the failure shows.
  EXPECT_TRUE(shows("home"));
  EXPECT_TRUE(host().exists(byText("Server down (REF1) (1.0)")));

  const std::string retry = localizedString("tvk_error_try_again");
  ASSERT_TRUE(host().tap(byText(retry)));
  EXPECT_EQ(firstLoadPending(), 1u);  // the unanswered details only
  host().advance(Duration(0.2));
  EXPECT_EQ(firstLoadPending(), 4u);
  EXPECT_TRUE(isLoading());
  session.services.requests->answer(HTTPMethod::GET, testing::kSenderDetailsPath, FirstLoadAnswers{}.detailsJson());
  session.answerFirstLoad({.recipients = 0});
  EXPECT_TRUE(shows("startTransfer"));
  EXPECT_FALSE(host().exists(byText("Server down (REF1) (1.0)")));
}

TEST_F(ContainerViewTest, TheBackButtonStaysReachableUnderTheFirstLoadFailure) {
  auto root = session.showContainer();
  session.services.requests->fail(HTTPMethod::GET, testing::kTermsPath, containerServerFailure());
  host().advance(Duration::zero());
  ASSERT_TRUE(host().exists(byText("Server down (REF1) (1.0)")));
  // The banner sits below the navigation bar, not over it.
  const auto banner = host().find(byId("firstLoadErrorBanner")).frame();
  const auto back = host().find(byId("rootBackButton")).frame();
  ASSERT_GT(back.height, 0);
  EXPECT_GE(banner.y, back.y + back.height);
  ASSERT_TRUE(host().find(byId("rootBackButton")).hittable());

  session.services.analyticsClient->calls.clear();
  ASSERT_TRUE(host().tap(byId("rootBackButton")));
  EXPECT_EQ(session.dismissed, 1);
  EXPECT_EQ(session.rootDismissals, 1);
  EXPECT_EQ(session.services.analyticsClient->operations(), (std::vector<std::string>{"track", "flush", "reset"}));
  ASSERT_TRUE(host().tap(byId("rootBackButton")));
  EXPECT_EQ(session.dismissed, 1);
}

TEST_F(ContainerViewTest, TheBannerShowsOnlyFirstLoadFailuresAlsoInDetailsMode) {
  auto root = session.showContainer("T-1");
  session.services.requests->fail(HTTPMethod::GET, testing::kTermsPath, containerServerFailure());
  host().advance(Duration::zero());
  EXPECT_TRUE(showsDetails());
  EXPECT_TRUE(host().exists(byText("Server down (REF1) (1.0)")));

  // The offline state reaches the model's error but not the banner.
  testing::ContainerSession offline;
  auto other = offline.showContainer();
  offline.answerFirstLoad();
  offline.connection.goOffline();
  offline.host.advance(Duration::zero());
  EXPECT_TRUE(other->viewModel()->error.get().has_value());
  EXPECT_TRUE(
      offline.host.find(byId("firstLoadErrorBanner")).findAll(byText(localizedString("tvk_network_error"))).empty());
}

TEST_F(ContainerViewTest, BecomingActiveReappliesTheDeviceStyleToTheKeyWindow) {
  auto root = session.showContainer();
  session.answerFirstLoad();
  auto& app = host().application();
  {
    platform::ScopedInterfaceStyle dark(platform::InterfaceStyle::dark);
    app.becomeActive();
    EXPECT_EQ(app.keyWindow()->overrideUserInterfaceStyle(), platform::InterfaceStyle::dark);
  }
  {
    platform::ScopedInterfaceStyle unspecified(platform::InterfaceStyle::unspecified);
    app.becomeActive();
    EXPECT_EQ(app.keyWindow()->overrideUserInterfaceStyle(), platform::InterfaceStyle::light);
  }
  app.setHasKeyWindow(false);
  app.becomeActive();  // no key window: nothing to do

  // Details mode has no such reaction.
  testing::ContainerSession details;
  auto detailsRoot = details.showContainer("T-1");
  platform::ScopedInterfaceStyle dark(platform::InterfaceStyle::dark);
  details.host.application().becomeActive();
  EXPECT_EQ(details.host.application().keyWindow()->overrideUserInterfaceStyle(),
            platform::InterfaceStyle::unspecified);
}

}  // namespace
}  // namespace tivaro
