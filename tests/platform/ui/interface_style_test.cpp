/*
 * Tests the process-wide interface style: the current value, observers that hear each change while
 * their observation lives, and ScopedInterfaceStyle, which sets a style and puts the earlier one
 * back at scope exit. Each test starts in such a scope, so it leaves the style as it found it.
 */
#include "platform/ui/interface_style.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace tivaro::platform {
namespace {

TEST(InterfaceStyle, ObserversHearChangesOnlyWhileObserving) {
  ScopedInterfaceStyle start(InterfaceStyle::light);
  std::vector<InterfaceStyle> heard;
  {
    auto observation = observeInterfaceStyle([&](InterfaceStyle s) { heard.push_back(s); });
    setCurrentInterfaceStyle(InterfaceStyle::dark);
    // Setting the style it already has calls no observer.
    setCurrentInterfaceStyle(InterfaceStyle::dark);  // no change, no call
    setCurrentInterfaceStyle(InterfaceStyle::unspecified);
    EXPECT_EQ(currentInterfaceStyle(), InterfaceStyle::unspecified);
  }
  // The observation was destroyed at the end of the block, so this change is not heard.
  setCurrentInterfaceStyle(InterfaceStyle::light);
  EXPECT_EQ(heard, (std::vector<InterfaceStyle>{InterfaceStyle::dark, InterfaceStyle::unspecified}));
}

TEST(InterfaceStyle, ScopedStyleRestoresThePreviousOne) {
  const InterfaceStyle before = currentInterfaceStyle();
  {
    ScopedInterfaceStyle dark(InterfaceStyle::dark);
    EXPECT_EQ(currentInterfaceStyle(), InterfaceStyle::dark);
  }
  EXPECT_EQ(currentInterfaceStyle(), before);
}

TEST(InterfaceStyle, AnObserverMayStopObservingFromItsOwnCall) {
  ScopedInterfaceStyle start(InterfaceStyle::light);
  int calls = 0;
  InterfaceStyleObservation observation;
  observation = observeInterfaceStyle([&](InterfaceStyle) {
    ++calls;
    // Cancelling from inside its own call is allowed, and the next change is not delivered.
    observation.cancel();
  });
  setCurrentInterfaceStyle(InterfaceStyle::dark);
  setCurrentInterfaceStyle(InterfaceStyle::light);
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace tivaro::platform
