/*
 * Checks that a PrintCapture records each print() line verbatim while it exists, that an inner
 * capture takes lines from an outer one only while it lives, and that fatalStop prints its message
 * before the process dies.
 */
#include <gtest/gtest.h>

#include "platform/data/print.hpp"

namespace tivaro::platform {

TEST(Print, CaptureSeesExactLinesAndReleasesTheSink) {
  {
    PrintCapture capture;
    print("Error on EVENT LOGGING: x");
    print("second");
    EXPECT_EQ(capture.lines(), (std::vector<std::string>{"Error on EVENT LOGGING: x", "second"}));
  }
  // A capture made after the first one is gone starts empty.
  PrintCapture later;
  EXPECT_TRUE(later.lines().empty());
}

TEST(Print, CapturesNestAndPassLinesThroughWhole) {
  PrintCapture outer;
  print("before");
  {
    PrintCapture inner;
    print(std::string_view("with\0nul", 8));
    EXPECT_EQ(inner.lines(), (std::vector<std::string>{std::string("with\0nul", 8)}));
  }
  print("after");
  EXPECT_EQ(outer.lines(), (std::vector<std::string>{"before", "after"}));
}

TEST(PrintDeathTest, FatalStopPrintsThenTerminates) {
  EXPECT_DEATH(fatalStop("Make sure InjectSettings.resolver is set!"), "Make sure InjectSettings.resolver is set!");
}

}  // namespace tivaro::platform
