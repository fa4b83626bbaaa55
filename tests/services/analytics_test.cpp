/*
 * Tests the Analytics facade and TrackerManager. Analytics::logEvent first posts an event record
 * through PostAppInsightEventUseCase, AppInsightsRepository and a Logger. It then mirrors the same
 * operation to the tracker with success and details properties. Analytics::track sends user
 * actions to the tracker only. TrackerManager::setUp chooses the project token by environment and
 * sets up the analytics client with the sender and client ids from the configuration. A journal
 * shared by the logger and the client records posts and tracker calls in the order they happen.
 */
#include "services/analytics.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/deployment_settings.hpp"
#include "platform/async/test_scheduler.hpp"
#include "platform/data/print.hpp"
#include "platform/net/fake_transport.hpp"
#include "services/logging_api.hpp"
#include "support/configuration_scope.hpp"
#include "support/recording_analytics_client.hpp"
#include "support/recording_logger.hpp"

namespace tivaro {
namespace {

using testing::ConfigurationScope;
using testing::RecordingAnalyticsClient;
using testing::RecordingLogger;

// The two tokens differ, so a test can tell which one setUp chose.
DeploymentSettings testSettings() {
  DeploymentSettings settings;
  settings.sandboxBaseURL = "https://sandbox.test";
  settings.productionBaseURL = "https://api.test";
  settings.trackerToken = "prod0000000000000000000000000000";
  settings.devTrackerToken = "dev00000000000000000000000000000";
  return settings;
}

// A logger that notes each hand-over in a journal shared with the analytics client.
class JournalLogger : public RecordingLogger {
 public:
  explicit JournalLogger(std::vector<std::string>& journal) : journal_(journal) {}
  void logAction(std::string body, std::string url, HeaderMap headers) override {
    // Records the posted operation before forwarding, so the journal shows whether the post came
    // before the track.
    journal_.push_back("post " + nlohmann::json::parse(body)["properties"]["operation"].get<std::string>());
    RecordingLogger::logAction(std::move(body), std::move(url), std::move(headers));
  }

 private:
  std::vector<std::string>& journal_;
};

class AnalyticsFacade : public ::testing::Test {
 protected:
  AnalyticsFacade() {
    // Tracker calls go into the same journal, each prefixed by the client operation.
    client->onCall = [this](const RecordingAnalyticsClient::Call& call) {
      journal.push_back(call.operation + " " + call.text);
    };
  }

  // Event posts go through the given logger; the repository gets a null first argument and the key
  // "KEY".
  std::shared_ptr<PostAppInsightEventUseCase> useCaseOver(std::shared_ptr<Logger> logger) {
    return std::make_shared<PostAppInsightEventUseCase>(
        std::make_shared<AppInsightsRepository>(nullptr, std::move(logger), "KEY"));
  }

