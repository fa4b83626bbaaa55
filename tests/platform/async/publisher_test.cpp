/*
 * Checks Publisher<Value, Error>: a lazy source whose body runs once per subscription and returns
 * a Cancellable, plus the operators built on it, such as map, flatMap, catchError, zip,
 * collectInCompletionOrder, subscribeOn and receiveOn. TestScheduler supplies virtual time, so
 * delays complete only when the test advances it. Delayed counts how often sources start and are
 * cancelled. Future, unlike Publisher, runs its body once when built and replays its first
 * outcome. The thread tests run one pipeline across a worker pool and a main queue, then on the
 * test scheduler alone.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "platform/async/background_scheduler.hpp"
#include "platform/async/future.hpp"
#include "platform/async/main_queue.hpp"
#include "platform/async/publisher.hpp"
#include "platform/async/test_scheduler.hpp"

namespace tivaro::platform {
namespace {

using IntPublisher = Publisher<int, std::string>;

// What a sink saw, in order: "value:N", "finished" or "failure:E".
struct Recorder {
  std::vector<std::string> events;
  // Both handlers capture this, so the Recorder must outlive the returned subscription. The
  // fixture's member does, since handles are locals of each test.
  Cancellable sink(const IntPublisher& p) {
    return p.sink([this](int v) { events.push_back("value:" + std::to_string(v)); },
                  [this](const Completion<std::string>& c) {
                    events.push_back(c.isFinished() ? "finished" : "failure:" + c.error());
                  });
  }
};

// A publisher that completes `after` on the test scheduler, counting starts and cancellations.
struct Delayed {
  TestScheduler& scheduler;
  int starts = 0;
  int cancels = 0;
  // Each subscription counts a start and schedules its outcome after `after`. The returned
  // Cancellable counts a cancel and drops the timer.
  IntPublisher make(double after, Result<int, std::string> outcome) {
    return IntPublisher(IntPublisher::Body([this, after, outcome](Subscriber<int, std::string> s) {
      ++starts;
      // s and outcome are captured by copy, so the subscriber stays alive until the timer fires.
      auto timer = scheduler.schedule(Duration(after), [s, outcome] { s.complete(outcome); });
      return Cancellable([this, timer = std::move(timer)]() mutable {
        ++cancels;
        timer.cancel();
      });
    }));
  }
  IntPublisher value(double after, int v) { return make(after, Result<int, std::string>::success(v)); }
  IntPublisher failure(double after, std::string e) { return make(after, Result<int, std::string>::failure(e)); }
};

class PublisherTest : public ::testing::Test {
 protected:
  TestScheduler scheduler_;
  // scheduler_ is declared first, so it is built before delayed_ binds a reference to it.
  Delayed delayed_{scheduler_};
  Recorder recorder_;
};

TEST_F(PublisherTest, IsLazyAndRunsOncePerSubscription) {
  int runs = 0;
  // send delivers one value, and the recorded finished shows it also completes. map multiplies by
  // 10, so two subscriptions give 10 and 20.
  auto p = IntPublisher([&](Subscriber<int, std::string> s) { s.send(++runs); }).map([](int v) { return v * 10; });
  EXPECT_EQ(runs, 0);
  auto a = recorder_.sink(p);
  auto b = recorder_.sink(p);
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(recorder_.events, (std::vector<std::string>{"value:10", "finished", "value:20", "finished"}));

  int made = 0;
  // deferred calls its factory once per subscription, never at creation.
  auto d = IntPublisher::deferred([&] { return IntPublisher::just(++made); });
  EXPECT_EQ(made, 0);
  auto c = d.sink({});
  auto e = d.sink({});
  EXPECT_EQ(made, 2);
}

TEST_F(PublisherTest, CancellingBeforeCompletionDeliversNothingAndStopsTheWork) {
  auto sub = recorder_.sink(delayed_.value(1, 5).map([](int v) { return v + 1; }));
  scheduler_.advance(Duration(0.5));
  // Cancelled at 0.5, before the value due at 1. The cancel reaches the source through map, and
  // its timer leaves the scheduler.
  sub.cancel();
  scheduler_.advance(Duration(5));
  EXPECT_TRUE(recorder_.events.empty());
  EXPECT_EQ(delayed_.cancels, 1);
  EXPECT_EQ(scheduler_.pendingCount(), 0u);

  { auto dropped = recorder_.sink(delayed_.value(1, 5)); }
  scheduler_.advance(Duration(5));
  EXPECT_TRUE(recorder_.events.empty());
}

TEST_F(PublisherTest, DeliversOnceAndReleasesHandlersWhenDoneEvenWhileTheHandleIsKept) {
  auto owner = std::make_shared<int>(0);
  std::weak_ptr<int> watch = owner;
  auto sub = delayed_.value(1, 1).sink([owner](int) {});
  owner.reset();
  // Until delivery, the subscription holds the value handler and its captured owner.
  EXPECT_FALSE(watch.expired());
  scheduler_.advance(Duration(1));
  EXPECT_TRUE(watch.expired());  // a finished subscription keeps nothing alive
  EXPECT_EQ(delayed_.cancels, 0);  // finishing is not cancelling
}

TEST_F(PublisherTest, MapFlatMapAndCatchErrorChain) {
  // Positive ids look up id*100 after 1, and other ids fail after 1 with the id in the message.
  auto lookup = [this](int id) {
    return id > 0 ? delayed_.value(1, id * 100) : delayed_.failure(1, "not found " + std::to_string(id));
  };
  auto s1 = recorder_.sink(delayed_.value(1, 2).flatMap(lookup).map([](int v) { return v + 1; }));
  auto s2 = recorder_.sink(delayed_.value(1, -1).flatMap(lookup));
  auto s3 = recorder_.sink(delayed_.failure(1, "offline").flatMap(lookup));
  auto s4 = recorder_.sink(delayed_.value(1, -1).flatMap(lookup).catchError(
      [](const std::string& e) { return IntPublisher::just(static_cast<int>(e.size())); }));
  // At 1, the sources of s1, s2 and s4 give 2, -1 and -1 and start lookups, while s3 fails and is
  // recorded first. At 2 the lookups end in scheduling order: 200+1=201, not found -1, and s4's
  // 12-character error turned into just(12).
  scheduler_.advance(Duration(5));
  EXPECT_EQ(recorder_.events, (std::vector<std::string>{"failure:offline", "value:201", "finished", "failure:not found -1",
                                                        "value:12", "finished"}));
  // Seven starts: two each for s1, s2 and s4, and one for s3.
  EXPECT_EQ(delayed_.starts, 7);  // the failed source never started its lookup

  // catchError may change the failure type.
  std::vector<int> codes;
  auto s5 = IntPublisher::fail("x")
                .catchError([](const std::string& e) { return Publisher<int, int>::fail(static_cast<int>(e.size())); })
                .sink({}, [&](const Completion<int>& c) { codes.push_back(c.error()); });
  // The error "x" has length 1.
  EXPECT_EQ(codes, (std::vector<int>{1}));
}

TEST_F(PublisherTest, ZipWaitsForAllAndYieldsATuple) {
  std::vector<std::tuple<int, std::string, double>> seen;
  auto sub = zip(delayed_.value(2, 1), Publisher<std::string, std::string>::just("b"),
                 Publisher<double, std::string>::just(2.5))
                 .sink([&](std::tuple<int, std::string, double> t) { seen.push_back(t); });
  scheduler_.advance(Duration(1));
  EXPECT_TRUE(seen.empty());
  scheduler_.advance(Duration(1));
  // The tuple comes only once the slowest part, due at 2, has a value, and the just parts are held
  // until then.
  EXPECT_EQ(seen, (std::vector<std::tuple<int, std::string, double>>{{1, "b", 2.5}}));
}

// One row gives when each source completes, whether it fails, the single event expected and how
// many sources get cancelled.
struct ZipFailureCase {
  std::string name;
  double firstAfter, secondAfter;
  bool firstFails, secondFails;
  std::string expected;
  int expectedCancels;
};

class ZipFailure : public PublisherTest, public ::testing::WithParamInterface<ZipFailureCase> {};

TEST_P(ZipFailure, FailsWithTheFirstFailureAndCancelsTheRest) {
  const auto& c = GetParam();
  auto a = c.firstFails ? delayed_.failure(c.firstAfter, "a") : delayed_.value(c.firstAfter, 1);
  auto b = c.secondFails ? delayed_.failure(c.secondAfter, "b") : delayed_.value(c.secondAfter, 2);
  std::vector<std::string> events;
  auto sub = zip(a, b).sink([&](std::tuple<int, int>) { events.push_back("value"); },
                            [&](const Completion<std::string>& done) {
                              events.push_back(done.isFinished() ? "finished" : "failure:" + done.error());
                            });
  scheduler_.advance(Duration(10));
  EXPECT_EQ(events, (std::vector<std::string>{c.expected}));
  EXPECT_EQ(delayed_.cancels, c.expectedCancels);
}

INSTANTIATE_TEST_SUITE_P(Table, ZipFailure,
                         ::testing::Values(ZipFailureCase{"FirstFailsEarly", 1, 3, true, false, "failure:a", 1},
                                           ZipFailureCase{"SecondFailsEarly", 3, 1, false, true, "failure:b", 1},
                                           ZipFailureCase{"BothFailEarlierWins", 2, 1, true, true, "failure:b", 1},
                                           ZipFailureCase{"FailsAfterTheOtherValue", 1, 2, false, true, "failure:b", 0}),
                         [](const auto& info) { return info.param.name; });

TEST_F(PublisherTest, ZipNeverStartsTheRestAfterAnImmediateFailure) {
  int started = 0;
  auto counting = IntPublisher([&](Subscriber<int, std::string> s) { s.send(++started); });
  std::string failure;
  // The first source fails as soon as it is subscribed, so the second is never subscribed.
  auto sub = zip(IntPublisher::fail("now"), counting).sink({}, [&](const auto& c) { failure = c.error(); });
  EXPECT_EQ(failure, "now");
  EXPECT_EQ(started, 0);
}

TEST_F(PublisherTest, ZipAllKeepsListOrderCollectKeepsCompletionOrder) {
  // Values 1, 2 and 3 complete at 3, 1 and 2, and each sink below starts every source anew.
  std::vector<IntPublisher> list{delayed_.value(3, 1), delayed_.value(1, 2), delayed_.value(2, 3)};
  std::vector<std::vector<int>> zipped, collected, empty;
  auto a = zipAll(list).sink([&](std::vector<int> v) { zipped.push_back(v); });
  auto b = collectInCompletionOrder(list).sink([&](std::vector<int> v) { collected.push_back(v); });
  auto c = zipAll(std::vector<IntPublisher>{}).sink([&](std::vector<int> v) { empty.push_back(v); });
  // An empty list emits one empty vector at once, before any time passes.
  EXPECT_EQ(empty, (std::vector<std::vector<int>>{{}}));
  scheduler_.advance(Duration(5));
  EXPECT_EQ(zipped, (std::vector<std::vector<int>>{{1, 2, 3}}));
  // zipAll keeps list order, while collect orders by completion: 2 at 1, 3 at 2, then 1 at 3.
  EXPECT_EQ(collected, (std::vector<std::vector<int>>{{2, 3, 1}}));
}

TEST_F(PublisherTest, CollectInCompletionOrderWithPerItemFailuresTurnedIntoValues) {
  std::vector<IntPublisher> list{delayed_.value(2, 1), delayed_.failure(1, "bad"), delayed_.value(3, 3)};
  // Each source's failure becomes -1, so the collect never fails: -1 at 1, 1 at 2, 3 at 3.
  for (auto& p : list) p = p.catchError([](const std::string&) { return IntPublisher::just(-1); });
  std::vector<int> seen;
  auto sub = collectInCompletionOrder(list).sink([&](std::vector<int> v) { seen = v; });
  scheduler_.advance(Duration(5));
  EXPECT_EQ(seen, (std::vector<int>{-1, 1, 3}));

  Recorder failing;
  auto failed = failing.sink(collectInCompletionOrder(std::vector<IntPublisher>{delayed_.value(2, 1), delayed_.failure(1, "bad")})
                                 .map([](const std::vector<int>& v) { return static_cast<int>(v.size()); }));
  scheduler_.advance(Duration(5));
  // Without per-item recovery, one failure fails the whole collect: map never runs and no finished
  // follows.
  EXPECT_EQ(failing.events, (std::vector<std::string>{"failure:bad"}));
}

TEST_F(PublisherTest, FutureRunsOnceAtCreationAndReplaysItsFirstOutcome) {
  int runs = 0;
  std::optional<Promise<int, std::string>> promise;
  // The promise is copied out so the test can resolve it later.
  Future<int, std::string> future([&](Promise<int, std::string> p) {
    ++runs;
    promise = p;
  });
  EXPECT_EQ(runs, 1);  // no subscriber needed
  auto early = recorder_.sink(future);
  auto mapped = recorder_.sink(future.map([](int v) { return v * 2; }));
  // Subscribers before resolution wait, and map subscribes to the future without running its body
  // again.
  EXPECT_TRUE(recorder_.events.empty());
  EXPECT_FALSE(future.isResolved());
  promise->succeed(21);
  promise->fail("ignored: only the first outcome counts");
  // A subscriber after resolution gets the stored value at once.
  auto late = recorder_.sink(future);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(recorder_.events,
            (std::vector<std::string>{"value:21", "finished", "value:42", "finished", "value:21", "finished"}));
}

TEST_F(PublisherTest, FutureSubscriberThatCancelledGetsNothing) {
  std::optional<Promise<int, std::string>> promise;
  Future<int, std::string> future([&](Promise<int, std::string> p) { promise = p; });
  auto sub = recorder_.sink(future);
  sub.cancel();
  promise->fail("late");
  // The cancelled subscriber hears nothing, not even the failure.
  EXPECT_TRUE(recorder_.events.empty());
}

// The pipeline the view models use: work on the background scheduler, results on the main one.
IntPublisher pipeline(std::function<void()> onWork, Scheduler& io, Scheduler& main) {
  // deferred runs onWork at subscription, which subscribeOn moves to io. map makes 7*6=42, and
  // receiveOn delivers the value and completion through main.
  return IntPublisher::deferred([onWork] {
           onWork();
           return IntPublisher::just(7);
         })
      .map([](int v) { return v * 6; })
      .subscribeOn(io)
      .receiveOn(main);
}

TEST(PublisherThreads, SubscribeOnAndReceiveOnHopBetweenRealThreads) {
  std::promise<std::thread::id> workThread;
  BackgroundScheduler io(2);
  MainQueue queue;
  // MainScheduler hands its tasks to queue, which this thread runs.
  MainScheduler main(queue);
  std::vector<int> seen;
  bool deliveredOnQueue = false;
  auto sub = pipeline([&] { workThread.set_value(std::this_thread::get_id()); }, io, main)
                 .sink(
                     [&](int v) {
                       seen.push_back(v);
                       deliveredOnQueue = queue.isQueueThread();
                     },
                     [&](const Completion<std::string>&) { queue.stop(); });
  auto watchdog = queue.schedule(Duration(20), [&] { queue.stop(); });
  queue.run();
  EXPECT_EQ(seen, (std::vector<int>{42}));
  EXPECT_TRUE(deliveredOnQueue);
  auto work = workThread.get_future();
  ASSERT_EQ(work.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  // The work ran on a pool thread, not on the test thread.
  EXPECT_NE(work.get(), std::this_thread::get_id());
}

TEST(PublisherThreads, CancelOnTheMainThreadDropsAResultAlreadyOnItsWay) {
  std::promise<void> workDone;
  BackgroundScheduler io(1);
  MainQueue queue;
  MainScheduler main(queue);
  std::atomic<int> delivered{0};
  auto sub = pipeline([] {}, io, main).sink([&](int) { ++delivered; }, [&](const auto&) { ++delivered; });
  // The single worker runs tasks in order: once the probe has run, the pipeline's result has been
  // posted to the main queue. Cancel before the queue runs it.
  auto probe = IntPublisher::just(0).subscribeOn(io).sink([&](int) { workDone.set_value(); });
  ASSERT_EQ(workDone.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
  // The pipeline's delivery is the one task waiting on the queue.
  ASSERT_EQ(queue.pendingCount(), 1u);
  sub.cancel();
  queue.runUntilIdle();
  // delivered counts values and completions alike, and neither arrived.
  EXPECT_EQ(delivered, 0);
}

TEST(PublisherThreads, TheSamePipelineRunsDeterministicallyOnTheTestScheduler) {
  TestScheduler scheduler;
  std::vector<std::string> log;
  auto sub = pipeline([&] { log.push_back("work"); }, scheduler, scheduler)
                 .sink([&](int v) { log.push_back("value:" + std::to_string(v)); });
  // Logged before work, because subscribeOn schedules the subscription instead of running it
  // inline.
  log.push_back("subscribed");
  scheduler.runUntilIdle();
  EXPECT_EQ(log, (std::vector<std::string>{"subscribed", "work", "value:42"}));

  log.clear();
  auto cancelled = pipeline([&] { log.push_back("work"); }, scheduler, scheduler).sink([&](int) { log.push_back("value"); });
  cancelled.cancel();
  scheduler.runUntilIdle();
  EXPECT_TRUE(log.empty());  // cancelled before subscribeOn's task ran: the work never starts
}

}  // namespace
}  // namespace tivaro::platform
