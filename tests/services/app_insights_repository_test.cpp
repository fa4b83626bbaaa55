/*
 * Tests the events road. PostAppInsightEventUseCase builds an event record and hands it to
 * AppInsightsRepository, which passes a URL, headers and a compact JSON body to the logger's
 * action path instead of the request core. The fixture selects sandbox, sets a token and installs
 * test hosts with an events key. makeUseCase adds a fixed clock and a null service. Most tests
 * inspect the RecordingLogger's actions; the last one sends through LoggingAPI to a loopback
 * sandbox that has the events routes.
 */
#include "services/app_insights_repository.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/deployment_settings.hpp"
#include "core/sdk_version.hpp"
#include "platform/async/background_scheduler.hpp"
#include "platform/data/print.hpp"
#include "platform/net/curl_transport.hpp"
#include "sandbox/events_routes.hpp"
#include "sandbox/sandbox.hpp"
#include "services/logging_api.hpp"
#include "services/post_app_insight_event_use_case.hpp"
#include "support/configuration_scope.hpp"
#include "support/recording_logger.hpp"
#include "support/scripted_service.hpp"

namespace tivaro {
namespace {

using testing::ConfigurationScope;
using testing::RecordingLogger;

// The sandbox base doubles as the events host. Tests replace it with an unusable URL, a plain-http
// host or the loopback server's URL.
DeploymentSettings insightsTestSettings(std::string sandboxBase = "https://sandbox.test") {
  DeploymentSettings settings;
  settings.sandboxBaseURL = std::move(sandboxBase);
  settings.productionBaseURL = "https://api.test";
  settings.secondProductionBaseURL = "https://api2.test";
  settings.eventsApiKey = "0123456789ABCDEF0123456789ABCDEF";
  return settings;
}

class EventRepositoryRoad : public ::testing::Test {
 protected:
  EventRepositoryRoad() {
    // Sandbox environment, so events go to sandboxBaseURL plus "/events".
    config->setEnvironment(TivaroEnvironment::sandbox);
    config->setToken("tok-123");
  }

  PostAppInsightEventUseCase makeUseCase() {
    // The events road runs without a service. The key is read from the settings installed when
    // this is called.
    auto repository =
        std::make_shared<AppInsightsRepository>(nullptr, logger, deploymentSettings()->eventsApiKey);
    // The clock is fixed at zero so the record's time is deterministic; only its 23-character
    // length is checked.
    return PostAppInsightEventUseCase(repository, [] { return platform::Instant(std::chrono::milliseconds(0)); });
  }

