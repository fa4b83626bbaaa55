/*
 * Exercises the run loop and schedulers. MainQueue runs posted tasks in order on the thread that
 * drives it through runOnce, runUntilIdle or run-until-stop, and fires one-shot and repeating
 * timers against a real or manual clock. BackgroundScheduler runs tasks on worker threads, and
 * ImmediateScheduler runs everything inline. Both the queue and the pool must allow destruction
 * right after handed-over work finished. Tests with real threads arm a watchdog timer, so a lost
 * task ends the run instead of hanging.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <future>
#include <thread>
#include <utility>
#include <vector>

#include "platform/async/background_scheduler.hpp"
#include "platform/async/immediate_scheduler.hpp"
#include "platform/async/main_queue.hpp"

namespace tivaro::platform {
namespace {

TEST(MainQueue, RunsPostedTasksInFifoOrderIncludingOnesPostedByTasks) {
  MainQueue queue;
  std::vector<int> order;
  queue.post([&] {
    order.push_back(1);
    queue.post([&] { order.push_back(4); });
  });
  queue.post([&] { order.push_back(2); });
  queue.post([&] { order.push_back(3); });
  EXPECT_TRUE(order.empty());
  // runOnce runs exactly one task, leaving 2 and 3 queued and 4 newly posted.
  EXPECT_TRUE(queue.runOnce());
  EXPECT_EQ(order, (std::vector<int>{1}));
  // runUntilIdle also runs tasks posted while it runs, and returns how many it ran: 2, 3 and 4.
  EXPECT_EQ(queue.runUntilIdle(), 3u);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
  // With nothing queued, runOnce returns false.
  EXPECT_FALSE(queue.runOnce());
}

TEST(MainQueue, CrossThreadPostsAllArriveInEachThreadsOrderOnTheQueueThread) {
  MainQueue queue;
  constexpr int kThreads = 4, kPerThread = 500;
  std::vector<std::vector<int>> seen(kThreads);
  std::atomic<bool> offQueueThread{false};
  // received is a plain int because only tasks on the queue thread touch it, which offQueueThread
  // checks.
  int received = 0;
  std::vector<std::thread> posters;
  for (int t = 0; t < kThreads; ++t) {
    posters.emplace_back([&, t] {
      for (int i = 0; i < kPerThread; ++i) {
        queue.post([&, t, i] {
          if (!queue.isQueueThread()) offQueueThread = true;
          seen[t].push_back(i);
          // The last of the 4 × 500 = 2000 posts ends run().
          if (++received == kThreads * kPerThread) queue.stop();
        });
      }
    });
  }
  // Bounded: a lost post would otherwise hang the test.
  auto watchdog = queue.schedule(Duration(20), [&] { queue.stop(); });
  queue.run();
  for (auto& p : posters) p.join();
  EXPECT_EQ(received, kThreads * kPerThread);
  EXPECT_FALSE(offQueueThread);
  for (auto& s : seen) {
    ASSERT_EQ(s.size(), static_cast<size_t>(kPerThread));
    // Each thread's posts stay in order, though posts from different threads may interleave.
    EXPECT_TRUE(std::is_sorted(s.begin(), s.end()));
  }
}

TEST(MainQueue, StopFromAnotherThreadEndsRun) {
  MainQueue queue;
  std::atomic<bool> ran{false};
  std::thread other([&] {
    queue.post([&] { ran = true; });
    queue.stop();
  });
  // This watchdog fails the test if run() keeps going after a stop from another thread.
  auto watchdog = queue.schedule(Duration(20), [&] { ADD_FAILURE() << "run() did not stop"; queue.stop(); });
  queue.run();
  other.join();
  // The stop may arrive before the post is run; either way run() returned and the task is not lost.
  queue.runUntilIdle();
  EXPECT_TRUE(ran);
}

TEST(MainQueue, RepeatingTimerSkipsTicksTheLoopWasTooBusyForAndKeepsItsGrid) {
  auto clock = std::make_shared<ManualClock>();
  MainQueue queue(clock);
  std::vector<double> fired;
  // The ManualClock starts at zero. The timer is first due at 1 and then every 1, and records the
  // clock reading each time it fires.
  auto timer = queue.scheduleRepeating(Duration(1), Duration(1), [&] { fired.push_back(queue.now().time_since_epoch().count()); });
  clock->advance(Duration(5.5));  // the loop was blocked through five ticks
  // Ticks 1 to 5 are all past due, yet only one fires, at 5.5.
  queue.runUntilIdle();
  clock->set(TimePoint(Duration(5.9)));
  // The next tick stays on the grid at 6 rather than 6.5, so 5.9 fires nothing.
  queue.runUntilIdle();
  clock->set(TimePoint(Duration(6)));
  queue.runUntilIdle();
  EXPECT_EQ(fired, (std::vector<double>{5.5, 6}));
}

TEST(MainQueue, RealTimeTimerFiresWhileRunning) {
  MainQueue queue;
  TimePoint firedAt{};
  const auto start = queue.now();
  auto timer = queue.schedule(Duration(0.02), [&] {
    firedAt = queue.now();
    queue.stop();
  });
  auto watchdog = queue.schedule(Duration(20), [&] { queue.stop(); });
  queue.run();
  // The timer fires no earlier than its delay, measured on the queue's own clock.
  EXPECT_GE((firedAt - start).count(), 0.02);
}

TEST(MainQueue, ProcessWideQueueAndMainThread) {
  EXPECT_EQ(&mainQueue(), &mainQueue());
  mainQueue().runUntilIdle();  // this thread drives it now
  // The thread that last drove the process-wide queue counts as main, and another thread does not.
  EXPECT_TRUE(isMainThread());
  auto other = std::async(std::launch::async, [] { return isMainThread(); });
  EXPECT_FALSE(other.get());
  bool ran = false;
  // mainScheduler posts onto the process-wide queue, so the task waits for the next run.
  mainScheduler().schedule([&] { ran = true; });
  mainQueue().runUntilIdle();
  EXPECT_TRUE(ran);
}

TEST(BackgroundScheduler, RunsTasksOnItsWorkersAndDropsCancelledOnes) {
  // Declared before the pool: the pool joins its workers before these go away.
  std::promise<bool> onWorker;
  std::promise<void> ticked;
  std::atomic<int> ticks{0}, farRuns{0};
  BackgroundScheduler pool(2);

  // The task reports from the worker thread, and the test thread itself is not a worker.
  pool.schedule([&] { onWorker.set_value(pool.isWorkerThread()); });
  auto result = onWorker.get_future();
  ASSERT_EQ(result.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  EXPECT_TRUE(result.get());
  EXPECT_FALSE(pool.isWorkerThread());

  // A far-off task cancelled at once never runs, which is checked at the end.
  auto far = pool.schedule(Duration(3600), [&] { ++farRuns; });
  far.cancel();
  auto repeating = pool.scheduleRepeating(Duration(0), Duration(0.001), [&] {
    // Only the third tick sets the promise, so later ticks cannot set it twice.
    if (++ticks == 3) ticked.set_value();
  });
  ASSERT_EQ(ticked.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
  // Cancelling ends the repeating work before the pool's destructor joins its workers.
  repeating.cancel();
  EXPECT_EQ(farRuns, 0);
}

// A queue or pool may go as soon as the work another thread handed it has run (a queue, as soon as
// run() returned), though the handing thread's call may not have returned yet: it must be done
// with the receiver by then. ThreadSanitizer reports such a late touch; the rounds give the
// schedules where the handing thread is slow their chance.
constexpr int kHandOverRounds = 200;

TEST(BackgroundScheduler, MayBeDestroyedOnceTheTaskAnotherThreadHandedItHasRun) {
  using HandOver = void (*)(BackgroundScheduler&, std::function<void()>, Cancellable&);
  // Each entry hands a task over from another thread, and the second keeps its timer handle in
  // timer.
  const std::pair<const char*, HandOver> handOvers[] = {
      {"schedule", [](BackgroundScheduler& pool, std::function<void()> task, Cancellable&) {
         pool.schedule(std::move(task));
       }},
      {"schedule after", [](BackgroundScheduler& pool, std::function<void()> task, Cancellable& timer) {
         timer = pool.schedule(Duration(0), std::move(task));
       }},
  };
  for (const auto& [name, handOver] : handOvers) {
    SCOPED_TRACE(name);
    for (int round = 0; round < kHandOverRounds; ++round) {
      std::promise<void> ran;
      Cancellable timer;
      auto pool = std::make_unique<BackgroundScheduler>(1);
      // Structured bindings can't be captured by a lambda before C++20, so handOver is copied into
      // an init-capture.
      std::thread poster([&, handOver = handOver] { handOver(*pool, [&] { ran.set_value(); }, timer); });
      const auto status = ran.get_future().wait_for(std::chrono::seconds(10));
      // The pool goes while the poster may still be inside its call, which is the case under test.
      pool.reset();
      poster.join();
      // Asserted only after the join, since an ASSERT returns at once and destroying a joinable
      // std::thread calls std::terminate.
      ASSERT_EQ(status, std::future_status::ready);
    }
  }
}

TEST(MainQueue, MayBeDestroyedOnceRunReturnsWhileTheThreadThatEndedItReturns) {
  using HandOver = void (*)(MainQueue&, Cancellable&);
  // Three ways another thread ends run(): a posted stop, a zero-delay timer that stops, and stop
  // itself.
  const std::pair<const char*, HandOver> handOvers[] = {
      {"post", [](MainQueue& queue, Cancellable&) { queue.post([&queue] { queue.stop(); }); }},
      {"schedule", [](MainQueue& queue, Cancellable& timer) {
         timer = queue.schedule(Duration(0), [&queue] { queue.stop(); });
       }},
      {"stop", [](MainQueue& queue, Cancellable&) { queue.stop(); }},
  };
  for (const auto& [name, handOver] : handOvers) {
    SCOPED_TRACE(name);
    for (int round = 0; round < kHandOverRounds; ++round) {
      Cancellable timer;
      auto queue = std::make_unique<MainQueue>();
      auto watchdog = queue->schedule(Duration(20), [&] { ADD_FAILURE() << "run() did not stop"; queue->stop(); });
      std::thread other([&, handOver = handOver] { handOver(*queue, timer); });
      queue->run();
      // Cancelled while the queue exists. Otherwise watchdog's destructor would cancel it only
      // after the reset below.
      watchdog.cancel();
      // Destroyed while the other thread may still be returning from its call.
      queue.reset();
      other.join();
    }
  }
}

TEST(ImmediateScheduler, RunsEverythingInlineOnce) {
  int runs = 0;
  immediateScheduler().schedule([&] { ++runs; });
  auto delayed = immediateScheduler().schedule(Duration(5), [&] { ++runs; });
  auto repeating = immediateScheduler().scheduleRepeating(Duration(0), Duration(1), [&] { ++runs; });
  // All three ran inline before their calls returned: the delay was not waited for, and the
  // repeating task ran once.
  EXPECT_EQ(runs, 3);
}

}  // namespace
}  // namespace tivaro::platform