  ConfigurationScope config;
  ScopedDeploymentSettings settings{testSettings()};
  std::vector<std::string> journal;
  std::shared_ptr<JournalLogger> logger = std::make_shared<JournalLogger>(journal);
  std::shared_ptr<RecordingAnalyticsClient> client = std::make_shared<RecordingAnalyticsClient>();
  std::shared_ptr<TrackerManager> tracker = std::make_shared<TrackerManager>(client);
  Analytics analytics{useCaseOver(logger), tracker};
};

TEST_F(AnalyticsFacade, LogEventPostsTheRecordBeforeTrackingTheMirroredEvent) {
  analytics.logEvent(EventOperation::getQuote, EventOutcome::success());
  analytics.logEvent(EventOperation::postRecipients, EventOutcome::failure("Invalid name"), "req-1");
  // For each event the post comes before the track, and operations are named by method and path,
  // such as "GET /quote".
  EXPECT_EQ(journal, (std::vector<std::string>{"post GET /quote", "track GET /quote", "post POST /recipients",
                                               "track POST /recipients"}));
}

TEST_F(AnalyticsFacade, SuccessIsTrueOnlyForTheSuccessOutcomeAndDetailsMatchTheRecord) {
  struct Case {
    EventOutcome outcome;
    std::string success;
    std::string details;
  };
  // Only success outcomes give "true"; info, failure and no-detail outcomes give "false", and
  // missing details become "".
  const std::vector<Case> cases = {
      {EventOutcome::success(), "true", ""},
      {EventOutcome::success("transferMethod=MOBILE_WALLET"), "true", "transferMethod=MOBILE_WALLET"},
      {EventOutcome::failure("Invalid name"), "false", "Invalid name"},
      {EventOutcome::info("120.0 seconds"), "false", "120.0 seconds"},
      {EventOutcome::info(), "false", ""},
      {EventOutcome::failureNoDetails(), "false", ""},
      {EventOutcome::noDetails(), "false", ""},
  };
  for (const auto& c : cases) analytics.logEvent(EventOperation::getCorridors, c.outcome);

  const auto tracked = client->tracked();
  const auto posted = logger->actions();
  ASSERT_EQ(tracked.size(), cases.size());
  ASSERT_EQ(posted.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(tracked[i].text, "GET /corridors");
    EXPECT_EQ(tracked[i].properties, (AnalyticsProperties{{"success", cases[i].success}, {"details", cases[i].details}}));
    // The posted record carries the same details as the tracked properties.
    EXPECT_EQ(nlohmann::json::parse(posted[i].body)["properties"]["details"], cases[i].details);
  }
}

TEST_F(AnalyticsFacade, TrackSendsTheActionNameWithItsPropertiesOnly) {
  analytics.track(UserAction::TransferList::PendingTransfer::viewed);
  // The tracked text is the action's display name, not its identifier, for example "Who are you
  // sending to? - Profile Tapped".
  analytics.track(UserAction::Recipient::ChooseRecipient::profileTapped, {{"recipientId", "r-1"}});
  // A plain string is sent exactly as given.
  analytics.track("StartTransfer - Continue Tapped", {{"method", "CASH_PICKUP"}});
  ASSERT_EQ(client->tracked().size(), 3u);
  EXPECT_EQ(client->tracked()[0], (RecordingAnalyticsClient::Call{"track", "PendingTransfer - Viewed", {}}));
  EXPECT_EQ(client->tracked()[1], (RecordingAnalyticsClient::Call{"track", "Who are you sending to? - Profile Tapped",
                                                                  {{"recipientId", "r-1"}}}));
  EXPECT_EQ(client->tracked()[2], (RecordingAnalyticsClient::Call{"track", "StartTransfer - Continue Tapped",
                                                                  {{"method", "CASH_PICKUP"}}}));
  EXPECT_TRUE(logger->actions().empty());  // user actions never reach the events endpoint
}

TEST_F(AnalyticsFacade, AnEventThatCannotBeSentIsIgnoredAndStillTracked) {
  // With a null repository the post is dropped without printing anything, but tracking still
  // happens.
  Analytics orphan{std::make_shared<PostAppInsightEventUseCase>(nullptr), tracker};
  platform::PrintCapture printed;
  orphan.logEvent(EventOperation::getQuote, EventOutcome::failure("x"));
  EXPECT_EQ(client->tracked().size(), 1u);
  EXPECT_TRUE(printed.lines().empty());
}

// A failed event post is printed once, never retried and never reported to the screen.
TEST_F(AnalyticsFacade, AFailedEventPostIsOnlyPrintedOnce) {
  platform::TestScheduler scheduler;
  platform::FakeTransport transport;
  transport.answerAll(platform::HttpError{platform::HttpErrorKind::cannotConnect, "Could not connect to the server."});
  // Every request over the fake transport fails to connect, and LoggingAPI runs its work on the
  // test scheduler.
  auto realLogger = std::make_shared<LoggingAPI>(transport, scheduler);
  Analytics facade{useCaseOver(realLogger), tracker};
  platform::PrintCapture printed;

  facade.logEvent(EventOperation::getTransfers, EventOutcome::success());
  // Moving time forward shows that no retry is scheduled, because the transport still sees a
  // single request.
  scheduler.advance(platform::Duration(600));

  EXPECT_EQ(transport.requestCount(), 1u);
  // The only output is one printed line with the transport's error text.
  EXPECT_EQ(printed.lines(), (std::vector<std::string>{"Error on ACTION LOGGING: Could not connect to the server."}));
  EXPECT_EQ(client->tracked().size(), 1u);
}

class TrackerSetUp : public ::testing::Test {
 protected:
  ConfigurationScope config;
  ScopedDeploymentSettings settings{testSettings()};
  std::shared_ptr<RecordingAnalyticsClient> client = std::make_shared<RecordingAnalyticsClient>();
  TrackerManager tracker{client};
};

TEST_F(TrackerSetUp, ChoosesTheProjectTokenByEnvironment) {
  struct Case {
    TivaroEnvironment environment;
    std::string token;
  };
  // Production uses trackerToken and sandbox uses devTrackerToken.
  for (const auto& c : {Case{TivaroEnvironment::production, "prod0000000000000000000000000000"},
                        Case{TivaroEnvironment::sandbox, "dev00000000000000000000000000000"}}) {
    config->setEnvironment(c.environment);
    tracker.setUp();
    // setUp can run again, and each run appends another configuration.
    EXPECT_EQ(client->configurations.back().token, c.token);
  }
}

TEST_F(TrackerSetUp, InitialisesIdentifiesAndRegistersTheCommonProperties) {
  config->update([](ConfigurationSnapshot& s) {
    s.tokenSenderId = "sender-9";
    s.clientId = "client-3";
  });
  tracker.setUp();

  const AnalyticsProperties common{{"sender_id", "sender-9"}, {"client_id", "client-3"}};
  // Expected order: initialize with the token and common properties, identify by sender id, set
  // the people properties once, then register the super properties.
  EXPECT_EQ(client->calls, (std::vector<RecordingAnalyticsClient::Call>{{"initialize", client->configurations[0].token, common},
                                                                        {"identify", "sender-9", {}},
                                                                        {"setPeopleOnce", "", common},
                                                                        {"registerSuperProperties", "", common}}));
  // Automatic events on, flush every 60, no instance name, tracking on by default, unique distinct
  // id off, and the common super properties.
  AnalyticsClientConfiguration expected;
  expected.token = "prod0000000000000000000000000000";
  expected.trackAutomaticEvents = true;
  expected.flushInterval = platform::Duration(60.0);
  expected.instanceName = std::nullopt;
  expected.optOutTrackingByDefault = false;
  expected.useUniqueDistinctId = false;
  expected.superProperties = common;
  EXPECT_EQ(client->configurations[0], expected);
}

TEST_F(TrackerSetUp, MissingClaimsBecomeEmptyTexts) {
  tracker.setUp();
  const AnalyticsProperties empty{{"sender_id", ""}, {"client_id", ""}};
  // With no claims in the configuration, the ids become empty strings rather than being left out,
  // and identify uses "".
  EXPECT_EQ(client->calls[1], (RecordingAnalyticsClient::Call{"identify", "", {}}));
  EXPECT_EQ(client->calls[2].properties, empty);
}

TEST_F(TrackerSetUp, FlushAndResetFlushesFirstAndTwoLaunchesShareTheSharedTracker) {
  tracker.setUp();
  tracker.track("Receipt - Viewed");
  tracker.flushAndReset();
  tracker.setUp();
  tracker.flushAndReset();
  // flushAndReset flushes before it resets, and a second setUp runs the full four-call setup
  // again.
  EXPECT_EQ(client->operations(),
            (std::vector<std::string>{"initialize", "identify", "setPeopleOnce", "registerSuperProperties", "track",
                                      "flush", "reset", "initialize", "identify", "setPeopleOnce",
                                      "registerSuperProperties", "flush", "reset"}));
  // shared() returns the same instance on every call.
  EXPECT_EQ(TrackerManager::shared(), TrackerManager::shared());
}

}  // namespace
}  // namespace tivaro
