/*
 * Runs APIRequest end to end over loopback HTTP. The setup uses a sandbox server scripted per
 * method and path, a CurlTransport, a fake reachability connection and a recording logger. The
 * fixture sets the token and points the deployment settings at the sandbox, so apiBaseURL resolves
 * to it. Its get helper awaits one request and turns a missing answer into an exception. The tests
 * cover default headers, platform error records, request ids, generic errors and their single
 * system-error event, offline masking, invalid URLs and switching the base URL between calls. The
 * last test uses the real LoggingAPI to show what the events endpoint receives.
 */
#include "services/api_request.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>

#include "core/localization.hpp"
#include "core/sdk_version.hpp"
#include "platform/async/background_scheduler.hpp"
#include "platform/net/curl_transport.hpp"
#include "sandbox/sandbox.hpp"
#include "services/api_base_url.hpp"
#include "services/api_request_support.hpp"
#include "services/logging_api.hpp"
#include "support/await_result.hpp"
#include "support/configuration_scope.hpp"
#include "support/fake_reachability.hpp"
#include "support/recording_logger.hpp"
#include "support/sandbox_settings.hpp"

namespace tivaro {
namespace {

using sandbox::Reply;

using namespace api_request_test;

class APIRequestLoopback : public ::testing::Test {
 protected:
  // The token is set before any request is built, so every Authorization header carries it.
  APIRequestLoopback() {
    configuration->setToken(kToken);
  }

  // The base is resolved on each call, so the URL follows environment changes made during a test.
  std::string url(std::string_view path) const { return apiBaseURL() + std::string(path); }

  template <class T>
  platform::Result<T, APIFailure> get(std::string_view path) {
    // awaitResult gives an empty optional when nothing arrived in time. Throwing turns that into a
    // test error instead of dereferencing an empty value.
    auto result = testing::awaitResult(api.request<T>(url(path), HTTPMethod::GET, defaultHeaders()));
    if (!result) throw std::runtime_error("no answer in time");
    return std::move(*result);
  }