  ConfigurationScope config;
  ScopedDeploymentSettings settings{insightsTestSettings()};
  std::shared_ptr<RecordingLogger> logger = std::make_shared<RecordingLogger>();
};

TEST_F(EventRepositoryRoad, HandsTheRecordToLogActionWithDefaultHeadersAndTheKey) {
  auto useCase = makeUseCase();
  int values = 0;
  bool finished = false;
  // The value and the finish both arrive inside sink. The Nothing carries no request id.
  auto subscription = useCase.execute(EventOperation::getQuote, EventOutcome::success())
                          .sink([&](const Nothing& nothing) {
                            ++values;
                            EXPECT_FALSE(nothing.requestId);
                          },
                                [&](const auto& completion) { finished = completion.isFinished(); });
  EXPECT_EQ(values, 1);
  EXPECT_TRUE(finished);

  ASSERT_EQ(logger->actions().size(), 1u);
  const auto action = logger->actions()[0];
  EXPECT_EQ(action.url, "https://sandbox.test/events");
  // The https sandbox host gets the token, and the events key is added to the default headers.
  EXPECT_EQ(action.headers, (HeaderMap{{"Authorization", "Bearer tok-123"},
                                       {"Accept-Language", "en-US"},
                                       {"Content-Type", "application/json"},
                                       {"SDK-Version", sdkVersion()},
                                       {"X-Api-Key", "0123456789ABCDEF0123456789ABCDEF"}}));
  EXPECT_TRUE(logger->events().empty());  // not the direct road

  const auto record = nlohmann::json::parse(action.body);
  EXPECT_EQ(record["severityLevel"], "Information");
  EXPECT_EQ(record["message"], "IOS_USER_BEHAVIOR");
  EXPECT_EQ(record["dateTime"].get<std::string>().size(), 23u);
  // With no request id given, "Unavailable" is sent.
  EXPECT_EQ(record["properties"], nlohmann::json({{"platform", "iOS"},
                                                   {"version", sdkVersion()},
                                                   {"message", "IOS_USER_BEHAVIOR"},
                                                   {"operation", "GET /quote"},
                                                   {"details", ""},
                                                   {"requestId", "Unavailable"}}));
  EXPECT_EQ(action.body.find('\n'), std::string::npos);  // compact
}

TEST_F(EventRepositoryRoad, DetailsAndRequestIdFollowTheOutcome) {
  struct Case {
    EventOperation operation;
    EventOutcome outcome;
    std::optional<std::string> requestId;
    std::string operationName;
    std::string details;
    std::string sentRequestId;
  };
  // A failure's text and a success's text both become the details. An empty request id is sent as
  // empty, while an absent one becomes "Unavailable". failureNoDetails sends empty details.
  const std::vector<Case> cases = {
      {EventOperation::postRecipients, EventOutcome::failure("Name is required (AB12CD34) (9.0)"), "req-7",
       "POST /recipients", "Name is required (AB12CD34) (9.0)", "req-7"},
      {EventOperation::getCorridors, EventOutcome::success("transferType=BANK_ACCOUNT"), std::nullopt,
       "GET /corridors", "transferType=BANK_ACCOUNT", "Unavailable"},
      {EventOperation::sdkCloseInactivity, EventOutcome::info("120.0 seconds"), "", "SDK Close - Inactivity",
       "120.0 seconds", ""},
      {EventOperation::startAuth, EventOutcome::failureNoDetails(), std::nullopt, "Start Auth", "", "Unavailable"},
  };
  auto useCase = makeUseCase();
  for (const auto& c : cases) {
    (void)useCase.execute(c.operation, c.outcome, c.requestId);
  }
  const auto actions = logger->actions();
  ASSERT_EQ(actions.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].operationName);
    const auto properties = nlohmann::json::parse(actions[i].body)["properties"];
    EXPECT_EQ(properties["operation"], cases[i].operationName);
    EXPECT_EQ(properties["details"], cases[i].details);
    EXPECT_EQ(properties["requestId"], cases[i].sentRequestId);
  }
}

TEST_F(EventRepositoryRoad, IsARepositoryHoldingTheLaunchsServiceWithoutUsingIt) {
  auto service = std::make_shared<testing::ScriptedService>();
  auto repository = std::make_shared<AppInsightsRepository>(service, logger, deploymentSettings()->eventsApiKey);
  // The service is reachable through the base-class accessor but is never called for events.
  const BaseRepository& asRepository = *repository;
  EXPECT_EQ(asRepository.service(), service);

  PostAppInsightEventUseCase useCase(repository);
  (void)useCase.execute(EventOperation::getQuote, EventOutcome::success());
  EXPECT_EQ(logger->actions().size(), 1u);
  EXPECT_EQ(service->count(), 0u) << "events go to the logger, not through the request core";
}

TEST_F(EventRepositoryRoad, HandsTheRecordOverWithoutASubscriberAndReplaysTheOutcome) {
  auto useCase = makeUseCase();
  // The record goes out inside execute, before anyone subscribes. Later subscribers each get the
  // stored outcome, and nothing is sent again.
  auto publisher = useCase.execute(EventOperation::startSDK, EventOutcome::noDetails());
  EXPECT_EQ(logger->actions().size(), 1u);

  int values = 0;
  auto late = publisher.sink([&](const Nothing&) { ++values; });
  auto again = publisher.sink([&](const Nothing&) { ++values; });
  EXPECT_EQ(values, 2);
  EXPECT_EQ(logger->actions().size(), 1u);  // subscribing does not send again
}

