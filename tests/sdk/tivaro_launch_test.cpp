/*
 * Checks the SDK entry object's launch, close and settings behaviour with a test scheduler, a
 * recording logger and fake delegate and navigation objects. Each test gets a fresh entry from
 * TivaroInternals::make, with the recording logger, the test scheduler as its main queue and test
 * service registrations. A launch asks the delegate for a token inside the call. A successful
 * answer fills the configuration record at once, but the root view is handed over only on the next
 * scheduler turn. TearDown then checks that the raw token never appears in logged event details or
 * printed lines.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/sdk_version.hpp"
#include "flow/inject.hpp"
#include "platform/async/test_scheduler.hpp"
#include "platform/data/print.hpp"
#include "sdk/tivaro_internals.hpp"
#include "support/configuration_scope.hpp"
#include "support/container_session.hpp"
#include "support/fake_host.hpp"
#include "support/recording_logger.hpp"
#include "support/resolver_scope.hpp"
#include "tivaro/tivaro.hpp"

namespace tivaro {
namespace {

using platform::Duration;
using Event = testing::RecordingLogger::Event;

// {"sub":"client-7@clients", "https://api.tivaro.example/sender_id":"S-100"}
const std::string kToken =
    "h.eyJzdWIiOiJjbGllbnQtN0BjbGllbnRzIiwiaHR0cHM6Ly9hcGkudGl2YXJvLmV4YW1wbGUvc2VuZGVyX2lkIjoiUy0xMDAifQ.s";

// Builds an expected event whose third member is nullopt, so it equals a recorded event only when
// that one also has nothing there.
Event event(EventOperation operation, EventOutcome outcome) { return {operation, std::move(outcome), std::nullopt}; }

// Expected events for the two halves of a good launch: the auth event is logged when the token
// arrives, the SDK event on the following main-queue turn.
const Event kStartAuth = event(EventOperation::startAuth, EventOutcome::success());
const Event kStartSDK = event(EventOperation::startSDK, EventOutcome::noDetails());

class TivaroLaunchTest : public ::testing::Test {
 protected:
  // Runs after every test, so each scenario also proves the token stays out of logs; npos from
  // find means the token text is absent.
  void TearDown() override {
    // The token never reaches an event or a printed line.
    for (const auto& e : logger->events()) EXPECT_EQ(e.outcome.details().find(kToken), std::string::npos);
    for (const auto& line : printed.lines()) EXPECT_EQ(line.find(kToken), std::string::npos);
  }

  // Launches with `onLoad` and answers the token request with the token.
  void launchAndDeliverToken() {
    // The launch records a token request on the fake delegate before it returns, so the request
    // can be answered on the next line.
    tivaro->launch([this](platform::Node view) { loaded.push_back(std::move(view)); }, delegate, {},
                   [this] { ++dismissed; });
    // Answers the most recent request, so after a relaunch this answers the new launch rather than
    // an earlier one.
    delegate->tokenRequests.back().success(kToken);
  }

  // The root view the entry holds: null until a token success has been followed by a scheduler
  // turn.
  std::shared_ptr<ContainerView> reference() const { return TivaroInternals::reference(*tivaro); }

  // Declared before the entry, so these scopes are built before it and destroyed after it; they
  // isolate the shared configuration record and the injection resolver for each test.
  testing::ConfigurationScope config;
  testing::ResolverScope resolverScope;
  platform::PrintCapture printed;
  // Deferred work such as the root hand-over and the timers runs only when a test calls
  // runUntilIdle or advance.
  platform::TestScheduler scheduler;
  std::shared_ptr<testing::RecordingLogger> logger = std::make_shared<testing::RecordingLogger>();
  // The module's registrations with the analytics, flag and network services of a test.
  testing::ContainerTestServices services;
  // The lambda holds its own copy of the services, and each container a launch builds registers
  // them through it.
  std::unique_ptr<Tivaro> tivaro =
      TivaroInternals::make({.logger = logger,
                             .mainScheduler = &scheduler,
                             .registerServices = [s = services](Container& c) { s.registerInto(c); }});
  // Records each token request so tests can answer it, and records each navigation push with its
  // animation flag.
  std::shared_ptr<testing::FakeDelegate> delegate = std::make_shared<testing::FakeDelegate>();
  std::shared_ptr<testing::FakeNavigation> navigation = std::make_shared<testing::FakeNavigation>();
  // Views passed to the onLoad callback, and how many times the dismiss closure ran.
  std::vector<platform::Node> loaded;
  int dismissed = 0;
};

TEST_F(TivaroLaunchTest, StoresDelegateAndInstallsAFreshContainerBeforeAskingForTheToken) {
  std::vector<std::shared_ptr<Resolver>> seen;
  // Runs while the delegate handles the request, so it sees what the launch set up before asking:
  // the stored delegate, the installed resolver and a resolvable logger.
  delegate->duringTokenRequest = [&] {
    EXPECT_EQ(TivaroInternals::delegate(*tivaro), delegate);
    seen.push_back(InjectSettings::resolver());
    EXPECT_NE(Inject<Logger>().wrappedValue(), nullptr);  // the registrations ran
  };
  tivaro->launch(navigation, delegate);
  ASSERT_EQ(delegate->tokenRequests.size(), 1u);  // asked synchronously, inside the call

  // A second launch replaces the stored delegate and installs a different resolver, so seen ends
  // with two distinct, non-null resolvers.
  auto second = std::make_shared<testing::FakeDelegate>();
  second->duringTokenRequest = [&] { seen.push_back(InjectSettings::resolver()); };
  tivaro->launch(navigation, second);
  EXPECT_EQ(TivaroInternals::delegate(*tivaro), second);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_NE(seen[0], nullptr);
  EXPECT_NE(seen[0], seen[1]);
  // One logger per container: services are shared within a launch, new for the next.
  EXPECT_EQ(seen[1]->resolve<Logger>(), seen[1]->resolve<Logger>());
  EXPECT_NE(seen[0]->resolve<Logger>(), seen[1]->resolve<Logger>());
  // Asking for a token logs nothing and queues no main-queue work; both start only when the token
  // is answered.
  EXPECT_TRUE(logger->events().empty());
  EXPECT_EQ(scheduler.pendingCount(), 0u);
}

TEST_F(TivaroLaunchTest, TokenSuccessConfiguresAtOnceAndHandsOverTheRootAfterOneMainQueueTurn) {
  // The provider and the single transfer method passed here reach the configuration record only
  // when the token succeeds.
  tivaro->launch([this](platform::Node view) { loaded.push_back(std::move(view)); }, delegate, {}, {}, RSP::convera,
                 TransferMethod::mobileWallet);
  delegate->tokenRequests.back().success(kToken);

  const auto s = config->snapshot();
  EXPECT_EQ(s->token, kToken);
  EXPECT_EQ(s->clientId, "client-7");
  EXPECT_EQ(s->tokenSenderId, "S-100");
  EXPECT_EQ(s->rsp, RSP::convera);
  EXPECT_EQ(s->singleMethod, TransferMethod::mobileWallet);
  EXPECT_EQ(logger->events(), std::vector<Event>{kStartAuth});
  // Before any scheduler turn the record is already filled, but nothing has been loaded and no
  // root is held.
  EXPECT_TRUE(loaded.empty());
  EXPECT_EQ(reference(), nullptr);

  // One turn logs the SDK start, calls onLoad once and stores the root; no transfer id was given,
  // so the root holds none.
  scheduler.runUntilIdle();
  EXPECT_EQ(logger->events(), (std::vector<Event>{kStartAuth, kStartSDK}));
  ASSERT_EQ(loaded.size(), 1u);
  ASSERT_NE(reference(), nullptr);
  EXPECT_EQ(testing::viewIn<ContainerView>(loaded[0]), reference());  // the very view the host shows
  EXPECT_EQ(reference()->transferId(), std::nullopt);
}

TEST_F(TivaroLaunchTest, NavigationLaunchPushesAnimatedOncePerSuccessCall) {
  tivaro->launch(navigation, delegate);
  // Answering the same request twice runs the success path twice: two auth events, two hand-overs
  // and two animated pushes of distinct roots, and the entry keeps the later root.
  delegate->tokenRequests.back().success(kToken);
  delegate->tokenRequests.back().success(kToken);
  scheduler.runUntilIdle();
  ASSERT_EQ(navigation->pushes.size(), 2u);
  EXPECT_TRUE(navigation->pushes[0].animated);
  EXPECT_TRUE(navigation->pushes[1].animated);
  EXPECT_NE(testing::viewIn<ContainerView>(navigation->pushes[0].view), testing::viewIn<ContainerView>(navigation->pushes[1].view));
  EXPECT_EQ(testing::viewIn<ContainerView>(navigation->pushes[1].view), reference());
  EXPECT_EQ(logger->operationNames(),
            (std::vector<std::string>{"Start Auth", "Start Auth", "Start SDK", "Start SDK"}));
}

TEST_F(TivaroLaunchTest, TokenFailureOnlyLogsStartAuthAndKeepsEarlierValues) {
  launchAndDeliverToken();
  scheduler.runUntilIdle();
  const auto shown = reference();
  const auto before = *config->snapshot();

  // Relaunches with another provider and method; the failure must leave the snapshot taken after
  // the first launch unchanged.
  tivaro->launch(navigation, delegate, {}, {}, RSP::visa, TransferMethod::bankAccount);
  delegate->tokenRequests.back().failure();
  scheduler.runUntilIdle();

  EXPECT_EQ(logger->events(), (std::vector<Event>{kStartAuth, kStartSDK,
                                                  event(EventOperation::startAuth, EventOutcome::failureNoDetails())}));
  // A failure queues no hand-over, so nothing is pushed and the earlier root stays held.
  EXPECT_TRUE(navigation->pushes.empty());
  EXPECT_EQ(reference(), shown);
  EXPECT_EQ(*config->snapshot(), before);
}

TEST_F(TivaroLaunchTest, TransferDetailsLaunchClearsProviderAndMethod) {
  tivaro->launch(navigation, delegate, {}, {}, RSP::visa, TransferMethod::pushToCard);
  delegate->tokenRequests.back().success(kToken);
  ASSERT_EQ(config->rsp(), RSP::visa);

  // The transfer-details launch leaves the record alone until its own token arrives, and then
  // clears both provider and method.
  tivaro->launchTransferDetails(navigation, delegate, "T-42");
  EXPECT_EQ(config->rsp(), RSP::visa);  // only the token replaces them
  delegate->tokenRequests.back().success(kToken);
  EXPECT_EQ(config->rsp(), std::nullopt);
  EXPECT_EQ(config->singleMethod(), std::nullopt);
  scheduler.runUntilIdle();
  EXPECT_EQ(reference()->transferId(), "T-42");

  // The variant with two null trailing arguments does the same and replaces the root with one for
  // the new id.
  tivaro->launchTransferDetailsObjc(navigation, delegate, "T-43", nullptr, nullptr);
  delegate->tokenRequests.back().success(kToken);
  scheduler.runUntilIdle();
  EXPECT_EQ(reference()->transferId(), "T-43");
}

TEST_F(TivaroLaunchTest, RawValueVariantsTreatOutOfRangeValuesAsAbsent) {
  struct Case {
    int rsp;
    int method;
    std::optional<RSP> expectedRsp;
    std::optional<TransferMethod> expectedMethod;
  };
  // Each case pairs raw integers with what they map to. For example, rsp 4 or -1 and method -1 or
  // 4 give nullopt, while in-range values pick a case.
  for (const auto& c : {Case{2, 1, RSP::moneygram, TransferMethod::cashPickup},
                        Case{0, 3, RSP::visa, TransferMethod::mobileWallet},
                        Case{4, -1, std::nullopt, std::nullopt}, Case{-1, 2, std::nullopt, TransferMethod::pushToCard},
                        Case{3, 4, RSP::convera, std::nullopt}}) {
    tivaro->launchObjc(navigation, delegate, nullptr, nullptr, c.rsp, c.method);
    delegate->tokenRequests.back().success(kToken);
    EXPECT_EQ(config->rsp(), c.expectedRsp) << c.rsp;
    EXPECT_EQ(config->singleMethod(), c.expectedMethod) << c.method;
  }
  // Leaving out both raw values leaves provider and method absent.
  tivaro->launchObjc(navigation, delegate, nullptr, nullptr);
  delegate->tokenRequests.back().success(kToken);
  EXPECT_EQ(config->rsp(), std::nullopt);
  EXPECT_EQ(config->singleMethod(), std::nullopt);

  // Empty blocks are skipped: the hand-over and a close still work.
  scheduler.runUntilIdle();
  // Five launches in the loop plus this one are six successes, so one turn gives six pushes.
  EXPECT_EQ(navigation->pushes.size(), 6u);
  // Close reaches the latest root through the same path as the other launch forms.
  tivaro->close();
  scheduler.runUntilIdle();
  EXPECT_TRUE(reference()->forceClose());
}

TEST_F(TivaroLaunchTest, SettingsGoToTheConfigurationRecord) {
  // The integer overload maps 1 to sandbox; 7 and a cast -3 leave the environment as it was, while
  // the enum overload sets production.
  tivaro->setEnvironment(1);
  EXPECT_EQ(tivaro->environment(), TivaroEnvironment::sandbox);
  tivaro->setEnvironment(7);  // out of range: ignored
  tivaro->setEnvironment(static_cast<TivaroEnvironment>(-3));
  EXPECT_EQ(config->environment(), TivaroEnvironment::sandbox);
  tivaro->setEnvironment(TivaroEnvironment::production);
  EXPECT_EQ(config->environment(), TivaroEnvironment::production);

  // The appearance is kept as the same shared pointer, read back through both the entry and the
  // record.
  auto appearance = std::make_shared<TivaroAppearance>();
  tivaro->setAppearance(appearance);
  EXPECT_EQ(tivaro->appearance(), appearance);
  EXPECT_EQ(config->appearance(), appearance);

  // In these calls, ES_mx marks the language as Spanish and the pattern MMM dd, yyyy maps to
  // fullDate.
  tivaro->languageSelected("ES_mx");
  EXPECT_TRUE(config->isSpanish());
  tivaro->dateFormatSelected("MMM dd, yyyy");
  EXPECT_EQ(config->dateFormat(), TivaroDateFormats::fullDate);
  EXPECT_EQ(Tivaro::sdkVersion(), sdkVersion());
  // shared returns the same instance on every call.
  EXPECT_EQ(&Tivaro::shared(), &Tivaro::shared());
}

TEST_F(TivaroLaunchTest, CloseBeforeAnyLaunchOnlyLogs) {
  // With no launch there is no root or delegate, so close only logs the external-close event.
  tivaro->close();
  scheduler.runUntilIdle();
  EXPECT_EQ(logger->events(), std::vector<Event>{event(EventOperation::sdkCloseExternal, EventOutcome::noDetails())});
  EXPECT_EQ(reference(), nullptr);
  EXPECT_EQ(TivaroInternals::delegate(*tivaro), nullptr);
}

TEST_F(TivaroLaunchTest, CloseAfterLaunchAsksTheShownRootToCloseOnTheNextTurn) {
  launchAndDeliverToken();
  scheduler.runUntilIdle();
  const auto shown = testing::viewIn<ContainerView>(loaded.at(0));

  // Close logs at once, but sets forceClose on the shown root only on the next scheduler turn.
  tivaro->close();
  EXPECT_EQ(logger->operationNames().back(), "SDK Close - External");
  EXPECT_FALSE(shown->forceClose());
  scheduler.runUntilIdle();
  // The root's stack does the closing (the host's dismiss action once): see the container's tests.
  EXPECT_TRUE(shown->forceClose());

  // A second close leaves the flag set and the same root in place.
  tivaro->close();
  scheduler.runUntilIdle();
  EXPECT_TRUE(shown->forceClose());
  EXPECT_EQ(reference(), shown);  // kept until the next launch
}

TEST_F(TivaroLaunchTest, CloseInTransferDetailsModeDoesNotDismiss) {
  // In transfer-details mode close still sets forceClose, but the dismiss closure passed here must
  // never run.
  tivaro->launchTransferDetails(navigation, delegate, "T-1", {}, [this] { ++dismissed; });
  delegate->tokenRequests.back().success(kToken);
  scheduler.runUntilIdle();
  tivaro->close();
  scheduler.runUntilIdle();
  EXPECT_TRUE(reference()->forceClose());
  EXPECT_EQ(dismissed, 0);
}

TEST_F(TivaroLaunchTest, InactivityCloseBelow61SecondsDoesNothing) {
  launchAndDeliverToken();
  scheduler.runUntilIdle();
  const auto events = logger->events().size();
  // 60.9 seconds is below the 61-second threshold in the test's name, so nothing is scheduled,
  // logged or stored, and the callback must not run.
  tivaro->close(60.9, [] { FAIL() << "never called"; });
  EXPECT_EQ(scheduler.pendingCount(), 0u);
  scheduler.advance(Duration(10));
  EXPECT_EQ(logger->events().size(), events);
  EXPECT_EQ(TivaroInternals::secsToTimeout(*tivaro), std::nullopt);
  EXPECT_FALSE(reference()->timerManager()->isCounting());
}

TEST_F(TivaroLaunchTest, InactivityCloseWithARootLogsAndStartsTheTimerTwoSecondsLater) {
  launchAndDeliverToken();
  scheduler.runUntilIdle();
  const auto timer = reference()->timerManager();
  // At 61 seconds the check runs two seconds later. At 1.9 s only the two launch events exist and
  // the timer is idle; at 2.0 s the length is logged with one decimal and the timer starts.
  tivaro->close(61, [] { FAIL() << "never called"; });
  scheduler.advance(Duration(1.9));
  EXPECT_EQ(logger->events().size(), 2u);
  EXPECT_FALSE(timer->isCounting());

  scheduler.advance(Duration(0.1));
  EXPECT_EQ(logger->events().back(), event(EventOperation::sdkCloseInactivity, EventOutcome::info("61.0 seconds")));
  EXPECT_EQ(TivaroInternals::secsToTimeout(*tivaro), 61.0);
  EXPECT_TRUE(timer->isCounting());
  EXPECT_EQ(scheduler.pendingCount(), 1u);  // the session timer only: checking stops once it found the root
  scheduler.advance(Duration(1));
  EXPECT_TRUE(timer->showTimeoutAlert.get());  // due 61 - 60 seconds after it started
}

TEST_F(TivaroLaunchTest, InactivityCloseArmedBeforeTheTokenStartsAtTheFirstCheckAfterTheRootExists) {
  tivaro->launch([this](platform::Node view) { loaded.push_back(std::move(view)); }, delegate);
  // Armed before any token: the check at 2 s finds no root, so it logs nothing, stores no length
  // and keeps checking.
  tivaro->close(90.5, {});
  scheduler.advance(Duration(3));  // one empty check at 2 s
  EXPECT_EQ(logger->events().size(), 0u);
  EXPECT_EQ(TivaroInternals::secsToTimeout(*tivaro), std::nullopt);

  delegate->tokenRequests.back().success(kToken);
  scheduler.runUntilIdle();  // the root exists from 3 s
  ASSERT_NE(reference(), nullptr);
  EXPECT_FALSE(reference()->timerManager()->isCounting());

  // At 3.9 s the latest event is still the SDK start. The next check comes at 4 s, two seconds
  // after the first, finds the root and starts its timer.
  scheduler.advance(Duration(0.9));
  EXPECT_EQ(logger->operationNames().back(), "Start SDK");
  scheduler.advance(Duration(0.1));  // the check at 4 s
  EXPECT_EQ(logger->events().back(), event(EventOperation::sdkCloseInactivity, EventOutcome::info("90.5 seconds")));
  EXPECT_TRUE(reference()->timerManager()->isCounting());

  // The length survives a relaunch; the next root starts with it when asked.
  launchAndDeliverToken();
  scheduler.runUntilIdle();
  EXPECT_EQ(TivaroInternals::secsToTimeout(*tivaro), 90.5);
  const auto next = reference()->timerManager();
  EXPECT_FALSE(next->isCounting());
  // Started by hand, the new timer alerts at 30.5 s, which is 90.5 - 60, and not a tenth of a
  // second earlier.
  reference()->startSessionTimer({});
  scheduler.advance(Duration(30.4));
  EXPECT_FALSE(next->showTimeoutAlert.get());
  scheduler.advance(Duration(0.1));
  EXPECT_TRUE(next->showTimeoutAlert.get());
}

}  // namespace
}  // namespace tivaro
