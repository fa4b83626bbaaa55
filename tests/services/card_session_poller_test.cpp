/*
 * Tests PollCardSessionUseCase, which keeps fetching a card session's status through
 * CardRepository until one answer decides the outcome. Most tests use two fakes: ScriptedService,
 * whose requests stay open until a script or a manual respond answers them, and TestScheduler,
 * whose advance releases the one-second poll ticks. The start callback collects the outcomes. The
 * cases check the polling cadence, which answers end a run, and that stop or destruction cancels
 * open requests and silences late answers. They also check that a restart ignores the old run's
 * answers and that execute's publisher keeps its outcome for a late subscriber. The last test
 * repeats the flow on a background thread pool against the fake platform.
 */
#include "services/card_session_poller.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/localization.hpp"
#include "platform/async/background_scheduler.hpp"
#include "platform/async/test_scheduler.hpp"
#include "services/api_base_url.hpp"
#include "services/sender_use_cases.hpp"
#include "support/await_result.hpp"
#include "support/configuration_scope.hpp"
#include "support/scripted_service.hpp"
#include "support/seeded_platform.hpp"

namespace tivaro {
namespace {

using platform::Duration;
using testing::ScriptedService;
using Outcome = platform::Result<std::string, APIFailure>;

constexpr const char* kPending = R"({"id": "s-1", "status": "PENDING"})";

// The status defaults to COMPLETED; the tests pass EXPIRED to exercise expiry with and without a
// card id.
std::string withCard(const std::string& cardId, const std::string& status = "COMPLETED") {
  return R"({"id": "s-1", "status": ")" + status + R"(", "cardId": ")" + cardId + R"("})";
}

// "card c-1" or the failure's full text, so outcomes compare as a whole.
std::string describe(const Outcome& outcome) {
  // Prefixes "card " or "failure " so that a card and a failure can never compare equal. Failures
  // are compared through error().id().
  return outcome.hasValue() ? "card " + outcome.value() : "failure " + outcome.error().id();
}

class CardSessionPoll : public ::testing::Test {
 protected:
  // Starts a run on `poller` that records its outcomes.
  void start(PollCardSessionUseCase& on) {
    // The callback captures the fixture, so outcomes from any poller passed in end up in the same
    // vector.
    on.start("s-1", [this](Outcome outcome) { outcomes.push_back(std::move(outcome)); });
  }

  // `service` answers the n-th status request (from 0) with the n-th body; later ones stay pending.
  void answerInTurn(std::vector<ScriptedService::Answer> replies) {
    // Captures replies by value so the script outlives the argument. It reads service through the
    // fixture, which follows any later swap.
    service->answer = [this, replies](const ScriptedService::Sent&) {
      // count() already includes the request being answered, so subtracting one gives its
      // zero-based index. For example, the fourth request sees count 4 and gets replies[3].
      const auto n = service->count() - 1;
      return n < replies.size() ? replies[n] : ScriptedService::Answer(kPending);
    };
  }

