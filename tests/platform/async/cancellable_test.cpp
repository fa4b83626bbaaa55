/*
 * Checks that a Cancellable runs its action at most once, on cancel or on destruction. Moving
 * hands the action over, assignment cancels the replaced action, and release disarms the handle. A
 * CancellableBag cancels everything it holds on destruction or on cancelAll, including work added
 * while cancelAll runs.
 */
#include <gtest/gtest.h>

#include "platform/async/cancellable.hpp"

namespace tivaro::platform {

TEST(Cancellable, ActionRunsOnceWhetherCancelledOrDropped) {
  int runs = 0;
  {
    Cancellable c([&] { ++runs; });
    EXPECT_TRUE(c.isActive());
    c.cancel();
    // A second cancel does nothing.
    c.cancel();
    EXPECT_FALSE(c.isActive());
  }
  EXPECT_EQ(runs, 1);
  { Cancellable dropped([&] { ++runs; }); }
  EXPECT_EQ(runs, 2);
}

TEST(Cancellable, MoveTransfersOwnershipAndAssignmentReplacesTheOldWork) {
  int first = 0, second = 0;
  Cancellable timer([&] { ++first; });
  Cancellable moved = std::move(timer);
  EXPECT_EQ(first, 0);  // a moved-from handle cancels nothing
  moved = Cancellable([&] { ++second; });
  EXPECT_EQ(first, 1);  // replacing cancels what was there
  EXPECT_EQ(second, 0);
  // release deactivates the handle without running its action.
  moved.release();
  EXPECT_FALSE(moved.isActive());
  EXPECT_EQ(second, 0);
}

TEST(CancellableBag, CancelsEverythingItHoldsWhenDestroyed) {
  int runs = 0;
  {
    CancellableBag bag;
    bag.add(Cancellable([&] { ++runs; }));
    Cancellable([&] { ++runs; }).store(bag);
    bag += Cancellable([&] { ++runs; });
    EXPECT_EQ(bag.size(), 3u);
    EXPECT_EQ(runs, 0);
  }
  EXPECT_EQ(runs, 3);
}

TEST(CancellableBag, CancelAllToleratesActionsThatTouchTheBag) {
  CancellableBag bag;
  int runs = 0;
  bag.add(Cancellable([&] {
    ++runs;
    bag.add(Cancellable([&] { ++runs; }));  // added during cancelAll: kept, cancelled later
  }));
  // cancelAll runs only what the bag held when it began, and the handle added by the action stays
  // until the next call.
  bag.cancelAll();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(bag.size(), 1u);
  bag.cancelAll();
  EXPECT_EQ(runs, 2);
  EXPECT_TRUE(bag.empty());
}

}  // namespace tivaro::platform
