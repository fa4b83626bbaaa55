// The request core without sockets: what it hands to the transport, when requests go out, and
// the texts it reports failures with.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "core/deployment_settings.hpp"
#include "core/localization.hpp"
#include "platform/async/test_scheduler.hpp"
#include "platform/net/fake_transport.hpp"
#include "services/api_request.hpp"
#include "services/api_request_support.hpp"
#include "services/request_id.hpp"
#include "support/configuration_scope.hpp"
#include "support/fake_reachability.hpp"
#include "support/recording_logger.hpp"

namespace tivaro {
namespace {

using namespace api_request_test;

// What the core hands to the transport, and the timing of requests, without sockets.
class APIRequestUnit : public ::testing::Test {
 protected:
  // The settings live in an optional so they can be built in the constructor body from a local
  // value. Only the production host is set, which is the host apiBaseURL yields by default.
  APIRequestUnit() {
    DeploymentSettings hosts;
    hosts.productionBaseURL = "https://api.test.example";
    settings.emplace(hosts);
  }

  testing::ConfigurationScope configuration;
  std::optional<ScopedDeploymentSettings> settings;
  platform::FakeTransport transport;
  // Results wait on this scheduler until runUntilIdle, so a test decides when outcomes are
  // delivered.
  platform::TestScheduler delivery;
  testing::FakeConnection connection;
  std::shared_ptr<testing::RecordingLogger> logger = std::make_shared<testing::RecordingLogger>();
  // Declared after everything it borrows, so those members are built first.
  APIRequest api{transport, connection.observer, logger, delivery};
};

TEST_F(APIRequestUnit, HeadersHandedToTheTransport) {
  // sink({}) subscribes, which sends the request. The first request goes out before the token is
  // set, so the API host gets "Bearer " with an empty token. The second goes to another host. The
  // third passes no headers and no body.
  auto noToken = api.request<Greeting>("https://api.test.example/v1/g", HTTPMethod::PUT, defaultHeaders(), "{}").sink({});
  configuration->setToken(kToken);
  auto otherHost = api.request<Greeting>("https://cdn.other.example/v1/g", HTTPMethod::GET, defaultHeaders()).sink({});
  auto none = api.request<Greeting>("https://api.test.example/v1/g", HTTPMethod::GET).sink({});
  ASSERT_EQ(transport.requestCount(), 3u);

  const auto first = transport.request(0);
  EXPECT_EQ(first.method, "PUT");
  EXPECT_EQ(first.body, "{}");
  // Every request gets a 60-second timeout.
  EXPECT_EQ(first.timeout, platform::Duration(60.0));
  EXPECT_EQ(first.headers.value("Authorization"), "Bearer ");  // a server would drop the trailing blank
  // The four headers are Authorization, Accept-Language, Content-Type and SDK-Version.
  EXPECT_EQ(first.headers.size(), 4u);
  const auto second = transport.request(1);
  EXPECT_FALSE(second.headers.contains("Authorization")) << "the token goes to the API host only";
  EXPECT_EQ(second.headers.value("Accept-Language"), "en-US");
  EXPECT_TRUE(transport.request(2).headers.empty());
  EXPECT_EQ(transport.request(2).body, std::nullopt);
}

TEST_F(APIRequestUnit, OneRequestPerSubscriptionAndNoneWithout) {
  // Building the publisher sends nothing. Each sink sends a request of its own, giving two.
  auto publisher = api.request<Greeting>("https://api.test.example/v1/g", HTTPMethod::GET, defaultHeaders());
  EXPECT_EQ(transport.requestCount(), 0u);
  auto a = publisher.sink({});
  auto b = publisher.sink({});
  EXPECT_EQ(transport.requestCount(), 2u);
}

TEST_F(APIRequestUnit, CancellingBeforeTheAnswerGivesNothingAndReportsNothing) {
  int outcomes = 0;
  auto subscription = api.request<Greeting>("https://api.test.example/v1/g", HTTPMethod::GET, defaultHeaders())
                          .subscribe([&](platform::Result<Greeting, APIFailure>) { ++outcomes; });
  ASSERT_TRUE(transport.isPending(0));
  // Cancelling before an answer marks the transport request as cancelled. A later completion is
  // refused, and neither an outcome nor an event follows.
  subscription.cancel();
  EXPECT_TRUE(transport.isCancelled(0));
  EXPECT_FALSE(transport.complete(0, platform::HttpResponse{500, {}, "<html/>"}));
  delivery.runUntilIdle();
  EXPECT_EQ(outcomes, 0);
  EXPECT_TRUE(logger->events().empty());
}

TEST_F(APIRequestUnit, TransportFailuresAreTheGenericErrorWithAnEmptyResponsePiece) {
  std::optional<platform::Result<Greeting, APIFailure>> outcome;
  auto subscription = api.request<Greeting>("https://api.test.example/v1/g", HTTPMethod::GET, defaultHeaders())
                          .subscribe([&](platform::Result<Greeting, APIFailure> r) { outcome.emplace(std::move(r)); });
  // A timed-out transport error becomes the generic error. The outcome waits on the delivery
  // scheduler until runUntilIdle.
  ASSERT_TRUE(transport.completeNext(platform::HttpError{platform::HttpErrorKind::timedOut, "The request timed out."}));
  EXPECT_FALSE(outcome) << "delivered on the delivery scheduler";
  delivery.runUntilIdle();
  ASSERT_TRUE(outcome && !outcome->hasValue());
  EXPECT_TRUE(hasSuffix(outcome->error().error.message, localizedString("tvk_error_api_message")));
  const auto events = logger->events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].requestId, std::nullopt) << "no response arrived";
  EXPECT_TRUE(events[0].outcome.details().starts_with("error: The request timed out.;url: https://api.test.example/v1/g;"));
  // A GET has no body and no response arrived, so both pieces are empty after their labels.
  EXPECT_TRUE(events[0].outcome.details().ends_with(";body: response: "));
}