  testing::ConfigurationScope configuration;
  sandbox::Sandbox server;
  // Members initialize in declaration order, so the server exists before these settings point at
  // its URL.
  testing::SandboxSettingsScope settings{server};
  testing::FakeConnection connection;
  std::shared_ptr<testing::RecordingLogger> logger = std::make_shared<testing::RecordingLogger>();
  platform::CurlTransport transport;
  // api is declared last, so the transport, connection observer and logger it takes already exist.
  APIRequest api{transport, connection.observer, logger, platform::backgroundScheduler()};
};

TEST_F(APIRequestLoopback, DefaultHeadersAreReadWhenTheRequestIsBuilt) {
  server.script("GET", "/v1/greeting", Reply{200, {}, R"({"text":"hi"})", {}});
  ASSERT_TRUE(get<Greeting>("/v1/greeting").hasValue());

  auto builtInEnglish = api.request<Greeting>(url("/v1/greeting"), HTTPMethod::GET, defaultHeaders());
  configuration->languageSelected("es_MX");
  ASSERT_TRUE(get<Greeting>("/v1/greeting").hasValue());
  ASSERT_TRUE(testing::awaitResult(builtInEnglish).has_value());

  const auto requests = server.requests();
  // In send order: the first get, the Spanish get, then the request built earlier, which goes out
  // when it is awaited.
  ASSERT_EQ(requests.size(), 3u);
  for (const auto& r : requests) {
    EXPECT_EQ(r.header("Authorization"), std::string("Bearer ") + kToken);
    EXPECT_EQ(r.header("Content-Type"), "application/json");
    EXPECT_EQ(r.header("SDK-Version"), sdkVersion());
  }
  EXPECT_EQ(requests[0].header("Accept-Language"), "en-US");
  EXPECT_EQ(requests[1].header("Accept-Language"), "es-MX");
  EXPECT_EQ(requests[2].header("Accept-Language"), "en-US");
}

TEST_F(APIRequestLoopback, PlatformErrorRecordsKeepTheirTextsAndGetSuffixAndRequestId) {
  struct Case {
    int status;
    sandbox::Headers headers;
    std::string body;
    APIError expected;  // message before the suffix
    std::string request;
  };
  // A list body yields its first record. The Request-Id header matches regardless of case, and
  // unknown keys are ignored. With no Request-Id the request is empty text.
  const Case cases[] = {
      {422, {{"Request-Id", "rid-422"}},
       R"([{"message":"first","description":"d1","fieldId":"amount","code":"C1"},{"message":"second"}])",
       {"first", "d1", "amount", "C1"}, "rid-422"},
      {400, {{"request-id", "rid-400"}}, R"({"message":"Bad amount","code":"AMOUNT","extra":1})",
       {"Bad amount", std::nullopt, std::nullopt, "AMOUNT"}, "rid-400"},
      {409, {}, R"({"message":"Conflict"})", {"Conflict", std::nullopt, std::nullopt, std::nullopt}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    server.script("GET", "/v1/failing", Reply{c.status, c.headers, c.body, {}});
    auto result = get<Greeting>("/v1/failing");
    ASSERT_FALSE(result.hasValue());
    const auto& failure = result.error();
    EXPECT_TRUE(hasSuffix(failure.error.message, c.expected.message));
    EXPECT_EQ(failure.error.description, c.expected.description);
    EXPECT_EQ(failure.error.fieldId, c.expected.fieldId);
    EXPECT_EQ(failure.error.code, c.expected.code);
    EXPECT_EQ(failure.request, c.request);  // empty text, not absent, when the response named none
  }
  // Platform error records are returned to the caller without any event.
  EXPECT_TRUE(logger->events().empty());
}

TEST_F(APIRequestLoopback, TheResponseRequestIdReplacesTheBodysAndListsKeepTheirElements) {
  // The header value "\"hdr 1\"" becomes "hdr1" once quotes and blanks are removed. With no
  // header, the body's requestId is replaced by empty text. In a list, each element keeps its own
  // value.
  server.script("GET", "/v1/with-header", Reply{200, {{"Request-Id", "\"hdr 1\""}}, R"({"text":"a","requestId":"body"})", {}});
  server.script("GET", "/v1/without-header", Reply{200, {}, R"({"text":"b","requestId":"body"})", {}});
  server.script("GET", "/v1/list",
                Reply{200, {{"Request-Id", "hdr-2"}}, R"([{"text":"c","requestId":"e1"},{"text":"d"}])", {}});

  auto with = get<Greeting>("/v1/with-header");
  ASSERT_TRUE(with.hasValue());
  EXPECT_EQ(with.value().text, "a");
  EXPECT_EQ(with.value().requestId, "hdr1");
  auto without = get<Greeting>("/v1/without-header");
  ASSERT_TRUE(without.hasValue());
  EXPECT_EQ(without.value().requestId, "");
  auto list = get<std::vector<Greeting>>("/v1/list");
  ASSERT_TRUE(list.hasValue());
  ASSERT_EQ(list.value().size(), 2u);
  EXPECT_EQ(list.value()[0].requestId, "e1");
  EXPECT_EQ(list.value()[1].requestId, std::nullopt);
  EXPECT_TRUE(logger->events().empty());
}

TEST_F(APIRequestLoopback, StatusOfThreeHundredOrMoreWithoutAnErrorRecordIsTheGenericError) {
  struct Case {
    int status;
    std::string body;
    std::string contentType;
  };
  // None of these bodies reads as an error record: HTML, an empty list, an object without
  // "message", and empty bodies. 302 is included because any status of 300 or more counts.
  const Case cases[] = {
      {404, "<html><body>Not Found</body></html>", "text/html"},
      {400, "[]", "application/json"},
      {500, R"({"detail":"no message key"})", "application/json"},
      {302, "", "text/plain"},
      {503, "", "text/plain"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.status) + " " + c.body);
    // The count is taken before each row, so every row checks for exactly one new event.
    const auto before = logger->events().size();
    server.script("DELETE", "/v1/thing",
                  Reply{c.status, {{"Request-Id", "rid-x"}, {"Content-Type", c.contentType}}, c.body, {}});
    auto result = testing::awaitResult(api.request<Nothing>(url("/v1/thing"), HTTPMethod::DELETE, defaultHeaders()));
    ASSERT_TRUE(result.has_value());
    ASSERT_FALSE(result->hasValue());
    EXPECT_TRUE(hasSuffix(result->error().error.message, localizedString("tvk_error_api_message")));
    // The generic error carries no request even though a Request-Id was sent; the id goes to the
    // event instead.
    EXPECT_EQ(result->error().request, std::nullopt);
    const auto events = logger->events();
    ASSERT_EQ(events.size(), before + 1);
    EXPECT_EQ(events.back().operation, EventOperation::systemError);
    EXPECT_EQ(events.back().outcome.kind(), EventOutcome::Kind::failure);
    EXPECT_EQ(events.back().requestId, "rid-x");
    // The event details end with the raw response body.
    EXPECT_TRUE(events.back().outcome.details().ends_with("response: " + c.body)) << events.back().outcome.details();
  }
}

TEST_F(APIRequestLoopback, SuccessWithAnEmptyBodyIsANothingAndOtherBodiesMustStillBeObjects) {
  // With Nothing, a 204 with an empty body succeeds and takes the header's request id. A "[]" body
  // is not an object, so it gives the generic error and one event. A Greeting still needs a body,
  // which makes a second event.
  server.script("DELETE", "/v1/recipients/r1", Reply{204, {{"Request-Id", "rid-del"}}, "", {}});
  auto deleted = testing::awaitResult(api.request<Nothing>(url("/v1/recipients/r1"), HTTPMethod::DELETE, defaultHeaders()));
  ASSERT_TRUE(deleted && deleted->hasValue());
  EXPECT_EQ(deleted->value().requestId, "rid-del");

  server.script("DELETE", "/v1/recipients/r2", Reply{200, {}, "[]", {}});
  auto list = testing::awaitResult(api.request<Nothing>(url("/v1/recipients/r2"), HTTPMethod::DELETE, defaultHeaders()));
  ASSERT_TRUE(list && !list->hasValue());
  EXPECT_TRUE(hasSuffix(list->error().error.message, localizedString("tvk_error_api_message")));
  ASSERT_EQ(logger->events().size(), 1u);

  // Any other record still needs a body.
  server.script("GET", "/v1/greeting", Reply{200, {}, "", {}});
  EXPECT_FALSE(get<Greeting>("/v1/greeting").hasValue());
  EXPECT_EQ(logger->events().size(), 2u);
}

TEST_F(APIRequestLoopback, UndecodableSuccessIsTheGenericErrorWithOneEvent) {
  // "txt" instead of the required "text" makes decoding fail. The single event names the missing
  // key and carries the header id.
  server.script("GET", "/v1/greeting", Reply{200, {{"Request-Id", "rid-d"}}, R"({"txt":"typo"})", {}});
  auto result = get<Greeting>("/v1/greeting");
  ASSERT_FALSE(result.hasValue());
  EXPECT_TRUE(hasSuffix(result.error().error.message, localizedString("tvk_error_api_message")));
  const auto events = logger->events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].requestId, "rid-d");
  EXPECT_NE(events[0].outcome.details().find("text"), std::string::npos) << "the description names the missing key";
}

