/*
 * Checks LoggingAPI, which posts event records and raw actions on a background scheduler. A fake
 * transport and a hand-run test scheduler show that nothing is sent from the caller's thread, and
 * then expose each post's body, URL, timeout and headers. The events URL follows the configuration
 * in force at logging time: the environment and the known-customer flag choose one of three base
 * URLs from deployment settings. Transport failures print one line each, HTTP error statuses print
 * nothing, and nothing is retried. The date-time text and two loopback posts through libcurl are
 * tested as well.
 */
#include "services/logging_api.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <regex>
#include <thread>

#include "core/sdk_version.hpp"
#include "platform/async/background_scheduler.hpp"
#include "platform/async/test_scheduler.hpp"
#include "platform/data/print.hpp"
#include "platform/net/curl_transport.hpp"
#include "platform/net/fake_transport.hpp"
#include "platform/text/locale.hpp"
#include "sandbox/sandbox.hpp"
#include "services/event_record.hpp"
#include "support/configuration_scope.hpp"
#include "support/sandbox_settings.hpp"

namespace tivaro {
namespace {

using nlohmann::json;

DeploymentSettings hosts() {
  DeploymentSettings settings;
  settings.sandboxBaseURL = "https://sandbox.events.example";
  settings.productionBaseURL = "https://one.events.example";
  settings.secondProductionBaseURL = "https://two.events.example";
  settings.eventsApiKey = "TEST-EVENTS-KEY";
  return settings;
}

// The logger is declared last, so the transport and scheduler it is built over already exist.
class LoggingAPITest : public ::testing::Test {
 protected:
  testing::ConfigurationScope configuration;
  ScopedDeploymentSettings settings{hosts()};
  platform::FakeTransport transport;
  platform::TestScheduler background;
  LoggingAPI logger{transport, background};

  // Parses the body of the index-th posted request as JSON.
  json postedRecord(std::size_t index = 0) const { return json::parse(*transport.request(index).body); }
};

TEST_F(LoggingAPITest, RecordKeysAndValues) {
  struct Case {
    EventOperation operation;
    EventOutcome outcome;
    std::optional<std::string> requestId;
    std::string details;
    std::string sentRequestId;
  };
  // An absent request id is sent as "unavailable", while an empty one stays empty. Outcomes
  // without text send empty details.
  const Case cases[] = {
      {EventOperation::startSDK, EventOutcome::noDetails(), std::nullopt, "", "unavailable"},
      {EventOperation::getQuote, EventOutcome::success("transferMethod=MOBILE_WALLET"), "req-7",
       "transferMethod=MOBILE_WALLET", "req-7"},
      {EventOperation::systemError, EventOutcome::failure("it broke"), "", "it broke", ""},
      {EventOperation::sdkCloseInactivity, EventOutcome::info("120.0 seconds"), std::nullopt, "120.0 seconds",
       "unavailable"},
      {EventOperation::startAuth, EventOutcome::failureNoDetails(), std::nullopt, "", "unavailable"},
      {EventOperation::startAuth, EventOutcome::success(), std::nullopt, "", "unavailable"},
  };
  for (const auto& c : cases) logger.logEvent(c.operation, c.outcome, c.requestId);
  EXPECT_EQ(transport.requestCount(), 0u) << "posted on the background scheduler, not the caller's thread";
  background.runUntilIdle();
  ASSERT_EQ(transport.requestCount(), std::size(cases));

  // Milliseconds, no zone designator and 23 characters in total, checked by both size and pattern.
  const std::regex dateTime(R"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{3})");
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const auto record = postedRecord(i);
    SCOPED_TRACE(record.dump());
    ASSERT_EQ(record.size(), 4u);
    EXPECT_EQ(record["severityLevel"], "Information");
    EXPECT_EQ(record["message"], "IOS_USER_BEHAVIOR");
    const auto when = record["dateTime"].get<std::string>();
    EXPECT_EQ(when.size(), 23u);
    EXPECT_TRUE(std::regex_match(when, dateTime));
    const json expected = {
        {"platform", "iOS"},
        {"version", sdkVersion()},
        {"message", "IOS_USER_BEHAVIOR"},
        {"operation", std::string(wireName(cases[i].operation))},
        {"details", cases[i].details},
        {"requestId", cases[i].sentRequestId},
    };
    EXPECT_EQ(record["properties"], expected);
  }
}

TEST_F(LoggingAPITest, PostsToTheEventsUrlOfTheConfigurationInForceWithItsThreeHeaders) {
  struct Case {
    TivaroEnvironment environment;
    bool knownCustomer;
    std::string url;
  };
  const Case cases[] = {
      {TivaroEnvironment::sandbox, true, "https://sandbox.events.example/events"},
      {TivaroEnvironment::production, false, "https://one.events.example/events"},
      {TivaroEnvironment::production, true, "https://two.events.example/events"},
  };
  // Every post runs only after the loop, yet each gets a different URL, so the URL is fixed when
  // logEvent is called, not when the post runs. The sandbox wins regardless of customer; in
  // production, an unknown customer gets the first URL and a known one the second.
  for (const auto& c : cases) {
    configuration->update([&](ConfigurationSnapshot& s) {
      s.environment = c.environment;
      s.isKnownCustomer = c.knownCustomer;
      s.token = "a-test-token";
    });
    logger.logEvent(EventOperation::startSDK, EventOutcome::noDetails());
  }
  background.runUntilIdle();
  ASSERT_EQ(transport.requestCount(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const auto request = transport.request(i);
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.url, cases[i].url);
    EXPECT_EQ(request.timeout, platform::Duration(60.0));
    // Exactly these three headers, so the configured token is never sent to the events host.
    EXPECT_EQ(request.headers, (platform::HttpHeaders{{"Accept", "*/*"},
                                                      {"Content-Type", "application/json"},
                                                      {"X-Api-Key", "TEST-EVENTS-KEY"}}));
  }
}

TEST_F(LoggingAPITest, LogActionPostsTheBodyWithExactlyTheGivenHeaders) {
  logger.logAction(R"({"a":"b"})", "https://one.events.example/events", {{"X-Api-Key", "K"}, {"Accept-Language", "es-MX"}});
  background.runUntilIdle();
  ASSERT_EQ(transport.requestCount(), 1u);
  const auto request = transport.request(0);
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.url, "https://one.events.example/events");
  EXPECT_EQ(request.body, R"({"a":"b"})");
  // Only the given headers are sent; none of the event headers are added.
  EXPECT_EQ(request.headers, (platform::HttpHeaders{{"Accept-Language", "es-MX"}, {"X-Api-Key", "K"}}));
}

