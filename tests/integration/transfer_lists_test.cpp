// The transfer history opened from the home screen against the seeded fake platform over
// loopback, on the real main queue with the server's clock held.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/locale.hpp"
#include "platform/ui/view_host.hpp"
#include "support/loopback_launch.hpp"

namespace tivaro {
namespace {

using platform::byId;
using platform::byKind;
using platform::NodeKind;

TEST(TransferLists, TheHomeScreensHistoryRowOpensTheSeededTransfersByMonth) {
  platform::ScopedLocale locale("en_US");
  testing::LoopbackLaunch module;
  module.world->holdClock(0);
  ASSERT_TRUE(module.launch());
  auto& host = *module.host;
  auto historyRow = [&] {
    return host.exists(byId("transferHistoryButton")) && host.find(byId("transferHistoryButton")).hittable();
  };
  ASSERT_TRUE(module.runUntil(historyRow)) << host.dump();
  ASSERT_TRUE(host.tap(byId("transferHistoryButton")));
  ASSERT_TRUE(module.runUntil([&] { return host.exists(byId("transferListScroll")); })) << host.dump();

  // Month headers and rows in the order shown.
  std::vector<std::string> shown;
  for (const auto& text : host.find(byId("transferListScroll")).findAll(byKind(NodeKind::text))) {
    const std::string t = text.text();
    if (t.size() == 8 && t.substr(3) == " 2026") shown.push_back(t);
  }
  for (const char* id : {"trf-5004", "trf-5003", "trf-5002", "trf-5001", "trf-5000"}) {
    EXPECT_TRUE(host.exists(byId(std::string("transferRow-") + id))) << id;
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"May 2026", "Apr 2026", "Mar 2026"}));
  EXPECT_FALSE(host.exists(byId("transferRow-trf-5006")));  // pending
}

}  // namespace
}  // namespace tivaro
