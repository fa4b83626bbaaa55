#pragma once
// TestHost: a ViewHost on a TestScheduler with recording platform services, in one line. Every
// screen test starts with it and drives the screen as a person would; time moves only when the
// test advances it:
//
//   TestHost host;
//   auto vm = std::make_shared<GreetingViewModel>(host.scheduler());
//   host.show(std::make_shared<GreetingView>(vm));
//   host.type(byId("nameField"), "Ana");
//   EXPECT_TRUE(host.tap(byId("continueButton")));
//   host.advance(Duration(1.0));
//   EXPECT_EQ(host.recording().urlOpener->opened(), ...);
//   ADD_FAILURE() << host.dump();
//   host.saveSnapshot("out/greeting.png");   // the screen as a picture
//   EXPECT_EQ(host.find(byId("title")).frame().height, ...);
// Measured sizes reach `.onSizeChange` only from `reportSize(...)` here, unless the test calls
// `setReportsMeasuredSizes(true)`.
#include "platform/async/test_scheduler.hpp"
#include "platform/ui/view_host.hpp"

namespace tivaro::platform {

namespace detail {
// Built before the ViewHost base that uses them.
struct TestHostParts {
  TestScheduler testScheduler;
  RecordingServices recordingServices;
};
}  // namespace detail

class TestHost : private detail::TestHostParts, public ViewHost {
 public:
  TestHost();

  TestScheduler& scheduler() { return testScheduler; }
  RecordingServices& recording() { return recordingServices; }

  // Shows the root and renders it at once (its appear actions have run on return).
  void show(Node root);
  // Moves virtual time, runs what falls due, and renders.
  void advance(Duration by);
};

}  // namespace tivaro::platform
