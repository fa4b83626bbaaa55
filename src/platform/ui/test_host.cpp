#include "platform/ui/test_host.hpp"

namespace tivaro::platform {

TestHost::TestHost()
    : ViewHost(testScheduler, ViewHost::Options{recordingServices.services(), std::make_shared<Application>()}) {
  setSettleHook([this] { testScheduler.runUntilIdle(); });
  // Sizes reach listeners from reportSize(...) unless a test turns measuring on.
  setReportsMeasuredSizes(false);
}

void TestHost::show(Node root) {
  ViewHost::show(std::move(root));
  settle();
}

void TestHost::advance(Duration by) {
  testScheduler.advance(by);
  settle();
}

}  // namespace tivaro::platform