  testing::ConfigurationScope configuration;
  platform::TestScheduler scheduler;
  // Held by shared_ptr so a test can swap in a fresh service while repositories built earlier keep
  // the old one alive.
  std::shared_ptr<ScriptedService> service = std::make_shared<ScriptedService>();
  std::vector<Outcome> outcomes;
  // Bound to the initial service. A test that replaces service must build its own use case, as
  // WhatOneAnswerDecides does.
  PollCardSessionUseCase poller{std::make_shared<CardRepository>(service), scheduler};
};

TEST_F(CardSessionPoll, PollsOnceASecondUntilTheCardIdThenStops) {
  answerInTurn({kPending, kPending, kPending, withCard("c-77")});
  start(poller);

  scheduler.runUntilIdle();
  ASSERT_EQ(service->count(), 1u);  // the first request goes out at once
  EXPECT_EQ(service->sent()[0].url, apiBaseURL() + "/v1/card-onboarding-sessions/s-1");
  EXPECT_EQ(service->sent()[0].method, HTTPMethod::GET);

  // At 2.5 units the ticks at 1 and 2 have fired, giving three requests, all answered as pending.
  scheduler.advance(Duration(2.5));
  EXPECT_EQ(service->count(), 3u);
  EXPECT_TRUE(outcomes.empty());

  scheduler.advance(Duration(0.5));  // the fourth poll carries the card
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_EQ(outcomes[0].value(), "c-77");

  // Once the card has arrived, ten more units send no request and leave no timer queued.
  scheduler.advance(Duration(10));
  EXPECT_EQ(service->count(), 4u);
  EXPECT_EQ(outcomes.size(), 1u);
  EXPECT_EQ(scheduler.pendingCount(), 0u);
}

TEST_F(CardSessionPoll, WhatOneAnswerDecides) {
  const APIFailure serverDown = APIFailure::failure(APIError{"Service unavailable", std::nullopt, std::nullopt, "503"}, "r-9");
  struct Case {
    const char* name;
    ScriptedService::Answer answer;
    std::optional<Outcome> expected;  // none: the poll goes on
  };
  // An EXPIRED status with a card id still yields the card, while an empty card id with EXPIRED
  // yields expiredCardSession. Lower-case expired, a missing status and an empty card id all keep
  // polling, and a request failure ends the run with that failure.
  const std::vector<Case> cases = {
      {"card id with EXPIRED", withCard("123", "EXPIRED"), Outcome("123")},
      {"empty card id with EXPIRED", withCard("", "EXPIRED"), Outcome(APIFailure::expiredCardSession())},
      {"expired in lower case", R"({"id": "s-1", "status": "expired"})", std::nullopt},
      {"no status", R"({"id": "s-1"})", std::nullopt},
      {"empty card id", withCard(""), std::nullopt},
      {"request failure", serverDown, Outcome(serverDown)},
  };
  // Each case uses a fresh service and a local poller, so the request counts start from zero.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    outcomes.clear();
    auto fresh = std::make_shared<ScriptedService>();
    service = fresh;
    answerInTurn({c.answer});
    PollCardSessionUseCase local(std::make_shared<CardRepository>(fresh), scheduler);
    start(local);
    scheduler.runUntilIdle();
    if (c.expected) {
      ASSERT_EQ(outcomes.size(), 1u);
      EXPECT_EQ(describe(outcomes[0]), describe(*c.expected));
      // A decided run sends nothing more: three further units leave the count at one.
      scheduler.advance(Duration(3));
      EXPECT_EQ(fresh->count(), 1u);
    } else {
      EXPECT_TRUE(outcomes.empty());
      // An undecided run polls again after one unit.
      scheduler.advance(Duration(1));
      EXPECT_EQ(fresh->count(), 2u);
    }
    // Stopping here keeps this case's timer from firing into the next case on the shared
    // scheduler.
    local.stop();
  }
  EXPECT_EQ(APIFailure::expiredCardSession().error.message, localizedString("tvk_expired_cc_token"));
}

TEST_F(CardSessionPoll, StopEndsTheRunAndDropsAnswersInFlight) {
  start(poller);  // requests stay unanswered
  scheduler.runUntilIdle();
  scheduler.advance(Duration(1));
  // The immediate request plus the tick at 1 gives two requests, both still open.
  ASSERT_EQ(service->count(), 2u);

  poller.stop();
  EXPECT_TRUE(service->cancelled(0));
  EXPECT_TRUE(service->cancelled(1));
  // An answer delivered after stop yields no outcome, even one that carries a card.
  service->respond(1, withCard("late"));
  scheduler.advance(Duration(5));
  EXPECT_TRUE(outcomes.empty());
  EXPECT_EQ(service->count(), 2u);
  EXPECT_EQ(scheduler.pendingCount(), 0u);

  // Without a run (and again after one), stop does nothing.
  PollCardSessionUseCase idle(std::make_shared<CardRepository>(service), scheduler);
  // Calling stop on a use case that never started, or one already stopped, has no effect and
  // raises no outcome.
  idle.stop();
  poller.stop();
  EXPECT_TRUE(outcomes.empty());
}

TEST_F(CardSessionPoll, OverlappingAnswersCompleteOnce) {
  start(poller);
  scheduler.runUntilIdle();
  // The requests sent at 0, 1 and 2 are all still open.
  scheduler.advance(Duration(2));
  ASSERT_EQ(service->count(), 3u);

  service->respond(2, withCard("from-third"));  // the newest request answers first
  scheduler.runUntilIdle();
  service->respond(0, withCard("from-first"));
  service->respond(1, withCard("", "EXPIRED"));
  // The later answers, including an expiry, are ignored, and no further tick fires, because the
  // run ended on the first deciding answer.
  scheduler.advance(Duration(3));

  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_EQ(outcomes[0].value(), "from-third");
  EXPECT_EQ(service->count(), 3u);
}

TEST_F(CardSessionPoll, ANewRunNeverSeesTheOldRunsAnswers) {
  std::vector<Outcome> first;
  poller.start("s-old", [&](Outcome o) { first.push_back(std::move(o)); });
  scheduler.runUntilIdle();
  ASSERT_EQ(service->count(), 1u);

  // Starting again on the same poller replaces the s-old run without stopping it first.
  start(poller);  // "s-1"
  scheduler.runUntilIdle();
  ASSERT_EQ(service->count(), 2u);
  EXPECT_EQ(service->sent()[1].url, apiBaseURL() + "/v1/card-onboarding-sessions/s-1");

  // The old run's answer arrives after the restart and reaches neither callback.
  service->respond(0, withCard("old-card"));
  scheduler.runUntilIdle();
  EXPECT_TRUE(first.empty());
  EXPECT_TRUE(outcomes.empty());

  scheduler.advance(Duration(1));  // only the new run ticks
  ASSERT_EQ(service->count(), 3u);
  EXPECT_EQ(service->sent()[2].url, apiBaseURL() + "/v1/card-onboarding-sessions/s-1");
  service->respond(2, withCard("new-card"));
  scheduler.runUntilIdle();
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_EQ(outcomes[0].value(), "new-card");
  EXPECT_TRUE(first.empty());
}

TEST_F(CardSessionPoll, ReleasingTheUseCaseEndsItsPoll) {
  auto owned = std::make_unique<PollCardSessionUseCase>(std::make_shared<CardRepository>(service), scheduler);
  start(*owned);
  scheduler.runUntilIdle();
  // Destroying the use case ends its run: the scripted answer and later ticks produce nothing.
  owned.reset();
  service->respond(0, withCard("c-1"));
  scheduler.advance(Duration(5));
  EXPECT_TRUE(outcomes.empty());
  EXPECT_EQ(service->count(), 1u);
}

TEST_F(CardSessionPoll, ExecuteStartsAtOnceAndKeepsTheOutcomeForALateSubscriber) {
  answerInTurn({kPending, withCard("c-5")});
  // execute starts polling at once and returns a publisher, before anyone subscribes.
  auto publisher = poller.execute("s-1");
  scheduler.advance(Duration(1));
  EXPECT_EQ(service->count(), 2u);  // polled without a subscriber

  std::optional<Outcome> received;
  auto subscription = publisher.subscribe([&](Outcome o) { received = std::move(o); });
  // The stored outcome is delivered during subscribe itself, without any scheduler advance.
  ASSERT_TRUE(received);
  EXPECT_EQ(received->value(), "c-5");

  // A stopped run's publisher never yields.
  auto stopped = poller.execute("s-2");
  // Stopping after execute leaves that run's publisher without an outcome for good.
  poller.stop();
  std::optional<Outcome> never;
  auto second = stopped.subscribe([&](Outcome o) { never = std::move(o); });
  scheduler.advance(Duration(5));
  EXPECT_FALSE(never);
}

// On real threads: the timer and the answers on a background pool, the session on the fake platform.
TEST(CardSessionPollOnTheFakePlatform, OpensASessionAndFindsItsCard) {
  testing::SeededPlatform fake;
  // The seeded world gives the card after one pending poll, so at least two GETs are expected.
  fake.world->access([](sandbox::SeedData& data) { data.cardSessionPollsBeforeCard = 1; });
  auto cards = std::make_shared<CardRepository>(fake.service);
  CreateCardSessionRequest request;
  request.entityMode = "SENDER";
  const auto session = fake.await(CreateCardSessionUseCase(cards).execute(request));
  ASSERT_TRUE(session.hasValue()) << session.error().error.message;

  // Ticks and answers run on two real worker threads, so timing varies and the poll count is only
  // bounded from below.
  platform::BackgroundScheduler pool(2);
  PollCardSessionUseCase poller(cards, pool);
  // awaitResult blocks until the publisher yields. It returns an optional, which is checked before
  // the outcome inside is used.
  const auto outcome = testing::awaitResult(poller.execute(session.value().operation));
  ASSERT_TRUE(outcome);
  ASSERT_TRUE(outcome->hasValue()) << outcome->error().error.message;
  EXPECT_TRUE(outcome->value().starts_with("card-"));

  // The card came with the second poll (a slow answer may have let one more tick out meanwhile).
  std::size_t polls = 0;
  for (const auto& sent : fake.server.requests()) {
    // Skips the POST that created the session, so only status polls are counted.
    if (sent.method != "GET") continue;
    ++polls;
    EXPECT_EQ(sent.target, "/v1/card-onboarding-sessions/" + session.value().operation);
  }
  EXPECT_GE(polls, 2u);
}

}  // namespace
}  // namespace tivaro
