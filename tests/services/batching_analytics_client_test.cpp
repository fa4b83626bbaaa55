/*
 * Tests BatchingAnalyticsClient against a fake HTTP transport and a test scheduler whose manual
 * advance fires the client's flush timer. Each fixture builds a client with a fixed clock and a
 * counter-based id generator, so event times and insert ids are predictable. A test calls
 * initialize with a configuration carrying the token and super properties. It then calls track,
 * identify, reset or flush and reads back the JSON body the client posted. The cases cover batch
 * shape, property precedence, reset, timed and size-triggered sends, the bounded queue before a
 * token exists, opt-out, and reporting a failure after a single attempt.
 */
#include "services/batching_analytics_client.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/deployment_settings.hpp"
#include "platform/async/test_scheduler.hpp"
#include "platform/data/print.hpp"
#include "platform/net/fake_transport.hpp"

namespace tivaro {
namespace {

using nlohmann::json;

class BatchingClient : public ::testing::Test {
 protected:
  // Members, including client, are initialized before this body runs, so the URL assertion in the
  // first test relies on the client reading the endpoint after construction. By default every
  // request gets a 200 answer, which leaves only the failure test to build its own transport.
  BatchingClient() {
    DeploymentSettings s;
    s.analyticsEndpointURL = "https://analytics.test/batch";
    settings.emplace(std::move(s));
    transport.answerAll(platform::HttpResponse{200, {}, R"({"accepted":1})"});
  }

  // The default argument gives the standard token, and the super properties start with sender_id
  // s-1 and client_id c-1. The first test shows registerSuperProperties replacing c-1 with c-2.
  AnalyticsClientConfiguration configuration(std::string token = "5c0e8b39d2a74f16e93b7a05c8d14f6a") {
    AnalyticsClientConfiguration c;
    c.token = std::move(token);
    c.superProperties = {{"sender_id", "s-1"}, {"client_id", "c-1"}};
    return c;
  }

  // Dereferences the body optional directly, so the index-th captured request must have carried a
  // body.
  json body(std::size_t index) const { return json::parse(*transport.request(index).body); }

  std::optional<ScopedDeploymentSettings> settings;
  platform::TestScheduler scheduler;
  platform::FakeTransport transport;
  // Each id-generator call pre-increments this counter, so the first insert id is id-1, the next
  // id-2.
  int ids = 0;
  // The fixed clock of 1700000000123 ms is the value the first test expects in each event's time
  // field. The same scheduler object fills both scheduler parameters.
  BatchingAnalyticsClient client{transport, scheduler, scheduler,
                                 [] { return platform::Instant(std::chrono::milliseconds(1700000000123)); },
                                 [this] { return "id-" + std::to_string(++ids); }};
};

TEST_F(BatchingClient, FlushPostsOneBatchWithIdentitySuperAndPeopleProperties) {
  client.initialize(configuration());
  client.identify("s-1");
  client.setPeopleOnce({{"sender_id", "s-1"}});
  client.registerSuperProperties({{"client_id", "c-2"}});
  client.track("GET /quote", {{"success", "true"}, {"details", ""}});
  client.track("RecipientList - Viewed", {{"client_id", "own"}});
  EXPECT_EQ(transport.requestCount(), 0u);  // queued until a flush

  client.flush();
  ASSERT_EQ(transport.requestCount(), 1u);
  const auto request = transport.request(0);
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.url, "https://analytics.test/batch");
  EXPECT_EQ(request.headers.value("Content-Type"), "application/json");
  const auto sent = body(0);
  EXPECT_EQ(sent["token"], "5c0e8b39d2a74f16e93b7a05c8d14f6a");
  ASSERT_EQ(sent["events"].size(), 2u);
  EXPECT_EQ(sent["events"][0]["event"], "GET /quote");
  EXPECT_EQ(sent["events"][0]["distinctId"], "s-1");
  EXPECT_EQ(sent["events"][0]["time"], 1700000000123);
  // Super properties are merged first and the event's own properties second. The empty details
  // value is kept rather than dropped, and identify adds nothing to properties.
  EXPECT_EQ(sent["events"][0]["properties"],
            json({{"sender_id", "s-1"}, {"client_id", "c-2"}, {"success", "true"}, {"details", ""}}));
  // The event's own property wins over a super property.
  EXPECT_EQ(sent["events"][1]["properties"]["client_id"], "own");
  // Insert ids come from the fixture counter, so two events in one batch never share one.
  EXPECT_NE(sent["events"][0]["insertId"], sent["events"][1]["insertId"]);
  EXPECT_EQ(sent["people"], json::parse(R"([{"distinctId":"s-1","setOnce":{"sender_id":"s-1"}}])"));

