/*
 * Tests the identity-verification pieces on one container session: the view model that fetches the
 * verification link, the web-flow screen, and the introduction that pushes that screen. The
 * web-flow screen settles camera permission first. It then loads the vendor page, grants the
 * camera only to the vendor's hosts, and ends the flow on the redirect address. KycSession sets
 * the sender details when it is created, shows screens on the test host, answers or fails the
 * scripted link request, and keeps only the tracked analytics names that begin with "KYC". Each
 * step is followed by a zero advance of the host, so queued main-queue work runs before the
 * checks.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/deployment_settings.hpp"
#include "core/tivaro_configuration.hpp"
#include "features/sender/kyc/kyc_onboarding_screen.hpp"
#include "features/sender/kyc/kyc_screen.hpp"
#include "features/sender/kyc/kyc_view_model.hpp"
#include "support/container_session.hpp"
#include "support/snapshots.hpp"

namespace tivaro {
namespace {

using namespace platform;
using testing::PostedEvent;

constexpr const char* kLinkPath = "/v1/senders/verification/link";
constexpr const char* kFlowUrl = "https://verify.socure.com/flow/abc?session=1";
constexpr const char* kRedirectUrl = "https://app.example/kyc/done";
// Built from the two constants so the tests can compare the delivered flow against them; the
// answer also carries request id "rq-9".
const std::string kLinkJson = std::string(R"({"requestId": "rq-9", "url": ")") + kFlowUrl +
                              R"(", "redirectUrl": ")" + kRedirectUrl + R"("})";

// Each call builds an equal failure with message "Nope", no code and request id "rq-f", so tests
// can compare a model's error against a fresh call.
APIFailure failure() { return APIFailure::failure(APIError{"Nope", std::nullopt, std::nullopt, std::nullopt}, "rq-f"); }

// One launch's services with the identity-verification screens shown on its host.
class KycSession {
 public:
  // Sender "S-77" with status "ID_REQUIRED" is applied before any screen exists; one test later
  // applies another sender to show when it is read.
  KycSession() { TivaroConfiguration::shared().applySenderDetails("S-77", "ID_REQUIRED", std::nullopt); }

  platform::TestHost& host() { return session.host; }
  platform::RecordingCameraPermission& camera() { return *session.host.recording().camera; }
  testing::ScriptedRequestable& requests() { return *session.services.requests; }

  // The web-flow screen alone, as the root.
  std::shared_ptr<KycScreen> showScreen(CameraAuthorization status) {
    // The status is set before showing, because the screen's decision between link and alert
    // happens as soon as it appears.
    camera().setStatus(status);
    // Every result the flow reports is appended to `results`, in order.
    auto screen = std::make_shared<KycScreen>("S-77", [this](bool ok) { results.push_back(ok); });
    host().show(screen);
    host().advance(Duration::zero());
    return screen;
  }
  // The introduction, as the start-transfer page shows it.
  std::shared_ptr<KYCOnboardingScreen> showIntro() {
    // The callback needs the introduction, which does not exist yet when the lambda is made, so a
    // weak reference is filled in after construction.
    auto self = std::make_shared<std::weak_ptr<KYCOnboardingScreen>>();
    auto intro = std::make_shared<KYCOnboardingScreen>([] {}, [this, self](bool ok) {
      results.push_back(ok);
      // If the introduction is gone, the result is still recorded but no flag is.
      if (const auto shown = self->lock()) flowActiveAtResult.push_back(shown->kycFlowScreenActive());
    });
    *self = intro;
    host().show(intro);
    host().advance(Duration::zero());
    return intro;
  }

  // This is true only while a GET to the link path is pending and unanswered.
  bool linkRequested() const { return session.services.requests->isPending(HTTPMethod::GET, kLinkPath); }
  void answerLink(const std::string& json = kLinkJson) {
    requests().answer(HTTPMethod::GET, kLinkPath, json);
    // Advancing after the answer lets the delivered link reach the screen or model before the
    // caller checks.
    host().advance(Duration::zero());
  }
  bool alertShown() {
    const auto top = host().topPresentation();
    // Only an alert on top with exactly this title counts; other presentations return false.
    return top && top->kind == platform::PresentationKind::alert && top->title == "Allow camera access";
  }
  // The identity-verification events, in order.
  std::vector<std::string> tracked() const {
    std::vector<std::string> names;
    for (const auto& call : session.services.analyticsClient->tracked()) {
      // The prefix test also keeps the introduction's "KYCOnboarding - …" events, which the
      // onboarding tests rely on.
      if (call.text.starts_with("KYC")) names.push_back(call.text);
    }
    return names;
  }
  std::vector<PostedEvent> logged() const { return session.services.logger->postedEvents(); }

  testing::ContainerSession session;
  std::vector<bool> results;
  std::vector<bool> flowActiveAtResult;  // the introduction's flag when a result reached it
};

TEST(KycViewModelTest, TheLinkOrTheFailureArrivesAndIsLoggedWithoutRequestId) {
  KycSession s;
  // With `true` as the second argument, the model starts in the loading state, as the next check
  // shows.
  auto model = std::make_shared<KycViewModel>(std::make_shared<KycRepositoryImpl>(s.session.services.requests), true);
  EXPECT_TRUE(model->loading.get());

  model->loadVerificationLink("S-77");
  // The request goes out only once the host runs its queue, and loading stays on until an answer
  // comes.
  s.host().advance(Duration::zero());
  ASSERT_TRUE(s.linkRequested());
  EXPECT_TRUE(model->loading.get());
  s.answerLink();
  EXPECT_FALSE(model->loading.get());
  EXPECT_EQ(model->kycInfo.get(), (KycInfoFlow{kFlowUrl, kRedirectUrl}));
  // The answer carries request id "rq-9", yet the logged entry's last part is "Unavailable" and
  // its message is empty.
  EXPECT_EQ(s.logged(), (std::vector<PostedEvent>{{"GET /senders/verification/link", "", "Unavailable"}}));

  // A failure is shown and logged with its message; the link shown before stays.
  s.session.services.logger->clear();
  model->loadVerificationLink("S-77");
  s.host().advance(Duration::zero());
  s.requests().fail(HTTPMethod::GET, kLinkPath, failure());
  s.host().advance(Duration::zero());
  EXPECT_EQ(model->error.get(), failure());
  EXPECT_FALSE(model->loading.get());
  EXPECT_EQ(model->kycInfo.get(), (KycInfoFlow{kFlowUrl, kRedirectUrl}));
  EXPECT_EQ(s.logged(), (std::vector<PostedEvent>{{"GET /senders/verification/link", "Nope", "Unavailable"}}));

  // Asking again clears the failure at once, without the loading state; two requests both
  // deliver, and the answer that arrives last decides.
  model->loadVerificationLink("S-77");
  // No advance happens here, so clearing the error and skipping the loading state happen
  // synchronously inside the call.
  EXPECT_EQ(model->error.get(), std::nullopt);
  EXPECT_FALSE(model->loading.get());
  model->loadVerificationLink("S-77");
  s.host().advance(Duration::zero());
  s.answerLink(R"({"url": "https://verify.socure.com/first", "redirectUrl": "a"})");
  s.answerLink(R"({"url": "https://verify.socure.com/second", "redirectUrl": "b"})");
  EXPECT_EQ(model->kycInfo.get(), (KycInfoFlow{"https://verify.socure.com/second", "b"}));
  // Since the clear there are three entries: one for the failure and one for each of the two
  // answered requests.
  EXPECT_EQ(s.logged().size(), 3u);
}

TEST(KycScreenTest, TheCameraDecisionComesFirstAndDecidesBetweenTheLinkAndTheAlert) {
  // The three outcomes: the link is requested, the camera alert is shown, or neither happens.
  enum class Expect { link, alert, nothing };
  const struct {
    CameraAuthorization status;
    std::optional<bool> answer;  // the person's answer when asked
    Expect expect;
  } cases[] = {
      {CameraAuthorization::notDetermined, true, Expect::link},
      {CameraAuthorization::notDetermined, false, Expect::alert},
      {CameraAuthorization::restricted, std::nullopt, Expect::alert},
      {CameraAuthorization::denied, std::nullopt, Expect::alert},
      {CameraAuthorization::authorized, std::nullopt, Expect::link},
      {static_cast<CameraAuthorization>(7), std::nullopt, Expect::nothing},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.status));
    KycSession s;
    s.showScreen(c.status);
    EXPECT_EQ(s.tracked(), std::vector<std::string>{"KYC - Viewed"});
    // Only the not-determined status asks the person, so only that case has exactly one pending
    // camera request.
    EXPECT_EQ(s.camera().pendingRequests(), c.answer ? 1u : 0u);
    if (c.answer) {
      // The platform answers on a thread of its own; nothing happens before the main queue runs.
      std::thread platformThread([&s, granted = *c.answer] { s.camera().answer(granted); });
      platformThread.join();
      EXPECT_FALSE(s.linkRequested());
      EXPECT_FALSE(s.alertShown());
      s.host().advance(Duration::zero());
    }
    EXPECT_EQ(s.linkRequested(), c.expect == Expect::link);
    EXPECT_EQ(s.alertShown(), c.expect == Expect::alert);
    // The overlay stays up (and the screen takes no input) until the link has arrived.
    EXPECT_TRUE(s.host().find(byId("kycScreen")).disabled());
  }
}

TEST(KycScreenTest, TheVendorPageLoadsAndOnlyTheVendorsOwnHostsGetTheCamera) {
  KycSession s;
  s.showScreen(CameraAuthorization::authorized);
  s.answerLink();
  // On failure, the host's view tree is printed to help find what was drawn instead.
  ASSERT_TRUE(s.host().exists(byId("kycWebView"))) << s.host().dump();
  EXPECT_FALSE(s.host().find(byId("kycScreen")).disabled());
  EXPECT_EQ(s.host().find(byId("kycWebView")).loadedUrl(), kFlowUrl);
  // A snapshot is written only when the run asks for snapshots.
  testing::saveSnapshotsIfAsked(s.host(), "kyc_web_flow");

  const struct {
    std::optional<std::string> host;
    PermissionDecision decision;
  } cases[] = {
      {"socure.com", PermissionDecision::grant},
      {"verify.socure.com", PermissionDecision::grant},
      {"a.b.socure.io", PermissionDecision::grant},
      {"notsocure.com", PermissionDecision::deny},
      {"socure.evil.com", PermissionDecision::deny},
      {"socure.com.evil.io", PermissionDecision::deny},
      {"evilsocure.com", PermissionDecision::deny},
      {"Socure.com", PermissionDecision::deny},
      {"socure", PermissionDecision::deny},
      {"socure.", PermissionDecision::deny},
      {"", PermissionDecision::deny},
      {std::nullopt, PermissionDecision::deny},
  };
  for (const auto& c : cases) {
    // As the cases show, the grant goes to the bare vendor domain or any subdomain of it, where
    // the vendor word is the second-to-last label. The match is case-sensitive, and a missing or
    // empty host is denied.
    EXPECT_EQ(s.host().find(byId("kycWebView")).simulatePermissionRequest(c.host), c.decision) << c.host.value_or("(none)");
  }

  // The vendor's label is a deployment setting.
  DeploymentSettings settings;
  // With the word replaced, hosts under the new word are granted and the previous vendor's hosts
  // are denied.
  settings.identityVendorWord = "idcheck";
  ScopedDeploymentSettings scoped(settings);
  EXPECT_EQ(s.host().find(byId("kycWebView")).simulatePermissionRequest("pages.idcheck.net"), PermissionDecision::grant);
  EXPECT_EQ(s.host().find(byId("kycWebView")).simulatePermissionRequest("verify.socure.com"), PermissionDecision::deny);
}

TEST(KycScreenTest, ReachingTheRedirectAddressEndsTheFlowEachTime) {
  {
    KycSession s;
    auto screen = s.showScreen(CameraAuthorization::authorized);
    // Without a link every navigation goes on.
    EXPECT_EQ(screen->decideNavigation(kRedirectUrl), NavigationPolicy::allow);
    s.answerLink();
    auto web = s.host().find(byId("kycWebView"));

    const struct {
      std::string url;
      NavigationPolicy policy;
    } cases[] = {
        {"https://verify.socure.com/step/2", NavigationPolicy::allow},
        {"https://verify.socure.com/socure/error/ConsentDeclined", NavigationPolicy::allow},
        {"https://APP.example/kyc/done", NavigationPolicy::allow},
        {kRedirectUrl, NavigationPolicy::cancel},
        {"https://verify.socure.com/exit?next=https://app.example/kyc/done&x=1", NavigationPolicy::cancel},
    };
    // A URL that contains the redirect address anywhere, even inside its query, is cancelled,
    // while a host in different letter case is allowed.
    for (const auto& c : cases) EXPECT_EQ(web.simulateNavigation(c.url), c.policy) << c.url;
    // Two cancelled navigations give two true results and two "Finished" events, so the flow ends
    // again on every match.
    EXPECT_EQ(s.results, (std::vector<bool>{true, true}));
    EXPECT_EQ(s.tracked(), (std::vector<std::string>{"KYC - Viewed", "KYC - Finished", "KYC - Finished"}));
    // The page stays on the last page it was allowed to open.
    EXPECT_EQ(web.loadedUrl(), "https://APP.example/kyc/done");
  }

  // An empty redirect address never matches.
  KycSession empty;
  empty.showScreen(CameraAuthorization::authorized);
  // The same flow address is given, with an empty redirect address.
  empty.answerLink(std::string(R"({"url": ")") + kFlowUrl + R"(", "redirectUrl": ""})");
  EXPECT_EQ(empty.host().find(byId("kycWebView")).simulateNavigation(kRedirectUrl), NavigationPolicy::allow);
  // No result is reported, since no navigation ended the flow.
  EXPECT_TRUE(empty.results.empty());
}

TEST(KycScreenTest, RetryClearsTheFailureAtOnceAndAsksAgainWithoutTheOverlay) {
  KycSession s;
  s.showScreen(CameraAuthorization::authorized);
  // The link request was sent on showing, so failing it right away reaches the screen.
  s.requests().fail(HTTPMethod::GET, kLinkPath, failure());
  s.host().advance(Duration::zero());
  ASSERT_TRUE(s.host().exists(byText("Nope"))) << s.host().dump();
  // While the failure is shown, the screen takes input again so "Try again" can be tapped.
  EXPECT_FALSE(s.host().find(byId("kycScreen")).disabled());
  testing::saveSnapshotsIfAsked(s.host(), "kyc_failure");

  ASSERT_TRUE(s.host().tap(byText("Try again")));
  // A short advance lets the tap's work run before the checks.
  s.host().advance(Duration(0.2));
  EXPECT_EQ(s.tracked(), (std::vector<std::string>{"KYC - Viewed", "KYC - Retry Tapped"}));
  EXPECT_FALSE(s.host().exists(byText("Nope")));
  EXPECT_TRUE(s.linkRequested());
  // A retry does not put the overlay back, although a new link request is pending.
  EXPECT_FALSE(s.host().find(byId("kycScreen")).disabled());
  s.answerLink();
  EXPECT_TRUE(s.host().exists(byId("kycWebView")));
}

TEST(KycOnboardingScreenTest, ContinuePushesTheFlowForTheSenderOfThatMoment) {
  KycSession s;
  auto intro = s.showIntro();
  EXPECT_TRUE(s.host().exists(byText("Confirm your identity")));
  EXPECT_TRUE(s.host().exists(byText("\u2022 Driver's license\n\u2022 National ID card\n\u2022 Passport")));
  EXPECT_FALSE(s.host().find(byId("KYCOnboardingContinueButton")).disabled());
  testing::saveSnapshotsIfAsked(s.host(), "kyc_onboarding");

  // The sender changes after the introduction is shown, and the pushed screen gets "S-88", so the
  // sender is read at the tap.
  TivaroConfiguration::shared().applySenderDetails("S-88", "ID_REQUIRED", std::nullopt);
  // A denied status makes the pushed screen show the camera alert straight away.
  s.camera().setStatus(CameraAuthorization::denied);
  ASSERT_TRUE(s.host().tap(byId("KYCOnboardingContinueButton")));
  s.host().advance(Duration::zero());
  EXPECT_TRUE(intro->kycFlowScreenActive());
  // A depth of one means exactly the flow screen is pushed over the introduction.
  ASSERT_EQ(s.host().navigationDepth(), 1u);
  const auto* screen = s.host().topScreen().viewAs<KycScreen>();
  ASSERT_NE(screen, nullptr) << s.host().dump();
  EXPECT_EQ(screen->senderId(), "S-88");
  EXPECT_TRUE(s.alertShown());
  testing::saveSnapshotsIfAsked(s.host(), "kyc_camera_alert");
  // Both introduction events come before the flow's own "Viewed", because the filter keeps every
  // name starting with "KYC".
  EXPECT_EQ(s.tracked(), (std::vector<std::string>{"KYCOnboarding - Viewed", "KYCOnboarding - Continue Tapped",
                                                   "KYC - Viewed"}));
}

TEST(KycOnboardingScreenTest, TheAlertOpensTheSettingsOrGivesUpThroughTheIntroduction) {
  KycSession s;
  auto intro = s.showIntro();
  s.camera().setStatus(CameraAuthorization::denied);
  ASSERT_TRUE(s.host().tap(byId("KYCOnboardingContinueButton")));
  s.host().advance(Duration::zero());
  auto* screen = s.host().topScreen().viewAs<KycScreen>();
  ASSERT_NE(screen, nullptr);
  // The model is kept so the alert can be shown again without pushing a new screen.
  const auto model = screen->viewModel();

  // Without a settings page nothing opens; the screen stays as it is.
  ASSERT_TRUE(s.host().tapAlertButton("Continue"));
  s.host().advance(Duration(1.0));
  // With no settings address, "Continue" opens nothing and leaves the permission flag false.
  EXPECT_TRUE(s.host().recording().urlOpener->opened().empty());
  EXPECT_FALSE(model->onCameraPermissionRequested.get());
  EXPECT_EQ(s.host().navigationDepth(), 1u);

  // Once a settings address exists, the same button opens it.
  s.host().recording().urlOpener->setSettingsUrl("app-settings:");
  model->showCameraPermissionAlert();
  s.host().advance(Duration::zero());
  ASSERT_TRUE(s.host().tapAlertButton("Continue"));
  s.host().advance(Duration(1.0));
  EXPECT_EQ(s.host().recording().urlOpener->opened(), std::vector<std::string>{"app-settings:"});
  // Opening the settings reports no result to the introduction.
  EXPECT_TRUE(s.results.empty());

  // Cancel: the flow is popped (the flag with it) before the introduction reports the result.
  model->showCameraPermissionAlert();
  s.host().advance(Duration::zero());
  ASSERT_TRUE(s.host().tapAlertButton("Cancel"));
  s.host().advance(Duration(1.0));
  EXPECT_EQ(s.results, std::vector<bool>{false});
  // The flag recorded at the moment of the result is false, so the pop happened first.
  EXPECT_EQ(s.flowActiveAtResult, std::vector<bool>{false});
  EXPECT_FALSE(intro->kycFlowScreenActive());
  EXPECT_EQ(s.host().navigationDepth(), 0u);
  EXPECT_TRUE(s.host().exists(byId("KYCOnboardingContinueButton")));
  const auto events = s.tracked();
  ASSERT_GE(events.size(), 6u);
  // The first two events belong to the introduction, and the four after them record the flow's
  // alert choices in order.
  EXPECT_EQ(std::vector<std::string>(events.begin() + 2, events.begin() + 6),
            (std::vector<std::string>{"KYC - Viewed", "KYC - Alert Continue Tapped", "KYC - Alert Continue Tapped",
                                      "KYC - Alert Cancel Tapped"}));
}

}  // namespace
}  // namespace tivaro
