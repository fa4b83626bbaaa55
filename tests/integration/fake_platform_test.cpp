// The fake platform as the demo and the end-to-end tests meet it over loopback: sender tokens it
// issues to the host and checks on every REST call, quotes priced from the corridor's rate and
// fee, submitted transfers moving through their statuses on the server's clock, and the latency
// and fault switches.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "model/transfer.hpp"
#include "platform/async/immediate_scheduler.hpp"
#include "platform/data/json.hpp"
#include "platform/net/curl_transport.hpp"
#include "sandbox/fake_platform.hpp"
#include "sdk/jwt_decoder.hpp"
#include "tivaro/tivaro.hpp"

namespace tivaro {
namespace {

using nlohmann::json;

constexpr const char* kSenderId = "snd-7c41e2";

class FakePlatformTest : public ::testing::Test {
 protected:
  // One request, waited for (bounded: real loopback HTTP).
  platform::HttpResult send(std::string method, const std::string& path, platform::HttpHeaders headers = {},
                            std::optional<json> body = std::nullopt) {
    // The request timeout and the 20-second wait below are kept equal, so a server that never
    // answers ends the call with a synthesized timedOut error rather than hanging the test.
    platform::HttpRequest request;
    request.method = std::move(method);
    request.url = fake.server.url(path);
    request.headers = std::move(headers);
    request.timeout = platform::Duration(20.0);
    if (body) {
      request.headers.set("Content-Type", "application/json");
      request.body = body->dump();
    }
    // std::promise is move-only, so it is held through a shared pointer and the callback captures
    // a copy of that pointer; the callback stays copyable and the promise is set once, from
    // whichever thread the transport answers on.
    auto promise = std::make_shared<std::promise<platform::HttpResult>>();
    auto future = promise->get_future();
    auto handle = transport.send(std::move(request), platform::immediateScheduler(),
                                 [promise](platform::HttpResult result) { promise->set_value(std::move(result)); });
    // If the wait runs out, the future is left unread and the result becomes an HttpError, which
    // call() reports as a test failure with the path.
    if (future.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
      return platform::HttpError{platform::HttpErrorKind::timedOut, "no answer in time"};
    }
    return future.get();
  }

  // The answer's status and JSON body (null when the body is not JSON); fails on a transport error.
  std::pair<int, json> call(std::string method, const std::string& path, platform::HttpHeaders headers = {},
                            std::optional<json> body = std::nullopt) {
    auto result = send(std::move(method), path, std::move(headers), std::move(body));
    const auto* response = std::get_if<platform::HttpResponse>(&result);
    if (response == nullptr) {
      ADD_FAILURE() << path << ": " << std::get<platform::HttpError>(result).message;
      return {0, json()};
    }
    // With exceptions off, nlohmann::json gives a discarded value on bad input; it becomes a null
    // json so callers can compare without catching.
    auto parsed = json::parse(response->body, nullptr, false);
    return {response->status, parsed.is_discarded() ? json() : parsed};
  }

  // Host credentials default to the sandbox's own pair; passing another secret, such as "guessed",
  // gives a client the fake does not recognise.
  static platform::HttpHeaders client(std::string secret = sandbox::kSandboxClientSecret) {
    return {{"X-Client-Id", sandbox::kSandboxClientId}, {"X-Client-Secret", std::move(secret)}};
  }

  // Issues a fresh token for kSenderId through the host route. A failed issue yields an empty
  // string, so later sender calls fail with 401 rather than crashing.
  std::string issueToken() {
    const auto [status, body] = call("POST", "/host/v1/sender-tokens", client(), json{{"senderId", kSenderId}});
    EXPECT_EQ(status, 201) << body.dump();
    return body.value("accessToken", "");
  }

  platform::HttpHeaders sender(const std::string& token) { return {{"Authorization", "Bearer " + token}}; }