TEST_F(EventRepositoryRoad, UnusableUrlOrMissingRepositoryFailsWithPrecoditionFailedAndSendsNothing) {
  std::vector<std::optional<APIFailure>> failures;
  // Stores the error of a failed completion, or nullopt for a finished one; any value fails the
  // test.
  auto collect = [&](const auto& publisher) {
    auto subscription = publisher.sink([](const Nothing&) { ADD_FAILURE() << "no value expected"; },
                                       [&](const auto& completion) {
                                         failures.push_back(completion.isFailure()
                                                                ? std::optional<APIFailure>(completion.error())
                                                                : std::nullopt);
                                       });
  };

  {
    // The broken settings are scoped to this block, so the null-repository case below runs with
    // good settings.
    ScopedDeploymentSettings broken{insightsTestSettings("not a url")};
    collect(makeUseCase().execute(EventOperation::getQuote, EventOutcome::success()));
  }
  // No repository at all: execute must fail instead of sending.
  PostAppInsightEventUseCase orphan(nullptr);
  collect(orphan.execute(EventOperation::getQuote, EventOutcome::success()));

  EXPECT_TRUE(logger->actions().empty());
  ASSERT_EQ(failures.size(), 2u);
  for (const auto& failure : failures) {
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->error.message, "Precodition failed");
    EXPECT_FALSE(failure->error.description);
    EXPECT_FALSE(failure->error.fieldId);
    EXPECT_FALSE(failure->error.code);
    // The failure is bare: a plain message and no other field or request.
    EXPECT_FALSE(failure->request);
  }
}

TEST_F(EventRepositoryRoad, NoBearerTokenToAnEventsHostOverPlainHttp) {
  // A plain-http, non-loopback events host does not get the token, but it still gets the events
  // key.
  ScopedDeploymentSettings plain{insightsTestSettings("http://events.example")};
  (void)makeUseCase().execute(EventOperation::getQuote, EventOutcome::success());
  ASSERT_EQ(logger->actions().size(), 1u);
  EXPECT_FALSE(logger->actions()[0].headers.contains("Authorization"));
  EXPECT_TRUE(logger->actions()[0].headers.contains("X-Api-Key"));
}

// The whole road over real loopback HTTP: what the platform's events endpoint receives.
TEST(EventRepositoryRoadLoopback, TheEventsEndpointReceivesTheRecordWithTheRoadsHeaders) {
  sandbox::Sandbox server;
  // Registers the events routes on the server for the same key the settings carry.
  sandbox::addEventsRoutes(server.routes(), "0123456789ABCDEF0123456789ABCDEF");
  ConfigurationScope config;
  config->setEnvironment(TivaroEnvironment::sandbox);
  config->setToken("tok-123");
  ScopedDeploymentSettings settings{insightsTestSettings(server.baseUrl())};
  platform::PrintCapture printed;

  // The real LoggingAPI posts on the background scheduler, so the test waits up to ten seconds for
  // the request.
  auto logger = std::make_shared<LoggingAPI>(platform::CurlTransport::shared(), platform::backgroundScheduler());
  auto repository = std::make_shared<AppInsightsRepository>(nullptr, logger, deploymentSettings()->eventsApiKey);
  PostAppInsightEventUseCase useCase(repository);
  (void)useCase.execute(EventOperation::getTransfers, EventOutcome::failure("Timed out"), "rid-9");

  ASSERT_TRUE(server.waitForRequests(1, std::chrono::seconds(10)));
  const auto request = server.requests()[0];
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.path, "/events");
  EXPECT_EQ(request.header("Authorization"), "Bearer tok-123");
  EXPECT_EQ(request.header("Accept-Language"), "en-US");
  EXPECT_EQ(request.header("Content-Type"), "application/json");
  EXPECT_EQ(request.header("SDK-Version"), sdkVersion());
  EXPECT_EQ(request.header("X-Api-Key"), "0123456789ABCDEF0123456789ABCDEF");
  const auto record = nlohmann::json::parse(request.body);
  EXPECT_EQ(record["properties"]["operation"], "GET /transfers");
  EXPECT_EQ(record["properties"]["details"], "Timed out");
  EXPECT_EQ(record["properties"]["requestId"], "rid-9");
}

}  // namespace
}  // namespace tivaro