  // The queue was emptied by the first flush, so a second flush posts nothing.
  client.flush();
  EXPECT_EQ(transport.requestCount(), 1u);  // nothing left to send
}

TEST_F(BatchingClient, FlushThenResetSendsTheEventsAndForgetsIdentityAndProperties) {
  client.initialize(configuration());
  client.identify("s-1");
  client.track("Receipt - Viewed", {});
  // Flushing before reset matters: the next test shows that reset discards events still queued.
  client.flush();
  client.reset();
  ASSERT_EQ(transport.requestCount(), 1u);
  EXPECT_EQ(body(0)["events"][0]["distinctId"], "s-1");

  // reset gives the client a new distinct id; the test only checks that it is no longer s-1.
  EXPECT_NE(client.distinctId(), "s-1");
  client.track("Home - Viewed", {});
  client.flush();
  ASSERT_EQ(transport.requestCount(), 2u);
  EXPECT_EQ(body(1)["events"][0]["distinctId"], client.distinctId());
  EXPECT_EQ(body(1)["events"][0]["properties"], json::object());  // super properties gone
}

TEST_F(BatchingClient, ResetDropsWhatIsStillQueued) {
  client.initialize(configuration());
  client.track("A - Viewed", {});
  client.reset();
  client.flush();
  EXPECT_EQ(transport.requestCount(), 0u);
}

TEST_F(BatchingClient, SendsEveryFlushIntervalAndWhenABatchIsFull) {
  client.initialize(configuration());
  client.track("A - Viewed", {});
  // The flush interval is 60 Duration units: after 59 units nothing is sent, and the 60th unit
  // fires the timer.
  scheduler.advance(platform::Duration(59));
  EXPECT_EQ(transport.requestCount(), 0u);
  scheduler.advance(platform::Duration(1));
  EXPECT_EQ(transport.requestCount(), 1u);
  scheduler.advance(platform::Duration(60));
  EXPECT_EQ(transport.requestCount(), 1u);  // an empty queue sends nothing

  // Reaching kBatchSize queued events sends a batch at once, without any scheduler advance.
  for (std::size_t i = 0; i < BatchingAnalyticsClient::kBatchSize; ++i) client.track("B - Tapped", {});
  ASSERT_EQ(transport.requestCount(), 2u);
  EXPECT_EQ(body(1)["events"].size(), BatchingAnalyticsClient::kBatchSize);
}

TEST_F(BatchingClient, EventsWaitForATokenAndTheQueueIsBounded) {
  // Without initialize there is no token, so events only queue. Past kMaxQueued the oldest are
  // dropped, here the first five.
  for (std::size_t i = 0; i < BatchingAnalyticsClient::kMaxQueued + 5; ++i) client.track("E" + std::to_string(i), {});
  client.flush();
  EXPECT_EQ(transport.requestCount(), 0u);
  EXPECT_EQ(client.queuedEventCount(), BatchingAnalyticsClient::kMaxQueued);

  client.initialize(configuration());
  client.flush();
  // A flush drains the whole queue in batches of kBatchSize. The expected count assumes kMaxQueued
  // is a multiple of kBatchSize; otherwise a partial batch would add one more request.
  EXPECT_EQ(transport.requestCount(), BatchingAnalyticsClient::kMaxQueued / BatchingAnalyticsClient::kBatchSize);
  EXPECT_EQ(body(0)["events"][0]["event"], "E5");  // the oldest five were dropped
}

TEST_F(BatchingClient, OptedOutTracksNothing) {
  auto c = configuration();
  // Setting the opt-out before initialize keeps every later track call from producing a request.
  c.optOutTrackingByDefault = true;
  client.initialize(c);
  client.track("A - Viewed", {});
  client.flush();
  EXPECT_EQ(transport.requestCount(), 0u);
}

TEST_F(BatchingClient, AFailedBatchIsPrintedOnceAndNeverRetried) {
  struct Case {
    platform::HttpResult answer;
    std::string line;
  };
  const std::vector<Case> cases = {
      {platform::HttpError{platform::HttpErrorKind::timedOut, "The request timed out."},
       "Error on ANALYTICS FLUSH: The request timed out."},
      {platform::HttpResponse{500, {}, "oops"}, "Error on ANALYTICS FLUSH: status 500"},
  };
  // Each case gets its own transport, scheduler and client, built without a clock or id generator,
  // so its request count and printed lines stay separate from the fixture's.
  for (const auto& c : cases) {
    platform::FakeTransport failing;
    failing.answerAll(c.answer);
    platform::TestScheduler timers;
    BatchingAnalyticsClient failingClient{failing, timers, timers};
    platform::PrintCapture printed;
    failingClient.initialize(configuration());
    failingClient.track("A - Viewed", {});
    failingClient.flush();
    // 600 units span ten 60-unit flush intervals. A request count that stays at one shows the
    // failed batch was not queued again.
    timers.advance(platform::Duration(600));
    EXPECT_EQ(failing.requestCount(), 1u);
    // Exactly one line is printed: a transport error prints its message, and an HTTP error prints
    // its status code.
    EXPECT_EQ(printed.lines(), std::vector<std::string>{c.line});
  }
}

}  // namespace
}  // namespace tivaro