TEST_F(APIRequestLoopback, OfflineEveryFailureIsTheNetworkErrorWithoutEvent) {
  // While offline, a platform error, an HTML page and broken JSON all become exactly networkError,
  // with no event. After going back online the same route succeeds.
  connection.goOffline();
  const std::pair<int, std::string> answers[] = {
      {422, R"([{"message":"from the platform"}])"},
      {404, "<html>Not Found</html>"},
      {200, "not json"},
  };
  for (const auto& [status, body] : answers) {
    server.script("GET", "/v1/greeting", Reply{status, {{"Request-Id", "rid-off"}}, body, {}});
    auto result = get<Greeting>("/v1/greeting");
    ASSERT_FALSE(result.hasValue());
    EXPECT_EQ(result.error(), APIFailure::networkError()) << body;
  }
  EXPECT_TRUE(logger->events().empty());
  connection.goOnline();
  server.script("GET", "/v1/greeting", Reply{200, {}, R"({"text":"back"})", {}});
  EXPECT_TRUE(get<Greeting>("/v1/greeting").hasValue());
}

TEST_F(APIRequestLoopback, InvalidURLFailsAtOnceWithoutTraffic) {
  // Each URL is refused before reaching the transport: empty, not a URL, a blank in the path, an
  // ftp scheme, and https without a host. The server sees no request and no event is logged.
  const std::string urls[] = {"", "not a url", url("/v1/recipients/r 1"), "ftp://127.0.0.1/x", "https://"};
  for (const auto& u : urls) {
    auto result = testing::awaitResult(api.request<Greeting>(u, HTTPMethod::GET, defaultHeaders()));
    ASSERT_TRUE(result && !result->hasValue()) << u;
    EXPECT_EQ(result->error(), APIFailure::invalidURL()) << u;
    EXPECT_EQ(result->error().error.message, "Invalid URL");
    EXPECT_EQ(result->error().request, std::nullopt);
  }
  EXPECT_EQ(server.requestCount(), 0u);
  EXPECT_TRUE(logger->events().empty());
}

