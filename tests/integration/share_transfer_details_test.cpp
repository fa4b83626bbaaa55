// The reference-sharing sheet against the seeded fake platform over loopback: opened from the
// status screen of a seeded transfer, it copies the platform's confirmation number.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/ui/view_host.hpp"
#include "support/loopback_launch.hpp"

namespace tivaro {
namespace {

using platform::byId;

TEST(ShareTransferDetails, TheStatusScreensReferenceRowOpensTheSheetThatCopiesTheReference) {
  testing::LoopbackLaunch module;
  platform::RecordingServices recording;
  module.host = std::make_shared<platform::ViewHost>(platform::mainScheduler(),
                                                     platform::ViewHost::Options{.services = recording.services(), .application = nullptr});
  installModuleViewEnvironment(*module.host);
  ASSERT_TRUE(module.launch());
  auto& host = *module.host;

  auto transfer = std::make_shared<Transfer>();
  transfer->transferId = "trf-5004";
  module.root()->router()->push(StateStep::transfer(transfer));
  // The row shows the platform's reference once the screen's first refresh has answered.
  ASSERT_TRUE(module.runUntil([&] { return host.exists(platform::byText("TVR-58190112")); })) << host.dump();
  ASSERT_TRUE(host.tap(byId("referenceNumberButton")));
  constexpr const char* copyButton = "referenceMessageCopyReferenceNumberButton";
  ASSERT_TRUE(module.runUntil([&] { return host.exists(byId(copyButton)); })) << host.dump();
  ASSERT_TRUE(host.tap(byId(copyButton)));
  EXPECT_EQ(recording.pasteboard->writes(), std::vector<std::string>{"TVR-58190112"});
}

}  // namespace
}  // namespace tivaro
