// The scriptable transport that request-level unit tests use instead of sockets.
#include "platform/net/fake_transport.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "platform/async/test_scheduler.hpp"

namespace tivaro::platform {
namespace {

// Each test gets a fresh scheduler and transport; every callback appends to results, so their
// order is delivery order.
class FakeTransportTest : public ::testing::Test {
 protected:
  TestScheduler scheduler;
  FakeTransport transport;
  std::vector<HttpResult> results;

  Cancellable send(std::string method, std::string url) {
    HttpRequest request;
    request.method = std::move(method);
    request.url = std::move(url);
    return transport.send(std::move(request), scheduler, [this](HttpResult r) { results.push_back(std::move(r)); });
  }

  static HttpResult ok(std::string body) { return HttpResponse{200, {}, std::move(body)}; }
  // If the result at i is an error, std::get throws and the test fails there.
  std::string bodyAt(std::size_t i) const { return std::get<HttpResponse>(results.at(i)).body; }
};

TEST_F(FakeTransportTest, ScriptedAnswersArriveThroughTheScheduler) {
  transport.answer("GET", "https://api.test/v1/countries", ok("countries"));
  // answerAll covers requests that no exact method-and-URL answer matches, such as the POST below.
  transport.answerAll(HttpError{HttpErrorKind::timedOut, "The request timed out."});

  auto a = send("GET", "https://api.test/v1/countries");
  auto b = send("POST", "https://api.test/v1/countries");
  EXPECT_TRUE(results.empty());  // nothing runs inside send()
  scheduler.runUntilIdle();

  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(bodyAt(0), "countries");
  EXPECT_EQ(std::get<HttpError>(results[1]).kind, HttpErrorKind::timedOut);
  ASSERT_EQ(transport.requestCount(), 2u);
  EXPECT_EQ(transport.request(1).method, "POST");
  EXPECT_EQ(transport.pendingCount(), 0u);
}

TEST_F(FakeTransportTest, UnscriptedRequestsWaitUntilTheTestCompletesThem) {
  auto a = send("GET", "https://api.test/a");
  auto b = send("GET", "https://api.test/b");
  scheduler.runUntilIdle();
  EXPECT_TRUE(results.empty());
  EXPECT_EQ(transport.pendingCount(), 2u);

  // complete() takes a request's send index, so requests can be answered out of order;
  // completeNext() takes the earliest one still pending.
  EXPECT_TRUE(transport.complete(1, ok("b")));
  EXPECT_TRUE(transport.completeNext(ok("a")));
  // Both return false once their request is no longer pending, whether it was already answered or,
  // as below, cancelled.
  EXPECT_FALSE(transport.completeNext(ok("none left")));
  EXPECT_FALSE(transport.complete(1, ok("again")));
  scheduler.runUntilIdle();

  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(bodyAt(0), "b");
  // Delivery follows completion order, not send order.
  EXPECT_EQ(bodyAt(1), "a");
}

TEST_F(FakeTransportTest, CancelledRequestsGetNothing) {
  auto beforeAnswer = send("GET", "https://api.test/a");
  auto afterHandOver = send("GET", "https://api.test/b");
  // Cancelling before any answer takes the request out of the pending set for good.
  beforeAnswer.cancel();
  EXPECT_TRUE(transport.isCancelled(0));
  EXPECT_FALSE(transport.isPending(0));
  EXPECT_FALSE(transport.complete(0, ok("a")));

  EXPECT_TRUE(transport.complete(1, ok("b")));  // handed to the scheduler, not yet run
  // Cancelling after the hand-over still keeps the queued answer from reaching the callback.
  afterHandOver.cancel();
  scheduler.runUntilIdle();

  EXPECT_TRUE(results.empty());
}

TEST_F(FakeTransportTest, InvalidUrlsFailWithoutBeingSent) {
  // The space makes the URL invalid: the error still comes back through the callback, and the
  // request is never recorded.
  auto handle = send("GET", "https://api.test/v1/recipients/a b");
  scheduler.runUntilIdle();

  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(std::get<HttpError>(results[0]).kind, HttpErrorKind::invalidURL);
  EXPECT_EQ(transport.requestCount(), 0u);
}

}  // namespace
}  // namespace tivaro::platform