TEST_F(APIRequestLoopback, BaseURLSwitchesBetweenCalls) {
  // A second sandbox becomes the production host. This scope replaces the fixture's settings until
  // the test ends, so each environment reaches its own server exactly once. Production still gets
  // the token, since it is the API host.
  sandbox::Sandbox production;
  auto hosts = testing::sandboxSettings(server);
  hosts.productionBaseURL = production.baseUrl();
  ScopedDeploymentSettings scope(hosts);
  for (auto* s : {&server, &production}) s->script("GET", "/v1/greeting", Reply{200, {}, R"({"text":"x"})", {}});

  configuration->setEnvironment(TivaroEnvironment::sandbox);
  ASSERT_TRUE(get<Greeting>("/v1/greeting").hasValue());
  configuration->setEnvironment(TivaroEnvironment::production);
  ASSERT_TRUE(get<Greeting>("/v1/greeting").hasValue());
  EXPECT_EQ(server.requestCount(), 1u);
  EXPECT_EQ(production.requestCount(), 1u);
  EXPECT_EQ(production.requests()[0].header("Authorization"), std::string("Bearer ") + kToken);
}

// The "System Error" event as the platform receives it, through the real direct logger.
TEST(APIRequestSystemError, HtmlNotFoundIsReportedWithoutTokenOrBody) {
  // This test builds its own parts instead of using the fixture, so it can use the real
  // LoggingAPI.
  testing::ConfigurationScope configuration;
  configuration->setToken(kToken);
  sandbox::Sandbox server;
  ScopedDeploymentSettings settings(testing::sandboxEventsSettings(server, "K-TEST"));
  testing::FakeConnection connection;
  // Declared after the server, so the event post is dropped before the server stops.
  platform::CurlTransport transport;
  APIRequest api(transport, connection.observer, std::make_shared<LoggingAPI>(transport, platform::backgroundScheduler()),
                 platform::backgroundScheduler());

  const std::string html = "<html><body>Not Found</body></html>";
  server.script("POST", "/v1/accounts", Reply{404, {{"Request-Id", "rid-404"}, {"Content-Type", "text/html"}}, html, {}});
  // The request body holds a card number. The details must replace it with its byte count, here
  // 33.
  const std::string body = R"({"cardNumber":"4111111111111111"})";
  const auto target = apiBaseURL() + "/v1/accounts";
  auto result = testing::awaitResult(api.request<Greeting>(target, HTTPMethod::POST, defaultHeaders(), body));
  ASSERT_TRUE(result && !result->hasValue());
  EXPECT_TRUE(hasSuffix(result->error().error.message, localizedString("tvk_error_api_message")));

  // Two requests are expected: the failing POST, then the event post, which is read at index 1.
  ASSERT_TRUE(server.waitForRequests(2, std::chrono::seconds(20)));
  const auto posted = server.requests()[1];
  ASSERT_EQ(posted.path, "/events");
  EXPECT_EQ(posted.body.find(kToken), std::string::npos);
  EXPECT_EQ(posted.body.find("4111111111111111"), std::string::npos);
  const auto record = nlohmann::json::parse(posted.body);
  EXPECT_EQ(record["properties"]["operation"], "System Error");
  EXPECT_EQ(record["properties"]["requestId"], "rid-404");
  const std::string details = record["properties"]["details"];
  // The headers appear sorted by name with Authorization redacted. The body shows only as "<33
  // bytes>", and the HTML response is copied as is.
  const std::string expectedTail = ";url: " + target +
                                   ";method: POST;headers: [\"Accept-Language\": \"en-US\", \"Authorization\": "
                                   "\"<redacted>\", \"Content-Type\": \"application/json\", \"SDK-Version\": \"" +
                                   sdkVersion() + "\"];body: <" + std::to_string(body.size()) +
                                   " bytes>response: " + html;
  EXPECT_TRUE(details.starts_with("error: ")) << details;
  EXPECT_TRUE(details.ends_with(expectedTail)) << details;
}

}  // namespace
}  // namespace tivaro
