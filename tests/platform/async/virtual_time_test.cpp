// Timer behaviour shared by the two virtual-time drivers: the TestScheduler, and the main queue on
// a ManualClock driven by runUntilIdle().
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/async/main_queue.hpp"
#include "platform/async/test_scheduler.hpp"

namespace tivaro::platform {
namespace {

// Hides which virtual-time implementation backs a test: each driver exposes a Scheduler and a way
// to move its clock forward while running what falls due.
struct Driver {
  virtual ~Driver() = default;
  virtual Scheduler& scheduler() = 0;
  virtual void advance(Duration by) = 0;
};

// TestScheduler's own advance moves its clock and runs the tasks due within the step.
struct TestSchedulerDriver : Driver {
  TestScheduler test;
  Scheduler& scheduler() override { return test; }
  void advance(Duration by) override { test.advance(by); }
};

// The MainQueue reads time from the shared ManualClock, and MainScheduler schedules onto that
// queue. Members are built in declaration order, so clock and queue exist before main refers to
// them.
struct MainQueueDriver : Driver {
  std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
  MainQueue queue{clock};
  MainScheduler main{queue};
  Scheduler& scheduler() override { return main; }
  // Moves in one-second steps so a repeating timer sees every tick, as a running loop would.
  void advance(Duration by) override {
    // Drains work that is already due before time moves, so tasks posted for now are not seen as
    // running later. Trace for by = 2.5: two one-second steps, each followed by a drain, then the
    // 0.5 remainder and a final drain.
    queue.runUntilIdle();
    for (; by >= Duration(1.0); by -= Duration(1.0)) {
      clock->advance(Duration(1.0));
      queue.runUntilIdle();
    }
    clock->advance(by);
    queue.runUntilIdle();
  }
};

// The parameter names the driver; any name other than "TestScheduler" selects the main queue on a
// ManualClock.
class VirtualTime : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    if (GetParam() == "TestScheduler") {
      driver_ = std::make_unique<TestSchedulerDriver>();
    } else {
      driver_ = std::make_unique<MainQueueDriver>();
    }
  }
  Scheduler& scheduler() { return driver_->scheduler(); }
  void advance(double seconds) { driver_->advance(Duration(seconds)); }
  // Reads virtual time since the clock's epoch as a double count of seconds.
  double elapsed() const { return driver_->scheduler().now().time_since_epoch().count(); }

  std::unique_ptr<Driver> driver_;
  std::vector<std::string> log_;
};

// Deadlines 3, 1, 2 and 1 are scheduled out of order. They fire by deadline, and the two
// one-second timers fire in the order they were scheduled.
TEST_P(VirtualTime, TimersFireInDeadlineOrderAndFifoAmongEqualDeadlines) {
  auto c3 = scheduler().schedule(Duration(3), [&] { log_.push_back("3"); });
  auto c1a = scheduler().schedule(Duration(1), [&] { log_.push_back("1a"); });
  auto c2 = scheduler().schedule(Duration(2), [&] { log_.push_back("2"); });
  auto c1b = scheduler().schedule(Duration(1), [&] { log_.push_back("1b"); });
  advance(0.5);
  EXPECT_TRUE(log_.empty());
  advance(5);
  EXPECT_EQ(log_, (std::vector<std::string>{"1a", "1b", "2", "3"}));
}

// A timer never fires once it is cancelled, once its handle is destroyed (the block's "dropped"),
// or once its Cancellable is overwritten by assignment. The assignment cancels "old" before its
// deadline at 2.
TEST_P(VirtualTime, CancelledAndReplacedTimersNeverFire) {
  auto cancelled = scheduler().schedule(Duration(1), [&] { log_.push_back("cancelled"); });
  cancelled.cancel();
  { auto dropped = scheduler().schedule(Duration(1), [&] { log_.push_back("dropped"); }); }
  Cancellable timer = scheduler().schedule(Duration(2), [&] { log_.push_back("old"); });
  timer = scheduler().schedule(Duration(3), [&] { log_.push_back("new"); });
  advance(10);
  EXPECT_EQ(log_, (std::vector<std::string>{"new"}));
}

