// The libcurl transport against the sandbox server over real loopback HTTP.
#include "platform/net/curl_transport.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "sandbox/sandbox.hpp"

namespace tivaro::platform {
namespace {

using namespace std::chrono_literals;
using sandbox::Reply;

// Receives deliveries from the transport's I/O thread; the test thread runs them after a bounded
// wait, so a test sees exactly what was handed over and when.
class Inbox final : public Scheduler {
 public:
  TimePoint now() const override { return SteadyClock().now(); }
  // Called from the transport's I/O thread: the task is queued and counted under the lock, and
  // waiters are woken after the lock is released.
  void schedule(Task task) override {
    {
      std::lock_guard lock(mutex_);
      tasks_.push_back(std::move(task));
      ++handedOver_;
    }
    arrived_.notify_all();
  }
  // Delays are ignored and the returned Cancellable is empty, so such a task runs at the next
  // runAll() and cannot be cancelled through it.
  Cancellable schedule(Duration, Task task) override {
    schedule(std::move(task));
    return Cancellable();
  }
  // A repeating task is queued once, like a delayed one.
  Cancellable scheduleRepeating(Duration, Duration, Task task) override { return schedule(Duration(), std::move(task)); }

  // Waits until `count` tasks have been handed over since the start (bounded).
  bool waitForHandOvers(std::size_t count, std::chrono::milliseconds limit = 10s) {
    // The predicate rechecks the count after every wake-up; the call returns false if the limit
    // passes first.
    std::unique_lock lock(mutex_);
    return arrived_.wait_for(lock, limit, [&] { return handedOver_ >= count; });
  }
  std::size_t handedOver() const {
    std::lock_guard lock(mutex_);
    return handedOver_;
  }
  // The queue is swapped out under the lock and run outside it, so a task can schedule more
  // without a deadlock; those tasks wait for the next runAll().
  void runAll() {
    std::deque<Task> tasks;
    {
      std::lock_guard lock(mutex_);
      tasks.swap(tasks_);
    }
    for (auto& task : tasks) task();
  }

 private:
  // mutable so that the const handedOver() can lock it.
  mutable std::mutex mutex_;
  std::condition_variable arrived_;
  std::deque<Task> tasks_;
  // Counts every task ever scheduled and never goes down, unlike tasks_, which runAll() empties.
  std::size_t handedOver_ = 0;
};

// Turns a transport error into a recorded test failure plus an empty response, so later
// expectations compare against defaults instead of std::get throwing and ending the test.
const HttpResponse& responseOf(const HttpResult& result) {
  if (const auto* error = std::get_if<HttpError>(&result)) {
    ADD_FAILURE() << "transport error: " << error->message;
    static const HttpResponse none;
    return none;
  }
  return std::get<HttpResponse>(result);
}

// Each test gets its own sandbox server, inbox and transport.
class CurlTransportTest : public ::testing::Test {
 protected:
  // Declared in this order so that the transport (and its connections) goes before the server.
  sandbox::Sandbox server;
  // Members are destroyed in reverse order of declaration, so the inbox is destroyed after the
  // transport.
  Inbox inbox;
  CurlTransport transport;
  // Filled only on the test thread, when runAll() runs the delivered callbacks.
  std::vector<HttpResult> results;

  Cancellable send(HttpRequest request) {
    return transport.send(std::move(request), inbox, [this](HttpResult r) { results.push_back(std::move(r)); });
  }

  // Sends and waits for this one result.
  HttpResult fetch(HttpRequest request) {
    // The count is taken before sending, so the wait is for this request's hand-over and not an
    // earlier one.
    const auto before = inbox.handedOver();
    // The handle stays alive until runAll() has run, because dropping it cancels delivery, as the
    // hand-over cancellation test shows.
    auto handle = send(std::move(request));
    EXPECT_TRUE(inbox.waitForHandOvers(before + 1)) << "no answer in time";
    inbox.runAll();
    // If nothing was delivered, an error of kind other is returned so the empty vector is never
    // read.
    if (results.empty()) return HttpError{HttpErrorKind::other, "nothing delivered"};
    return results.back();
  }

