// The demo host's screens' clock, over virtual time: a timer keeps its moment on the clock whatever
// the pace it was set at, so the walk can speed up a wait on a timer the module has already set
// (the rest of a submission's progress course).
#include <gtest/gtest.h>

#include <vector>

#include "clock_speed.hpp"
#include "platform/async/test_scheduler.hpp"

namespace tivaro {
namespace {

using platform::Duration;

class FastForwardSchedulerTest : public ::testing::Test {
 protected:
  // Seconds of the fast clock since the start.
  double clockTime() const { return (clock.now() - start).count(); }

  platform::TestScheduler base;
  demo::FastForwardScheduler clock{base};
  platform::TimePoint start = clock.now();
};

TEST_F(FastForwardSchedulerTest, ATimerSetBeforeASpeedUpComesSoonerAndAtItsMomentOnTheClock) {
  std::vector<double> fired;
  auto once = clock.schedule(Duration(10), [&] { fired.push_back(clockTime()); });
  base.advance(Duration(2));
  clock.setSpeed(4);
  // Eight seconds of the clock left: two of the base.
  base.advance(Duration(1.9));
  EXPECT_TRUE(fired.empty());
  base.advance(Duration(0.1));
  ASSERT_EQ(fired.size(), 1u);
  EXPECT_NEAR(fired[0], 10, 1e-9);

  // Back to real time, a timer set at speed 4 takes its whole delay again.
  auto later = clock.schedule(Duration(4), [&] { fired.push_back(clockTime()); });
  clock.setSpeed(1);
  base.advance(Duration(3.9));
  EXPECT_EQ(fired.size(), 1u);
  base.advance(Duration(0.1));
  EXPECT_EQ(fired.size(), 2u);
}

TEST_F(FastForwardSchedulerTest, ARepeatingTimerKeepsItsIntervalOnTheClockAndACancelledOneNeverRuns) {
  int ticks = 0;
  int cancelledRuns = 0;
  auto repeating = clock.scheduleRepeating(Duration(1), Duration(1), [&] { ++ticks; });
  auto cancelled = clock.schedule(Duration(3), [&] { ++cancelledRuns; });
  base.advance(Duration(2));
  EXPECT_EQ(ticks, 2);
  cancelled.cancel();
  clock.setSpeed(10);
  base.advance(Duration(1));  // ten seconds of the clock
  EXPECT_EQ(ticks, 12);
  repeating.cancel();
  base.advance(Duration(5));
  EXPECT_EQ(ticks, 12);
  EXPECT_EQ(cancelledRuns, 0);
  EXPECT_EQ(base.pendingCount(), 0u);
}

}  // namespace
}  // namespace tivaro
