/*
 * Checks TimerManager on a manual test scheduler. start(seconds) schedules a single alert one
 * minute before the end, so start(100) raises showTimeoutAlert at 40 s. A restart cancels the
 * earlier deadline, and alert flags already raised stay as they are. A deadline already past fires
 * on the scheduler's next zero advance, and the pending timer keeps its manager alive until it
 * fires.
 */
#include "flow/timer_manager.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "platform/async/test_scheduler.hpp"

namespace tivaro {
namespace {

using platform::Duration;

class TimerManagerTest : public ::testing::Test {
 protected:
  platform::TestScheduler scheduler;
  // Held by shared_ptr so the last test can drop the only outside owner and watch a weak
  // reference.
  std::shared_ptr<TimerManager> timer = std::make_shared<TimerManager>(scheduler);
};

TEST_F(TimerManagerTest, FiresOneMinuteBeforeTheEndOfTheSession) {
  timer->start(100);
  EXPECT_TRUE(timer->isCounting());
  scheduler.advance(Duration(39.9));
  EXPECT_FALSE(timer->showTimeoutAlert.get());
  scheduler.advance(Duration(0.1));
  EXPECT_TRUE(timer->showTimeoutAlert.get());
  EXPECT_FALSE(timer->showExpiredAlert.get());
  EXPECT_FALSE(timer->isCounting());  // one shot
}

TEST_F(TimerManagerTest, ARestartReplacesTheDeadline) {
  timer->start(100);
  scheduler.advance(Duration(30));
  timer->start(100);
  scheduler.advance(Duration(39.9));  // the first deadline (40 s) has passed unseen
  EXPECT_FALSE(timer->showTimeoutAlert.get());
  scheduler.advance(Duration(0.1));
  EXPECT_TRUE(timer->showTimeoutAlert.get());
  // Nothing is left pending, so the first deadline was cancelled, not merely ignored.
  EXPECT_EQ(scheduler.pendingCount(), 0u);
}

TEST_F(TimerManagerTest, LeavesShownAlertsAloneAndFiresAtOnceForAPastDeadline) {
  timer->showTimeoutAlert = true;
  timer->showExpiredAlert = true;
  // Thirty seconds puts the deadline 30 s in the past.
  timer->start(30);  // already within the last minute
  EXPECT_TRUE(timer->showTimeoutAlert.get());
  EXPECT_TRUE(timer->showExpiredAlert.get());
  timer->showTimeoutAlert = false;
  // The past deadline fires on the scheduler, not inside start: the flag cleared after start is
  // raised again only here.
  scheduler.advance(Duration::zero());
  EXPECT_TRUE(timer->showTimeoutAlert.get());
}

TEST_F(TimerManagerTest, APendingTimerKeepsItsManager) {
  std::weak_ptr<TimerManager> weak = timer;
  // Sixty-one seconds leaves one second before the alert.
  timer->start(61);
  timer.reset();
  ASSERT_FALSE(weak.expired());
  scheduler.advance(Duration(1));
  EXPECT_TRUE(weak.expired());  // released once it has fired
}

}  // namespace
}  // namespace tivaro