// After advance(5), a deadline of -30 and one of 0 are both already due. They run in scheduling
// order, together with a plain posted task, all within advance(0).
TEST_P(VirtualTime, PastOrZeroDeadlineFiresAtOnce) {
  advance(5);
  auto past = scheduler().schedule(Duration(-30), [&] { log_.push_back("past"); });
  auto zero = scheduler().schedule(Duration(0), [&] { log_.push_back("zero"); });
  scheduler().schedule([&] { log_.push_back("posted"); });
  advance(0);
  EXPECT_EQ(log_, (std::vector<std::string>{"past", "zero", "posted"}));
}

// Trace: a has no delay and a one-second interval, giving 0 on advance(0) and 1 to 4 on
// advance(4). b first fires at 2 and then every 2 seconds, giving 2 and 4. Once a is cancelled,
// advance(2) moves the clock to 6, and only b fires there.
TEST_P(VirtualTime, RepeatingTimerFiresAtOnceOrAfterDelayThenOnItsIntervalUntilCancelled) {
  std::vector<double> immediate, delayed;
  auto a = scheduler().scheduleRepeating(Duration(0), Duration(1), [&] { immediate.push_back(elapsed()); });
  auto b = scheduler().scheduleRepeating(Duration(2), Duration(2), [&] { delayed.push_back(elapsed()); });
  advance(0);
  EXPECT_EQ(immediate, (std::vector<double>{0}));
  advance(4);
  EXPECT_EQ(immediate, (std::vector<double>{0, 1, 2, 3, 4}));
  EXPECT_EQ(delayed, (std::vector<double>{2, 4}));
  a.cancel();
  advance(2);
  EXPECT_EQ(immediate.size(), 5u);
  EXPECT_EQ(delayed, (std::vector<double>{2, 4, 6}));
}

// The callback cancels its own timer through a Cancellable captured by reference. The third tick,
// at 3 seconds, stops it, so advancing 10 seconds gives exactly 3 ticks.
TEST_P(VirtualTime, RepeatingTaskCanCancelItself) {
  int ticks = 0;
  Cancellable countdown;
  countdown = scheduler().scheduleRepeating(Duration(1), Duration(1), [&] {
    if (++ticks == 3) countdown.cancel();
  });
  advance(10);
  EXPECT_EQ(ticks, 3);
}

INSTANTIATE_TEST_SUITE_P(Drivers, VirtualTime, ::testing::Values("TestScheduler", "MainQueueOnManualClock"),
                         [](const auto& info) { return info.param; });

// Tasks scheduled from inside a running task join the same advance. The zero-delay hop runs at 1,
// right after outer, and inner, due at 1 + 2 = 3, still runs within the window that ends at 3,
// after late at 2.5. Each task reads the clock at its own deadline, and the advance ends with the
// clock at its target and no tasks left.
TEST(TestScheduler, TasksScheduledWhileAdvancingRunInsideTheWindowAtTheirOwnTime) {
  TestScheduler s;
  std::vector<std::pair<std::string, double>> log;
  auto at = [&] { return s.now().time_since_epoch().count(); };
  Cancellable inner;
  auto outer = s.schedule(Duration(1), [&] {
    log.emplace_back("outer", at());
    inner = s.schedule(Duration(2), [&] { log.emplace_back("inner", at()); });
    s.schedule([&] { log.emplace_back("hop", at()); });
  });
  auto late = s.schedule(Duration(2.5), [&] { log.emplace_back("late", at()); });
  s.advance(Duration(3));
  EXPECT_EQ(log, (std::vector<std::pair<std::string, double>>{{"outer", 1}, {"hop", 1}, {"late", 2.5}, {"inner", 3}}));
  EXPECT_EQ(at(), 3);
  EXPECT_EQ(s.pendingCount(), 0u);
}

// Scheduling runs nothing by itself. runUntilIdle runs only the task due now and leaves the
// one-second timer pending. The handle that outlives the scheduler can still be cancelled.
TEST(TestScheduler, NothingRunsUntilAskedAndHandlesOutliveTheScheduler) {
  Cancellable survivor;
  int runs = 0;
  {
    TestScheduler s;
    s.schedule([&] { ++runs; });
    survivor = s.schedule(Duration(1), [&] { ++runs; });
    EXPECT_EQ(runs, 0);
    s.runUntilIdle();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(s.pendingCount(), 1u);
  }
  survivor.cancel();  // the scheduler is gone: cancelling is a safe no-op
  EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace tivaro::platform