  // A transfer request as the module hands it to the host, with the sender the host adds.
  static json submission(std::int64_t fee = 299, std::string recipientAccountId = "acc-1101") {
    // The body is built through the module's own TransferRequest serialization, so the fake is
    // checked against the shape the module really sends: 100.00 USD (10000 minor units) by
    // SEND_AMOUNT, fee 299, recipient account acc-1101, one dropdown field.
    Tivaro::TransferRequest request("MEX", "MXN", "USD", "BANK_ACCOUNT", "SEND_AMOUNT", 10000, fee, "rcp-1001",
                                    std::move(recipientAccountId),
                                    std::vector<Tivaro::RequestField>{{"SOURCE_OF_FUNDS", "Source of funds", "DROPDOWN",
                                                                       "SALARY", "Salary"}},
                                    "qh-77", "sa-3001");
    auto body = json::parse(*request.toJSON());
    // The module's JSON carries no sender, so it is added here as the host would add it; the host
    // route checks this senderId.
    body["senderId"] = kSenderId;
    return body;
  }

  // The transport and the fake live for one test, so each test starts from the default seed, with
  // a new set of issued tokens and default switches.
  platform::CurlTransport transport;
  sandbox::FakePlatform fake;
};

// Benchmarks ask the same routes in their own process, without a socket.
TEST_F(FakePlatformTest, AnswersInProcessAsItDoesOverLoopback) {
  // The same token and route are asked over loopback and in process; the status and the parsed
  // body must match, so benchmarks see what the tests see.
  const std::string token = issueToken();
  const auto [status, overLoopback] = call("GET", "/v1/recipients-with-accounts", sender(token));
  const auto inProcess = [&](std::string target, sandbox::Headers headers) {
    return sandbox::answerFrom(fake.server.routes(), sandbox::receivedRequest("GET", target, std::move(headers), ""));
  };
  const auto reply = inProcess("/v1/recipients-with-accounts", {{"Authorization", "Bearer " + token}});
  EXPECT_EQ(reply.status, status);
  EXPECT_EQ(json::parse(reply.body, nullptr, false), overLoopback);
  // The in-process path still enforces the token check; the 404 case sends a valid token so that
  // the missing route is not hidden behind a 401.
  EXPECT_EQ(inProcess("/v1/recipients-with-accounts", {}).status, 401);
  EXPECT_EQ(inProcess("/v1/no-such-route", {{"Authorization", "Bearer " + token}}).status, 404);
}

TEST(ReceivedRequestTest, DecodesThePathAndQueryAsTheServerRecordsThem) {
  // The path is percent-decoded but a "+" stays; in the query "+" becomes a blank, %C3%AD and
  // %C3%B3 decode as UTF-8, and a broken escape such as %zz is kept as written. target and query
  // stay raw.
  const auto request = sandbox::receivedRequest("GET", "/v1/a%20b/c+d?q=Mar%C3%ADa+L%C3%B3pez&bad=%zz&flag", {}, "");
  EXPECT_EQ(request.path, "/v1/a b/c+d");  // a "+" in a path is no blank
  EXPECT_EQ(request.target, "/v1/a%20b/c+d?q=Mar%C3%ADa+L%C3%B3pez&bad=%zz&flag");
  EXPECT_EQ(request.query, "q=Mar%C3%ADa+L%C3%B3pez&bad=%zz&flag");
  EXPECT_EQ(request.param("q"), "Mar\u00EDa L\u00F3pez");
  EXPECT_EQ(request.param("bad"), "%zz");
  // A key with no "=" reads as an empty value.
  EXPECT_EQ(request.param("flag"), "");
  EXPECT_EQ(sandbox::receivedRequest("GET", "/v1/countries", {}, "").query, "");
}

TEST_F(FakePlatformTest, RefusesARequestWithoutATokenItIssued) {
  const std::string token = issueToken();
  ASSERT_FALSE(token.empty());
  // Two issues for the same sender give different tokens.
  EXPECT_NE(token, issueToken()) << "every token is new";

  // The token carries the claims the module reads.
  const auto claims = JWTDecoder::decode(token);
  ASSERT_TRUE(claims.has_value());
  EXPECT_EQ(claims->clientId, "client-7");
  EXPECT_EQ(claims->senderId, kSenderId);

  struct Case {
    const char* name;
    platform::HttpHeaders headers;
    int status;
  };
  const std::vector<Case> cases = {
      {"no authorization", {}, 401},
      {"a token it never issued", sender("h.eyJzdWIiOiJjbGllbnQtN0BjbGllbnRzIn0.s"), 401},
      {"the issued token under another scheme", {{"Authorization", "Basic " + token}}, 401},
      {"the issued token", sender(token), 200},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto [status, body] = call("GET", "/v1/senders/authenticated", c.headers);
    EXPECT_EQ(status, c.status);
    if (c.status == 401) {
      EXPECT_EQ(body.value("code", ""), "UNAUTHORIZED");
      EXPECT_FALSE(body.value("message", "").empty());
    } else {
      EXPECT_EQ(body.value("senderId", ""), kSenderId);
    }
  }

  // The host side wants the host's own credentials, and a sender the platform knows.
  EXPECT_EQ(call("POST", "/host/v1/sender-tokens", client("guessed"), json{{"senderId", kSenderId}}).first, 401);
  EXPECT_EQ(call("POST", "/host/v1/sender-tokens", {}, json{{"senderId", kSenderId}}).first, 401);
  EXPECT_EQ(call("POST", "/host/v1/sender-tokens", client(), json{{"senderId", "snd-other"}}).first, 404);
}

TEST_F(FakePlatformTest, AQuoteFollowsTheCorridorsRateAndFee) {
  const auto headers = sender(issueToken());
  struct Case {
    const char* country;
    const char* currency;
    const char* quoteBy;
    std::int64_t amount;
    double send, receive, fee, total;
  };
  // Every quote is from USD, so only the destination side and the amount vary by case.
  auto quote = [&](const Case& c) {
    return call("GET",
                std::string("/v1/quote?srcCurrencyIso3Code=USD&dstCurrencyIso3Code=") + c.currency +
                    "&dstCountryIso3Code=" + c.country + "&quoteBy=" + c.quoteBy + "&amount=" +
                    std::to_string(c.amount) + "&transferMethod=BANK_ACCOUNT",
                headers);
  };
  // Amounts are minor units, compared as JSON numbers against doubles; the fee is the first
  // adjustment, and the total cost is send plus fee.
  auto check = [&](const Case& c) {
    SCOPED_TRACE(std::string(c.country) + " " + c.quoteBy + " " + std::to_string(c.amount));
    const auto [status, body] = quote(c);
    ASSERT_EQ(status, 200) << body.dump();
    EXPECT_EQ(body["sendAmount"]["value"], c.send);
    EXPECT_EQ(body["receiveAmount"]["value"], c.receive);
    EXPECT_EQ(body["adjustments"][0]["amount"]["value"], c.fee);
    EXPECT_EQ(body["totalCost"]["value"], c.total);
  };

  // Mexico's bank corridor: 17.0512 pesos a dollar, a 2.99 fee; Colombia's pesos have no cents.
  for (const auto& c : std::vector<Case>{
           {"MEX", "MXN", "SEND_AMOUNT", 10000, 10000, 170512, 299, 10299},
           {"MEX", "MXN", "RECEIVE_AMOUNT", 100000, 5865, 100000, 299, 6164},  // sent amount rounded up
           {"COL", "COP", "SEND_AMOUNT", 2550, 2550, 100100, 299, 2849},       // 25.50 at 3925.50
           {"SLV", "USD", "SEND_AMOUNT", 10000, 10000, 10000, 299, 10299},     // paid out in dollars
       }) {
    check(c);
  }

  // Not canned: a new rate and fee price the next quote.
  fake.world->access([](sandbox::SeedData& data) {
    for (auto& corridor : data.corridors) {
      if (corridor.countryIso3Code == "MEX" && corridor.transferMethod == "BANK_ACCOUNT") {
        corridor.rate = 20.0;
        corridor.feeMinor = 150;
      }
    }
  });
  check({"MEX", "MXN", "SEND_AMOUNT", 10000, 10000, 200000, 150, 10150});

  // A method the platform cannot quote at the moment.
  fake.world->access([](sandbox::SeedData& data) { data.unquotableMethods = {"BANK_ACCOUNT"}; });
  // The amounts in this case are never checked; only the 503 and its code matter.
  const auto [status, body] = quote({"MEX", "MXN", "SEND_AMOUNT", 10000, 0, 0, 0, 0});
  EXPECT_EQ(status, 503);
  EXPECT_EQ(body["code"], "QUOTE_UNAVAILABLE") << body.dump();
}

TEST_F(FakePlatformTest, ASubmittedTransferMovesThroughItsStatusesOnTheServersClock) {
  // The clock is held at zero, so the elapsed time seen below comes from advanceClock and not from
  // how long the HTTP calls take.
  fake.world->holdClock(0);
  const auto headers = sender(issueToken());
  // Transfers are created on the host route with the host's credentials, while reads go through
  // the sender's token.
  const auto [created, answer] = call("POST", "/host/v1/transfers", client(), submission());
  ASSERT_EQ(created, 201) << answer.dump();
  const std::string id = answer.value("transferId", "");
  ASSERT_FALSE(id.empty());
  EXPECT_EQ(answer.value("status", ""), "Initiated");

  auto statusAt = [&](double seconds) {
    // advanceClock takes a step, so the target time is turned into the gap from the server's
    // current time; statusAt therefore has to be called with rising times.
    fake.world->advanceClock(seconds - fake.world->now());
    const auto [status, transfer] = call("GET", "/v1/transfers/" + id, headers);
    EXPECT_EQ(status, 200);
    return std::pair(transfer.value("status", ""), transfer.value("canCancel", false));
  };
  EXPECT_EQ(statusAt(0), std::pair(std::string("Initiated"), true));
  EXPECT_EQ(statusAt(9.5), std::pair(std::string("Initiated"), true));
  // The change to Pending falls between 9.5 and 10 seconds; canCancel stays true until the
  // transfer is Complete.
  EXPECT_EQ(statusAt(10), std::pair(std::string("Pending"), true));
  EXPECT_EQ(statusAt(30), std::pair(std::string("Complete"), false));

  // Recorded as the platform prices it, newest first in the sender's list.
  const auto [listed, list] = call("GET", "/v1/transfers", headers);
  ASSERT_EQ(listed, 200);
  const auto& newest = list["transfers"][0];
  EXPECT_EQ(newest["transferId"], id);
  // The receive value is priced by the corridor (100.00 USD at 17.0512), not copied from the
  // submitted body.
  EXPECT_EQ(newest["quote"]["receiveAmount"]["value"], 170512.0);
  EXPECT_EQ(newest["recipientAccountDetails"]["recipientAccountId"], "acc-1101");
  EXPECT_EQ(newest["fields"][0]["id"], "SOURCE_OF_FUNDS");
  // Decoding into the module's Transfer type shows that a recorded transfer keeps the shape the
  // module's reader expects.
  const auto decoded = platform::decodeJson<Transfer>(newest);
  EXPECT_TRUE(decoded.hasValue()) << "the module reads it as a transfer";

  // A seeded open transfer moves on too; a canceled one stays canceled.
  const auto [seeded, transfer] = call("GET", "/v1/transfers/trf-5005", headers);
  EXPECT_EQ(transfer.value("status", ""), "Initiated");
  // The cancel body carries the reason and the sender, as the module sends them.
  const auto [canceled, cancelAnswer] = call("POST", "/v1/transfers/trf-5006/cancel", headers,
                                             json{{"cancellationReason", "Sent by mistake"}, {"senderId", kSenderId}});
  ASSERT_EQ(canceled, 200) << cancelAnswer.dump();
  // After 2000 more seconds the open seeded transfer has completed, while the canceled one keeps
  // its status.
  fake.world->advanceClock(2000);
  EXPECT_EQ(call("GET", "/v1/transfers/trf-5005", headers).second.value("status", ""), "Complete");
  EXPECT_EQ(call("GET", "/v1/transfers/trf-5006", headers).second.value("status", ""), "Canceled");
}

// However long the world ran before, a reseed gives the seeded transfers their whole course again
// (the walk and the journey roads reseed before each journey), and what was submitted before it
// moves on no more.
TEST_F(FakePlatformTest, AReseededWorldStartsItsTransfersAfresh) {
  fake.world->holdClock(0);
  const auto headers = sender(issueToken());
  const auto [created, answer] = call("POST", "/host/v1/transfers", client(), submission());
  ASSERT_EQ(created, 201) << answer.dump();
  auto statusOf = [&](const std::string& id) {
    return call("GET", "/v1/transfers/" + id, headers).second.value("status", "");
  };
  // 901 seconds is enough for both seeded transfers to run their course before the reseed.
  fake.world->advanceClock(901);
  ASSERT_EQ(statusOf("trf-5005"), "Complete");
  ASSERT_EQ(statusOf("trf-5006"), "Complete");

  // The seed carries a copy of the submitted transfer as it was first recorded.
  auto seed = sandbox::defaultSeed();
  // The submitted transfer goes in as the 201 answer first recorded it, ahead of the default
  // transfers.
  seed.transfers.insert(seed.transfers.begin(), answer);
  fake.world->reseed(std::move(seed));
  // The reseed restarts the seeded transfers from their seeded statuses, so trf-5006 starts at
  // Pending here.
  EXPECT_EQ(statusOf("trf-5005"), "Initiated");
  EXPECT_EQ(statusOf("trf-5006"), "Pending");
  fake.world->advanceClock(120);
  EXPECT_EQ(statusOf("trf-5005"), "Pending");
  EXPECT_EQ(statusOf("trf-5006"), "Pending");
  // The submitted transfer, carried in through the seed, keeps its status while the clock runs.
  EXPECT_EQ(statusOf(answer.value("transferId", "")), "Initiated");
  // 120 + 780 = 900 seconds after the reseed both seeded transfers are Complete again.
  fake.world->advanceClock(780);
  EXPECT_EQ(statusOf("trf-5005"), "Complete");
  EXPECT_EQ(statusOf("trf-5006"), "Complete");
}

TEST_F(FakePlatformTest, RefusesASubmissionWithTheCodeAndMessageTheHostPassesOn) {
  struct Case {
    const char* name;
    platform::HttpHeaders headers;
    json body;
    int status;
    const char* code;
  };
  // Only the senderId differs from a valid submission, so the 404 comes from the sender check
  // alone.
  auto otherSender = submission();
  otherSender["senderId"] = "snd-other";
  const std::vector<Case> cases = {
      {"unknown client", client("guessed"), submission(), 401, "UNAUTHORIZED"},
      {"a fee the corridor no longer charges", client(), submission(199), 409, "QuoteAmountChanged"},
      {"an account of another delivery method", client(), submission(299, "acc-1102"), 404, "RECIPIENT_ACCOUNT_NOT_FOUND"},
      {"another platform's sender", client(), otherSender, 404, "SENDER_NOT_FOUND"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto [status, body] = call("POST", "/host/v1/transfers", c.headers, c.body);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(body.value("code", ""), c.code);
    EXPECT_FALSE(body.value("message", "").empty());
  }
  const auto [status, list] = call("GET", "/v1/transfers", sender(issueToken()));
  // The newest listed transfer is still the last seeded one, so none of the refused submissions
  // was recorded.
  EXPECT_EQ(list["transfers"][0]["transferId"], "trf-5006") << "nothing was recorded";
  // Refused submissions from a known client reached the platform all the same; the unknown one did not.
  EXPECT_EQ(fake.world->submissionsReceived(), cases.size() - 1);
}

TEST_F(FakePlatformTest, AnswersGoOutUncompressedUnlessGzipIsSwitchedOn) {
  const auto headers = sender(issueToken());
  // The module's transport accepts every encoding it can undo.
  auto plain = send("GET", "/v1/recipients-with-accounts", headers);
  ASSERT_TRUE(std::holds_alternative<platform::HttpResponse>(plain));
  const auto& uncompressed = std::get<platform::HttpResponse>(plain);
  EXPECT_EQ(uncompressed.headers.value("Content-Encoding"), std::nullopt);

  // The switches are read, changed and written back, so any other switch that is set stays as it
  // was.
  auto switches = fake.server.switches();
  switches.gzip = true;
  fake.server.setSwitches(switches);
  auto zipped = send("GET", "/v1/recipients-with-accounts", headers);
  ASSERT_TRUE(std::holds_alternative<platform::HttpResponse>(zipped));
  const auto& compressed = std::get<platform::HttpResponse>(zipped);
  EXPECT_EQ(compressed.headers.value("Content-Encoding"), "gzip");
  // The transport undoes the gzip, so the compressed answer decodes to the same bytes as the plain
  // one.
  EXPECT_EQ(compressed.body, uncompressed.body);  // undone by the transport
}

TEST_F(FakePlatformTest, InjectedFaultsHitTheRESTCallsAndChangeNothing) {
  const auto headers = sender(issueToken());
  const json cancel = {{"cancellationReason", "Sent by mistake"}, {"senderId", kSenderId}};

  // Starts from default Switches, so only the fault and its status differ from a normal server.
  auto faulty = [](sandbox::Fault fault, int status = 503) {
    sandbox::Switches switches;
    switches.fault = fault;
    switches.faultStatus = status;
    return switches;
  };
  // The injected error answers with the chosen status and a SERVICE_UNAVAILABLE code.
  fake.server.setSwitches(faulty(sandbox::Fault::serverError, 502));
  const auto [failed, error] = call("POST", "/v1/transfers/trf-5006/cancel", headers, cancel);
  EXPECT_EQ(failed, 502);
  EXPECT_EQ(error.value("code", ""), "SERVICE_UNAVAILABLE");

  // The malformed body still comes with status 200; only the JSON parse tells the failure apart.
  fake.server.setSwitches(faulty(sandbox::Fault::malformedBody));
  auto result = send("GET", "/v1/transfers/trf-5006", headers);
  ASSERT_TRUE(std::holds_alternative<platform::HttpResponse>(result));
  EXPECT_EQ(std::get<platform::HttpResponse>(result).status, 200);
  EXPECT_TRUE(json::parse(std::get<platform::HttpResponse>(result).body, nullptr, false).is_discarded());

  fake.server.setSwitches(faulty(sandbox::Fault::dropConnection));
  // A dropped connection reaches the caller as a transport error, not as an HTTP status.
  EXPECT_TRUE(std::holds_alternative<platform::HttpError>(send("POST", "/v1/transfers/trf-5006/cancel", headers, cancel)));
  // The host side is outside the default prefix.
  EXPECT_FALSE(issueToken().empty());

  // Empty switches turn off every fault set above.
  fake.server.setSwitches({});
  const auto [status, transfer] = call("GET", "/v1/transfers/trf-5006", headers);
  EXPECT_EQ(status, 200);
  // trf-5006 is still Pending as seeded, so none of the faulted cancel attempts changed it.
  EXPECT_EQ(transfer.value("status", ""), "Pending") << "no faulted request reached a route";
}

}  // namespace
}  // namespace tivaro