TEST_F(LoggingAPITest, FailuresArePrintedOnceAndStatusesIgnored) {
  platform::PrintCapture printed;
  // A 500 answer is still a completed post, so nothing is printed.
  transport.answerAll(platform::HttpResponse{500, {}, "oops"});
  logger.logEvent(EventOperation::startSDK, EventOutcome::noDetails());
  background.runUntilIdle();
  EXPECT_TRUE(printed.lines().empty()) << "an HTTP status is not a failure of the post";

  transport.answerAll(platform::HttpError{platform::HttpErrorKind::cannotConnect, "Could not connect to the server."});
  logger.logEvent(EventOperation::startSDK, EventOutcome::noDetails());
  logger.logAction("{}", "https://one.events.example/events", {});
  background.runUntilIdle();
  EXPECT_EQ(printed.lines(), (std::vector<std::string>{"Error on EVENT LOGGING: Could not connect to the server.",
                                                       "Error on ACTION LOGGING: Could not connect to the server."}));
  // The 500 post plus the two failed posts, each attempted once.
  EXPECT_EQ(transport.requestCount(), 3u) << "nothing is retried";
}

TEST(EventDateTime, GregorianAsciiDigitsInTheDeviceZoneWithoutDesignator) {
  const platform::Instant instant{std::chrono::milliseconds(1709647629123)};  // 2024-03-05T14:07:09.123Z
  {
    platform::ScopedLocale locale("en_US", "UTC");
    // The instant is written at 14:07 UTC here, 08:07 in Mexico City (six hours behind) and 23:07
    // in Tokyo (nine hours ahead). Only the zone changes the digits.
    EXPECT_EQ(eventDateTimeText(instant), "2024-03-05T14:07:09.123");
  }
  {
    // A Buddhist calendar and Arabic-Indic digits would make the text unreadable for the platform.
    platform::ScopedLocale locale("th_TH", "America/Mexico_City");
    EXPECT_EQ(eventDateTimeText(instant), "2024-03-05T08:07:09.123");
  }
  {
    platform::ScopedLocale locale("ar_EG", "Asia/Tokyo");
    EXPECT_EQ(eventDateTimeText(instant), "2024-03-05T23:07:09.123");
  }
}

// Over real loopback HTTP through the shared libcurl transport.
TEST(LoggingAPILoopback, PostsARecordTheFakePlatformAccepts) {
  testing::ConfigurationScope configuration;
  sandbox::Sandbox server;
  ScopedDeploymentSettings scope(testing::sandboxEventsSettings(server, "LOOPBACK-KEY"));
  platform::PrintCapture printed;
  // Declared after the server: dropped (without a printed failure) before the server stops.
  platform::CurlTransport transport;

  // The real background scheduler runs the post, so the test waits on the server instead of
  // running a scheduler itself.
  LoggingAPI logger(transport, platform::backgroundScheduler());
  logger.logEvent(EventOperation::startAuth, EventOutcome::success(), "rid-1");
  // Waits up to 20 seconds for the post to arrive over loopback.
  ASSERT_TRUE(server.waitForRequests(1, std::chrono::seconds(20)));
  const auto request = server.requests().at(0);
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.path, "/events");
  EXPECT_EQ(request.header("X-Api-Key"), "LOOPBACK-KEY");
  const auto record = json::parse(request.body);
  // startAuth goes out under the wire name "Start Auth".
  EXPECT_EQ(record["properties"]["operation"], "Start Auth");
  EXPECT_EQ(record["properties"]["requestId"], "rid-1");
}

TEST(LoggingAPILoopback, PostToAClosedPortPrintsOneLine) {
  testing::ConfigurationScope configuration;
  std::string closedBase;
  {
    // The server lives only inside this block, so its URL points at a port that is no longer
    // listening.
    sandbox::Sandbox server;
    closedBase = server.baseUrl();
  }
  DeploymentSettings settings;
  settings.productionBaseURL = closedBase;
  ScopedDeploymentSettings scope(settings);
  platform::PrintCapture printed;

  // Built without a transport or scheduler, so the post goes through the shared real ones to the
  // closed port.
  LoggingAPI logger;
  logger.logEvent(EventOperation::startSDK, EventOutcome::noDetails());
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // Polls until the failure line is printed or 20 seconds pass.
  while (printed.lines().empty() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));  // bounded wait on a real socket
  }
  const auto lines = printed.lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(lines[0].starts_with("Error on EVENT LOGGING: ")) << lines[0];
}

}  // namespace
}  // namespace tivaro