  static HttpRequest get(std::string url) {
    HttpRequest r;
    r.url = std::move(url);
    return r;
  }
};

TEST_F(CurlTransportTest, HeadersAndBodyArriveAndTheAnswerComesBack) {
  server.script("POST", "/v1/recipients/{id}/accounts",
                Reply{201, {{"Request-Id", "req-42"}, {"Content-Type", "application/json"}, {"X-Empty", ""}},
                      R"({"ok":true})", {}});
  HttpRequest request;
  request.method = "POST";
  request.url = server.url("/v1/recipients/7/accounts?type=BANK&note=a%20b");
  // An empty value and a percent sequence in the headers must arrive unchanged, unlike the query,
  // where the sandbox decodes %20.
  request.headers = {{"Authorization", "Bearer token-1"},
                     {"Accept-Language", "es-MX"},
                     {"Content-Type", "application/json"},
                     {"X-Blank", ""},
                     {"X-Encoded", "a%20b"}};
  request.body = R"({"number":"1234"})";

  const auto result = fetch(request);

  const auto& response = responseOf(result);
  EXPECT_EQ(response.status, 201);
  // Response fields are looked up without regard to case.
  EXPECT_EQ(response.headers.value("request-id"), "req-42");
  EXPECT_EQ(response.headers.value("CONTENT-TYPE"), "application/json");
  EXPECT_EQ(response.headers.value("x-empty"), "");
  EXPECT_EQ(response.body, R"({"ok":true})");

  ASSERT_EQ(server.requestCount(), 1u);
  const auto seen = server.requests().front();
  EXPECT_EQ(seen.method, "POST");
  EXPECT_EQ(seen.path, "/v1/recipients/7/accounts");
  EXPECT_EQ(seen.param("type"), "BANK");
  EXPECT_EQ(seen.param("note"), "a b");
  EXPECT_EQ(seen.header("authorization"), "Bearer token-1");
  EXPECT_EQ(seen.header("Accept-Language"), "es-MX");
  EXPECT_EQ(seen.header("Content-Type"), "application/json");
  EXPECT_EQ(seen.header("X-Blank"), "");
  EXPECT_EQ(seen.header("X-Encoded"), "a%20b");
  // libcurl can add an Expect: 100-continue field to requests with a body; none may be sent.
  EXPECT_FALSE(seen.header("Expect"));
  EXPECT_EQ(seen.body, R"({"number":"1234"})");
}

TEST_F(CurlTransportTest, EveryMethodIsSentAsGivenWithItsBody) {
  struct Case {
    std::string method;
    std::optional<std::string> body;
  };
  // Covers a body-less POST and a DELETE with a body as well as the usual pairings.
  const std::vector<Case> cases = {
      {"GET", std::nullopt}, {"DELETE", std::nullopt}, {"PUT", R"({"a":1})"},
      {"PATCH", "x"},        {"POST", std::nullopt},   {"DELETE", R"({"reason":"r"})"},
  };
  for (const auto& c : cases) {
    // Each script answers with its own method as the body, so the response shows which script
    // matched.
    server.script(c.method, "/thing", Reply{200, {}, c.method, {}});
    // Only this case's request is recorded afterwards, so front() is that request.
    server.clearRequests();
    HttpRequest request = get(server.url("/thing"));
    request.method = c.method;
    request.body = c.body;

    const auto result = fetch(request);

    EXPECT_EQ(responseOf(result).body, c.method);
    ASSERT_EQ(server.requestCount(), 1u) << c.method;
    const auto seen = server.requests().front();
    EXPECT_EQ(seen.method, c.method);
    // An absent body arrives as an empty one.
    EXPECT_EQ(seen.body, c.body.value_or("")) << c.method;
    // Only the caller's fields: curl adds no form content type of its own.
    EXPECT_FALSE(seen.header("Content-Type")) << c.method;
  }
}

TEST_F(CurlTransportTest, ErrorStatusesAreResponsesNotTransportErrors) {
  server.script("GET", "/missing", Reply{404, {{"Content-Type", "text/html"}}, "<html>Not here</html>", {}});
  server.script("DELETE", "/gone", Reply{204, {}, "", {}});
  server.script("GET", "/broken", Reply{500, {}, R"({"message":"boom"})", {}});

  // A 4xx or 5xx status is still an HttpResponse; responseOf() would flag it if it came back as an
  // HttpError.
  const auto missing = fetch(get(server.url("/missing")));
  HttpRequest del = get(server.url("/gone"));
  del.method = "DELETE";
  const auto gone = fetch(del);
  const auto broken = fetch(get(server.url("/broken")));

  EXPECT_EQ(responseOf(missing).status, 404);
  EXPECT_EQ(responseOf(missing).body, "<html>Not here</html>");
  EXPECT_EQ(responseOf(gone).status, 204);
  EXPECT_EQ(responseOf(gone).body, "");
  EXPECT_EQ(responseOf(broken).status, 500);
  EXPECT_EQ(responseOf(broken).body, R"({"message":"boom"})");
}

TEST_F(CurlTransportTest, ManyConcurrentRequestsAllFinish) {
  // Each reply is held back 50 ms, so the requests stay open long enough to overlap.
  server.routes().add("GET", "/items/{id}", [](const sandbox::RecordedRequest&, const sandbox::PathParams& p) {
    return Reply{200, {}, "item " + p.at("id"), 50ms};
  });
  constexpr std::size_t kCount = 50;
  std::vector<Cancellable> handles;
  for (std::size_t i = 0; i < kCount; ++i) handles.push_back(send(get(server.url("/items/" + std::to_string(i)))));

  ASSERT_TRUE(inbox.waitForHandOvers(kCount, 20s));
  inbox.runAll();

  ASSERT_EQ(results.size(), kCount);
  // Answers may arrive in any order, so bodies are compared as a set; 50 distinct bodies mean each
  // id was answered exactly once.
  std::set<std::string> bodies;
  for (const auto& r : results) bodies.insert(responseOf(r).body);
  EXPECT_EQ(bodies.size(), kCount);
  EXPECT_TRUE(bodies.contains("item 0"));
  EXPECT_TRUE(bodies.contains("item 49"));
}

TEST_F(CurlTransportTest, SequentialRequestsReuseTheConnection) {
  server.script("GET", "/ping", Reply{200, {}, "pong", {}});
  for (int i = 0; i < 3; ++i) fetch(get(server.url("/ping")));

  const auto seen = server.requests();
  ASSERT_EQ(seen.size(), 3u);
  // The same client port on every request means one connection carried all three.
  EXPECT_EQ(seen[1].remotePort, seen[0].remotePort);
  EXPECT_EQ(seen[2].remotePort, seen[0].remotePort);
}

TEST_F(CurlTransportTest, ADelayedAnswerHitsTheTimeOut) {
  server.script("GET", "/slow", Reply{200, {}, "late", 5s});
  HttpRequest request = get(server.url("/slow"));
  // The timeout is set far below the reply's 5-second delay.
  request.timeout = Duration(0.2);

  const auto result = fetch(request);

  ASSERT_TRUE(std::holds_alternative<HttpError>(result));
  EXPECT_EQ(std::get<HttpError>(result).kind, HttpErrorKind::timedOut);
  EXPECT_FALSE(std::get<HttpError>(result).message.empty());
}

TEST_F(CurlTransportTest, ARefusedConnectionIsATransportError) {
  // The port comes from a sandbox that is then destroyed, so nothing listens on it when the
  // request is sent.
  int closedPort = 0;
  {
    sandbox::Sandbox gone;
    closedPort = gone.port();
  }

  const auto result = fetch(get("http://127.0.0.1:" + std::to_string(closedPort) + "/v1/quote"));

  ASSERT_TRUE(std::holds_alternative<HttpError>(result));
  EXPECT_EQ(std::get<HttpError>(result).kind, HttpErrorKind::cannotConnect);
  EXPECT_FALSE(std::get<HttpError>(result).message.empty());
}

TEST_F(CurlTransportTest, CancellingBeforeTheAnswerDeliversNothing) {
  server.script("GET", "/slow", Reply{200, {}, "late", 300ms});
  auto cancelled = send(get(server.url("/slow?n=1")));
  // Waiting until the server has recorded the request makes the cancel hit a transfer that is
  // already in flight.
  ASSERT_TRUE(server.waitForRequests(1, 5s));
  cancelled.cancel();

  // A later request to the same slow route answers after the cancelled one would have.
  const auto control = fetch(get(server.url("/slow?n=2")));

  // fetch() waited for the first hand-over from any request, so a single hand-over and a single
  // result show the cancelled transfer never reached the scheduler.
  EXPECT_EQ(responseOf(control).body, "late");
  EXPECT_EQ(results.size(), 1u);
  EXPECT_EQ(inbox.handedOver(), 1u);
}

TEST_F(CurlTransportTest, CancellingAfterTheHandOverStillDeliversNothing) {
  server.script("GET", "/fast", Reply{200, {}, "now", {}});
  {
    auto handle = send(get(server.url("/fast")));
    // Waiting for the hand-over makes sure the answer is already queued when the handle is
    // dropped.
    ASSERT_TRUE(inbox.waitForHandOvers(1));
  }  // dropping the handle cancels, though the answer already waits on the scheduler
  inbox.runAll();

  EXPECT_TRUE(results.empty());
}

TEST_F(CurlTransportTest, InvalidRequestsAreRefusedWithoutTraffic) {
  const std::string base = server.baseUrl();
  struct Case {
    HttpRequest request;
    HttpErrorKind kind;
  };
  const auto withUrl = [](std::string url) { return get(std::move(url)); };
  HttpRequest injected = get(base + "/v1/quote");
  // A CR LF in a header value or in the method would split the request on the wire; both are
  // refused with kind other.
  injected.headers = {{"Authorization", "Bearer a\r\nX-Injected: 1"}};
  HttpRequest badMethod = get(base + "/v1/quote");
  badMethod.method = "GET /other HTTP/1.1\r\n";
  const std::vector<Case> cases = {
      {withUrl(""), HttpErrorKind::invalidURL},
      {withUrl("not a url"), HttpErrorKind::invalidURL},
      {withUrl(base + "/v1/recipients/a b"), HttpErrorKind::invalidURL},
      {withUrl(base + "/v1/quote?amount=1 0"), HttpErrorKind::invalidURL},
      {withUrl("/v1/quote"), HttpErrorKind::invalidURL},
      {injected, HttpErrorKind::other},
      {badMethod, HttpErrorKind::other},
  };
  // The handles are kept so that no refusal is cancelled before it is delivered.
  std::vector<Cancellable> handles;
  for (const auto& c : cases) handles.push_back(send(c.request));

  ASSERT_TRUE(inbox.waitForHandOvers(cases.size()));
  inbox.runAll();

  ASSERT_EQ(results.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    // Results are matched to cases by index, which relies on refusals being delivered in send
    // order.
    ASSERT_TRUE(std::holds_alternative<HttpError>(results[i])) << cases[i].request.url;
    EXPECT_EQ(std::get<HttpError>(results[i]).kind, cases[i].kind) << cases[i].request.url;
  }
  EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(CurlTransportTest, RedirectsKeepAuthorizationOnlyOnTheSameHost) {
  const auto port = std::to_string(server.port());
  // The first redirect names the host localhost with the server's port; the second gives only a
  // path, so it stays on the original host.
  server.script("GET", "/elsewhere", Reply{302, {{"Location", "http://localhost:" + port + "/landing"}}, "", {}});
  server.script("GET", "/here", Reply{302, {{"Location", "/landing"}}, "", {}});
  server.script("GET", "/landing", Reply{200, {{"X-Final", "yes"}}, "landed", {}});
  HttpRequest request = get(server.url("/elsewhere"));
  request.headers = {{"Authorization", "Bearer secret"}, {"Accept-Language", "en-US"}};

  const auto crossHost = fetch(request);
  request.url = server.url("/here");
  const auto sameHost = fetch(request);

  EXPECT_EQ(responseOf(crossHost).body, "landed");
  EXPECT_EQ(responseOf(crossHost).headers.value("X-Final"), "yes");
  EXPECT_FALSE(responseOf(crossHost).headers.contains("Location"));  // only the final response's fields
  EXPECT_EQ(responseOf(sameHost).body, "landed");
  const auto seen = server.requests();
  // Recorded in order: /elsewhere, its /landing hop, /here, its /landing hop.
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[1].path, "/landing");
  EXPECT_EQ(seen[1].header("Host"), "localhost:" + port);
  // Authorization is dropped on the hop to the other host, while the other fields are kept.
  EXPECT_FALSE(seen[1].header("Authorization"));
  EXPECT_EQ(seen[1].header("Accept-Language"), "en-US");
  EXPECT_EQ(seen[3].path, "/landing");
  EXPECT_EQ(seen[3].header("Authorization"), "Bearer secret");
}

TEST_F(CurlTransportTest, TheSandboxAnswersScriptsBeforeRoutesAndUnknownPathsWith404) {
  // A script for the same method and path takes precedence over a route until clearScripts() is
  // called.
  server.routes().add("GET", "/v1/quote", Reply{200, {}, "route", {}});
  server.routes().add("GET", "/v1/countries", Reply{200, {}, "countries", {}});
  server.script("GET", "/v1/quote", Reply{503, {}, "scripted", {}});

  const auto quote = fetch(get(server.url("/v1/quote?amount=1")));
  const auto countries = fetch(get(server.url("/v1/countries")));
  // A path longer than any registered pattern gets 404 even though its prefix is a route.
  const auto unknown = fetch(get(server.url("/v1/countries/MX/extra")));
  server.clearScripts();
  const auto quoteAgain = fetch(get(server.url("/v1/quote")));

  EXPECT_EQ(responseOf(quote).status, 503);
  EXPECT_EQ(responseOf(quote).body, "scripted");
  EXPECT_EQ(responseOf(countries).body, "countries");
  EXPECT_EQ(responseOf(unknown).status, 404);
  EXPECT_EQ(responseOf(quoteAgain).body, "route");
  EXPECT_EQ(server.requestCount(), 4u);  // unanswered paths are recorded too
}

TEST_F(CurlTransportTest, TheSharedTransportServesRequests) {
  server.script("GET", "/ping", Reply{200, {}, "pong", {}});
  // The shared() transport serves this request instead of the fixture's; the handle is kept until
  // the answer has run.
  auto handle = CurlTransport::shared().send(get(server.url("/ping")), inbox,
                                             [this](HttpResult r) { results.push_back(std::move(r)); });
  ASSERT_TRUE(inbox.waitForHandOvers(1));
  inbox.runAll();

  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(responseOf(results[0]).body, "pong");
}

TEST(HttpRequestCheck, AcceptsWellFormedAbsoluteUrlsOnly) {
  // Only absolute http or https URLs with a host pass; the failing cases cover a missing host,
  // other schemes, spaces, tabs, raw non-ASCII bytes, bad percent escapes, ports out of range or
  // containing letters, and braces, pipes and brackets outside an IPv6 host.
  const std::vector<std::pair<std::string, bool>> cases = {
      {"https://api.example.com/v1/quote?amount=10.5&currency=MXN", true},
      {"http://127.0.0.1:8080", true},
      {"HTTPS://host/path;p=1/~a-b_c.d?q=a%20b&x=%2F#frag", true},
      {"http://[::1]:80/v1", true},
      {"https://host/v1/items/abc@x!$'()*+,=", true},
      {"", false},
      {"https://", false},
      {"https:///path", false},
      {"ftp://host/file", false},
      {"file:///etc/passwd", false},
      {"//host/path", false},
      {"https://host/a b", false},
      {"https://host/\ttab", false},
      {"https://host/caf\xc3\xa9", false},
      {"https://host/%zz", false},
      {"https://host/%4", false},
      {"https://host:99999/", false},
      {"https://host:80a/", false},
      {"https://host/{id}", false},
      {"https://host/a|b", false},
      {"https://host/a[0]", false},
      {"https://ho st/", false},
  };
  for (const auto& [url, valid] : cases) {
    EXPECT_EQ(isValidHttpUrl(url), valid) << url;
    HttpRequest request;
    request.url = url;
    const auto error = checkHttpRequest(request);
    // checkHttpRequest() returns no error exactly when isValidHttpUrl() accepts the URL, and a URL
    // failure is of kind invalidURL.
    EXPECT_EQ(!error, valid) << url;
    if (error) {
      EXPECT_EQ(error->kind, HttpErrorKind::invalidURL) << url;
    }
  }
}

TEST(HttpHeaders, LookupIgnoresCaseAndSetReplacesInPlace) {
  // value() returns the first match ignoring case; set() replaces the first match where it stands
  // and drops the later duplicate; remove() ignores case and add() appends at the end.
  HttpHeaders headers{{"Accept", "*/*"}, {"Set-Cookie", "a=1"}, {"X-Id", "1"}, {"set-cookie", "b=2"}};

  EXPECT_EQ(headers.value("SET-COOKIE"), "a=1");
  EXPECT_FALSE(headers.value("Cookie"));
  headers.set("Set-Cookie", "c=3");
  EXPECT_EQ(headers, (HttpHeaders{{"Accept", "*/*"}, {"Set-Cookie", "c=3"}, {"X-Id", "1"}}));
  headers.remove("x-id");
  headers.add("X-Id", "2");
  EXPECT_EQ(headers, (HttpHeaders{{"Accept", "*/*"}, {"Set-Cookie", "c=3"}, {"X-Id", "2"}}));
}

}  // namespace
}  // namespace tivaro::platform