TEST(SystemErrorDetails, LayoutRedactionAndUtf8) {
  struct Case {
    std::optional<HeaderMap> headers;
    std::optional<std::string> body;
    std::optional<std::string> response;
    std::string expected;
  };
  // All absent gives empty pieces. Present but empty gives "[:]" and "<0 bytes>". Headers sort by
  // byte value, so "X" comes before "authorization", which is redacted in any letter case. The
  // invalid byte 0xFF becomes U+FFFD, encoded EF BF BD.
  const Case cases[] = {
      {std::nullopt, std::nullopt, std::nullopt, "error: E;url: U;method: GET;headers: ;body: response: "},
      {HeaderMap{}, std::string(), std::string("ok"), "error: E;url: U;method: GET;headers: [:];body: <0 bytes>response: ok"},
      {HeaderMap{{"authorization", "Bearer secret"}, {"X", "1"}}, std::string("12345"), std::string("bad \xFF byte"),
       "error: E;url: U;method: GET;headers: [\"X\": \"1\", \"authorization\": \"<redacted>\"];body: <5 bytes>"
       "response: bad \xEF\xBF\xBD byte"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(systemErrorDetails("E", "U", HTTPMethod::GET, c.headers, c.body, c.response), c.expected);
  }
}

TEST(RequestIdReader, HeaderValueWithQuotesBlanksAndBackslashesRemoved) {
  struct Case {
    platform::HttpHeaders headers;
    std::string expected;
  };
  // The header name is matched regardless of case; quotes, blanks and backslashes are removed from
  // the value. Other headers and an empty map both give empty text.
  const Case cases[] = {
      {{{"Request-Id", "abc-123"}}, "abc-123"},
      {{{"request-id", "\"a b\\c\""}}, "abc"},
      {{{"X-Request-Id-Other", "nope"}}, ""},
      {{}, ""},
  };
  for (const auto& c : cases) {
    platform::HttpResponse response;
    response.headers = c.headers;
    EXPECT_EQ(Misc::requestId(response), c.expected);
  }
}

}  // namespace
}  // namespace tivaro
